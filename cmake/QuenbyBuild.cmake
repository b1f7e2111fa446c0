# Compiler settings of both builds, and the helpers that declare our targets.

option(QUENBY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUENBY_WARNINGS_AS_ERRORS "Stop the build of our code at any warning" ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# quenby_version.h: the project's version for the programs that show it.
configure_file(${CMAKE_SOURCE_DIR}/cmake/quenby_version.h.in ${CMAKE_BINARY_DIR}/generated/quenby_version.h @ONLY)
add_library(quenby_version INTERFACE)
target_include_directories(quenby_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

if(WIN32)
    # The libraries are DLLs linked by name; on Linux the same code is linked
    # statically into its programs.
    set(QUENBY_LIBRARY_TYPE SHARED)
    add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601)
    # No "lib" prefix: the DLLs carry their plain names (folderkit.dll).
    set(CMAKE_SHARED_LIBRARY_PREFIX "")
    set(CMAKE_IMPORT_LIBRARY_PREFIX "")
else()
    set(QUENBY_LIBRARY_TYPE STATIC)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

# The sanitizers cover every object of a program, GoogleTest's too, so that
# the checks agree across the calls between them.
if(QUENBY_SANITIZE AND NOT WIN32)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Our code names every header from the top of the tree
# ("outside/bitmill/bitmill.h"), and is held to warnings as errors; code of
# others (GoogleTest) keeps its own settings.
function(quenby_target_settings target scope)
    target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra>)
    if(QUENBY_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:-Werror>)
    endif()
endfunction()

# quenby_add_library(<name> <STATIC|SHARED|OBJECT> <source>...)
# A library of ours; its users name its headers from the top of the tree.
function(quenby_add_library name)
    add_library(${name} ${ARGN})
    quenby_target_settings(${name} PUBLIC)
endfunction()

# quenby_add_executable(<name> [WIN32] <source>...)
function(quenby_add_executable name)
    add_executable(${name} ${ARGN})
    quenby_target_settings(${name} PRIVATE)
endfunction()

# quenby_add_fuzz_target(<name> <source> INSTRUMENT <library>...)
# A libFuzzer program (clang, native build) under AddressSanitizer and
# UndefinedBehaviorSanitizer, linked with the libraries it fuzzes, whose code
# is instrumented for the fuzzer's coverage.
function(quenby_add_fuzz_target name source)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "${name}: fuzz targets are built with clang (libFuzzer)")
    endif()
    cmake_parse_arguments(ARG "" "" "INSTRUMENT" ${ARGN})
    foreach(library IN LISTS ARG_INSTRUMENT)
        target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    endforeach()
    quenby_add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_INSTRUMENT})
endfunction()

# quenby_check_exports(<dll target> <name>...)
# Adds a test that the DLL's export table holds exactly the given names.
function(quenby_check_exports target)
    if(NOT WIN32 OR NOT BUILD_TESTING)
        return()
    endif()
    add_test(NAME ${target}.exports
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-exports.sh $<TARGET_FILE:${target}> ${ARGN})
endfunction()
