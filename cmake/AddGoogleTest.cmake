# kolvarin_add_gtest(target [PROPERTIES ...]): a GoogleTest program's tests for ctest.
# On Linux each case is a test of its own (gtest_discover_tests). Under Wine starting a
# program costs about a second, so there each program is one test (ctest
# --output-on-failure shows which case failed).
function(kolvarin_add_gtest target)
    cmake_parse_arguments(arg "" "" "PROPERTIES" ${ARGN})
    if(WIN32)
        add_test(NAME ${target} COMMAND ${target})
        if(arg_PROPERTIES)
            set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES})
        endif()
    elseif(arg_PROPERTIES)
        gtest_discover_tests(${target} PROPERTIES ${arg_PROPERTIES})
    else()
        gtest_discover_tests(${target})
    endif()
endfunction()
