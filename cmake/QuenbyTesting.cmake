# GoogleTest from Debian's sources, and the helpers that add test programs.
include(CTest)

if(BUILD_TESTING)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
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

# quenby_add_gtest(<name> SOURCES <file>... [LIBRARIES <lib>...] [LABELS <label>...])
# A GoogleTest program whose cases CTest discovers when the tests start.
function(quenby_add_gtest name)
    if(NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} quenby_testsupport GTest::gtest_main)
    # Dates in tests are read in UTC, so they do not depend on the machine's zone.
    set(properties ENVIRONMENT TZ=UTC)
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    # GUI tests share the display (pictures, pointer, focus): one at a time.
    if("gui" IN_LIST ARG_LABELS)
        list(APPEND properties RESOURCE_LOCK quenby_display)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
endfunction()
