# The tests of the Windows build, run under Wine: every test carries the label wine, and
# each program runs through tests/wine/wine-run (CMAKE_CROSSCOMPILING_EMULATOR), in a Wine
# prefix of its own copied from a template kept in the build tree.
set(KOLVARIN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source (Debian: googletest)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${KOLVARIN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# GoogleTest is built with its own warnings, not with the project's.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")

# Starting a program under Wine costs about a second: each GoogleTest program is one test
# rather than one per case (ctest --output-on-failure shows which case failed).
function(gtest_discover_tests target)
    cmake_parse_arguments(arg "" "" "PROPERTIES" ${ARGN})
    add_test(NAME ${target} COMMAND ${target})
    if(arg_PROPERTIES)
        set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES})
    endif()
endfunction()
