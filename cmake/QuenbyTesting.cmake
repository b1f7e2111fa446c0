# GoogleTest, and the helpers that add test programs.
include(CTest)

if(BUILD_TESTING)
    if(CMAKE_CROSSCOMPILING)
        # No GoogleTest built for the target comes with the system: it is
        # compiled here from its sources (Debian's googletest package) with
        # this build's compiler.
        set(source_roots)
        foreach(prefix IN LISTS CMAKE_SYSTEM_PREFIX_PATH)
            list(APPEND source_roots ${prefix}/src)
        endforeach()
        find_path(QUENBY_GOOGLETEST_SOURCE_DIR NAMES googletest/include/gtest/gtest.h
                  PATHS ${source_roots} PATH_SUFFIXES googletest
                  NO_CMAKE_FIND_ROOT_PATH DOC "GoogleTest's source tree, compiled for the cross build")
        if(NOT QUENBY_GOOGLETEST_SOURCE_DIR)
            message(FATAL_ERROR "GoogleTest's sources not found (Debian: apt-get install googletest); "
                                "name them with -DQUENBY_GOOGLETEST_SOURCE_DIR=<folder>")
        endif()
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        add_subdirectory(${QUENBY_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    else()
        find_package(GTest REQUIRED)
    endif()
    include(GoogleTest)
endif()

if(WIN32)
    # Test programs run under Wine with a prefix private to this build folder.
    set(QUENBY_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
    # The test programs see this tree through Wine's Z: drive.
    set(QUENBY_TEST_SOURCE_DIR "Z:${CMAKE_SOURCE_DIR}")
    string(REPLACE "/" "\\\\" QUENBY_TEST_SOURCE_DIR "${QUENBY_TEST_SOURCE_DIR}")
    set(QUENBY_TEST_BINARY_DIR "Z:${CMAKE_BINARY_DIR}")
    string(REPLACE "/" "\\\\" QUENBY_TEST_BINARY_DIR "${QUENBY_TEST_BINARY_DIR}")
else()
    set(QUENBY_TEST_SOURCE_DIR "${CMAKE_SOURCE_DIR}")
    set(QUENBY_TEST_BINARY_DIR "${CMAKE_BINARY_DIR}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/test_config.h.in ${CMAKE_BINARY_DIR}/generated/quenby_test_config.h)

# quenby_add_gtest(<name> SOURCES <file>... [LIBRARIES <lib>...] [LABELS <label>...]
#                  [DEPENDS <target>...])
# A GoogleTest program whose cases CTest discovers when the tests start;
# DEPENDS names programs the tests start, built before them.
function(quenby_add_gtest name)
    if(NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS;DEPENDS" ${ARGN})
    quenby_add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} quenby_testsupport GTest::gtest_main)
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    # Dates in tests are read in UTC, so they do not depend on the machine's zone.
    # No case takes more than half a minute: one that hangs fails in two.
    set(properties ENVIRONMENT TZ=UTC TIMEOUT 120)
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    # GUI tests share the display (pictures, pointer, focus): one at a time.
    if("gui" IN_LIST ARG_LABELS)
        list(APPEND properties RESOURCE_LOCK quenby_display)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
endfunction()
