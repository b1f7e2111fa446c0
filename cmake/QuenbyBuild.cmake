# Compiler settings shared by every target of both builds.

option(QUENBY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

add_compile_options(-Wall -Wextra -Werror)
include_directories(${CMAKE_SOURCE_DIR})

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

if(QUENBY_SANITIZE AND NOT WIN32)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# quenby_check_exports(<dll target> <name>...)
# Adds a test that the DLL's export table holds exactly the given names.
function(quenby_check_exports target)
    if(NOT WIN32 OR NOT BUILD_TESTING)
        return()
    endif()
    add_test(NAME ${target}.exports
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-exports.sh $<TARGET_FILE:${target}> ${ARGN})
endfunction()
