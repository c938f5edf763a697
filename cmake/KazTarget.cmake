# Shared compile settings. Results must follow the written order of floating-point operations,
# so contraction into fused multiply-adds is off and fast-math is never used.
# g++ 12's straight-line (SLP) vectoriser turns neighbouring double -> float -> double conversions
# into plain copies, dropping the rounding that single-precision results depend on; it stays off
# (tests/runtime/numeric_test.cpp holds a canary).
function(kaz_set_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off -fno-fast-math)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -fno-tree-slp-vectorize)
    endif()
    if(KAZ_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# kaz_add_library(<name> <sources>... [PRIVATE_HEADERS <header>...]): a static library of the
# project. Headers are included from the repository root (<kaz/runtime/numeric.h>); the package sets
# its own folder for installed ones. Users of the headers need C++20 (std::span, <numbers>).
# A layer's headers are public, and installed with the package (cmake/KazPackage.cmake), except
# those named after PRIVATE_HEADERS (file names in the library's folder): the toolkit's own internals,
# which no public header may include (the layering test checks it).
function(kaz_add_library name)
    cmake_parse_arguments(L "" "" "PRIVATE_HEADERS" ${ARGN})
    add_library(${name} STATIC ${L_UNPARSED_ARGUMENTS})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    target_compile_features(${name} PUBLIC cxx_std_20)
    kaz_set_options(${name})
    set(private "")
    foreach(header ${L_PRIVATE_HEADERS})
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
        if(NOT EXISTS ${header})
            message(FATAL_ERROR "${name}: the private header ${header} does not exist")
        endif()
        list(APPEND private ${header})
    endforeach()
    set_property(TARGET ${name} PROPERTY KAZ_PRIVATE_HEADERS ${private})
endfunction()

# A GoogleTest executable registered with CTest as one test per test suite, named
# <executable>/<suite>: a suite's tests run in one process, where those that draw share the process's
# headless context and their fixtures reset its state before each test (opening a context costs more
# than most tests). So the log names the suite that failed, and a slow suite runs beside the others.
# The suites are listed from the built executable (cmake/KazSuiteTests.cmake), as
# gtest_discover_tests lists its tests. PROCESS_PER_TEST registers each TEST as a CTest test of its
# own instead, named <executable>/<suite>.<test>: for tests that open and close contexts themselves,
# and where a process is cheap.
# Failures print alone (--gtest_brief), without the lines of the tests that passed.
# Mesa gives every new GL object a name never used before unless told otherwise; most drivers hand a
# deleted object's name out again, and the tests run that way, so that drawing which still trusts a
# deleted object's binding shows.
function(kaz_add_test name)
    cmake_parse_arguments(T "PROCESS_PER_TEST" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    kaz_set_options(${name})
    set(environment force_gl_names_reuse=true)
    if(T_PROCESS_PER_TEST)
        # Parameterised cases are named by their suites' name generators, without a dump of the value.
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_PREFIX ${name}/
                             EXTRA_ARGS --gtest_brief=1 PROPERTIES LABELS ${name} ENVIRONMENT ${environment})
        return()
    endif()
    set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:${name}> -DNAME=${name} -DLABEL=${name}
                -DENVIRONMENT=${environment} -DOUTPUT=${suites} -P ${PROJECT_SOURCE_DIR}/cmake/KazSuiteTests.cmake
        BYPRODUCTS ${suites}
        VERBATIM)
    # CTest reads the list when it runs; before the executable is built, a test says so.
    set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
    file(WRITE ${include}
         "if(EXISTS [==[${suites}]==])\n"
         "    include([==[${suites}]==])\n"
         "else()\n"
         "    add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

function(kaz_add_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} kaz_bench_support)
    kaz_set_options(${name})
endfunction()

macro(kaz_add_subdirectory_if_present dir)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        add_subdirectory(${dir})
    endif()
endmacro()
