# Shared compile settings. Results must follow the written order of floating-point operations,
# so contraction into fused multiply-adds is off and fast-math is never used.
function(kaz_set_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off -fno-fast-math)
    if(KAZ_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

function(kaz_add_library name)
    add_library(${name} STATIC ${ARGN})
    # Headers are included from the repository root ("runtime/numeric.h"); the package sets its own
    # folder for installed ones. Users of the headers need C++20 (std::span, <numbers>).
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    target_compile_features(${name} PUBLIC cxx_std_20)
    kaz_set_options(${name})
endfunction()

# A GoogleTest executable registered with CTest.
function(kaz_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    kaz_set_options(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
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
