# quenby_add_gui_test(<name> SOURCES <file>... [LIBRARIES <lib>...] [DEPENDS <target>...])
# A GUI test program (see README.md beside this file): GoogleTest with the
# GUI harness, label gui, one at a time (the tests share the display and
# the prefix's settings file), quenby.exe and the DEPENDS targets built
# before it. Windows build only; included before the folders of quenby/, so
# that all can use it.
function(quenby_add_gui_test name)
    if(NOT WIN32 OR NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;DEPENDS" ${ARGN})
    quenby_add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} quenby_gui_harness GTest::gtest_main)
    add_dependencies(${name} quenby ${ARG_DEPENDS})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES LABELS gui RESOURCE_LOCK quenby_display TIMEOUT 120)
endfunction()
