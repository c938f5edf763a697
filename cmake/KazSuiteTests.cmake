# Run after a GoogleTest executable is built (kaz_add_test): lists its test suites and writes one
# CTest test a suite into OUTPUT, named <executable>/<suite>, each running that suite's tests alone
# in one process. Parameterised suites keep their instantiation's prefix (Types/SkinningTest).
#   cmake -DEXECUTABLE= -DNAME= -DLABEL= -DENVIRONMENT= -DOUTPUT= -P KazSuiteTests.cmake
execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NAME} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
foreach(line IN LISTS lines)
    # A suite's line is its name and a dot, with a comment after it for a typed suite; its tests'
    # lines are indented. gtest_main's own first line has blanks before any dot.
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
        continue()
    endif()
    set(suite ${CMAKE_MATCH_1})
    if(suite MATCHES "(^|/)DISABLED_")
        continue()
    endif()
    set(test "${NAME}/${suite}")
    string(APPEND tests
        "add_test([==[${test}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
        "set_tests_properties([==[${test}]==] PROPERTIES LABELS [==[${LABEL}]==] ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
endforeach()
if(tests STREQUAL "")
    message(FATAL_ERROR "${NAME} lists no test suite:\n${listing}")
endif()
file(WRITE ${OUTPUT} "${tests}")
