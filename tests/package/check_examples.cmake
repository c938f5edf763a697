# Uses the toolkit as a user would: installs it into a fresh prefix, builds one translation unit that
# includes every installed header (tests/package/all_headers), builds each program of examples/ as
# its own project against the installed package, runs them headless and checks what they make; then
# configures a project that takes the toolkit in with add_subdirectory, and the toolkit alone, neither
# with the tests' and benchmarks' packages.
# cmake -DKAZ_SOURCE_DIR= -DKAZ_BUILD_DIR= -DWORK_DIR= -DPNG_CHECK= -DGENERATOR= -DCOMPILER=
#       -DBUILD_TYPE= -DCXX_FLAGS= -DLINKER_FLAGS= -P check_examples.cmake

function(run what)
    cmake_parse_arguments(R "" "WORKING_DIRECTORY;OUTPUT;EXPECT" "COMMAND" ${ARGN})
    if(NOT R_WORKING_DIRECTORY)
        set(R_WORKING_DIRECTORY ${WORK_DIR})
    endif()
    execute_process(COMMAND ${R_COMMAND} WORKING_DIRECTORY ${R_WORKING_DIRECTORY}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
    endif()
    if(R_EXPECT AND NOT out MATCHES "${R_EXPECT}")
        message(FATAL_ERROR "${what} printed no line matching \"${R_EXPECT}\":\n${out}\n${err}")
    endif()
    message(STATUS "${what}: ok")
    if(R_OUTPUT)
        set(${R_OUTPUT} "${out}" PARENT_SCOPE)
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run("installing into ${prefix}" COMMAND ${CMAKE_COMMAND} --install ${KAZ_BUILD_DIR} --prefix ${prefix})

# Headers install under include/kaz, the public ones only.
file(GLOB include_entries RELATIVE ${prefix}/include ${prefix}/include/*)
if(NOT include_entries STREQUAL "kaz")
    message(FATAL_ERROR "include/ holds ${include_entries}, not kaz/ alone")
endif()
foreach(private runtime/gpu/internal.h runtime/gpu/gl_name.h model/load_sections.h math/entries.h)
    if(EXISTS ${prefix}/include/kaz/${private})
        message(FATAL_ERROR "the internal header kaz/${private} was installed")
    endif()
endforeach()
run("configuring one translation unit of every installed header"
    COMMAND ${CMAKE_COMMAND} -S ${KAZ_SOURCE_DIR}/tests/package/all_headers -B ${WORK_DIR}/all_headers
            -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${COMPILER}
            -DCMAKE_BUILD_TYPE=${BUILD_TYPE} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
            "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run("building it" COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/all_headers)

foreach(example draw_model animation_blend cast_segment)
    run("configuring examples/${example} against the package"
        COMMAND ${CMAKE_COMMAND} -S ${KAZ_SOURCE_DIR}/examples/${example} -B ${WORK_DIR}/${example}
                -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${COMPILER}
                -DCMAKE_BUILD_TYPE=${BUILD_TYPE} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
                "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
    run("building examples/${example}" COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/${example} -j 2)
endforeach()

# With no arguments each program takes its model from the installed samples (draw_model writes
# model.png into the working directory).
run("draw_model" COMMAND ${WORK_DIR}/draw_model/draw_model EXPECT "drew .*/share/kaz/samples/Demo 4/Dragon.kaz into ")
run("the picture is not blank" COMMAND ${PNG_CHECK} ${WORK_DIR}/model.png)
run("animation_blend" COMMAND ${WORK_DIR}/animation_blend/animation_blend EXPECT "blended [1-9][0-9]* bones")
run("cast_segment" COMMAND ${WORK_DIR}/cast_segment/cast_segment EXPECT "hit at \\(450, -320, 72\\)")

# What only the tests and the benchmarks need is made unfindable for the configures below.
set(no_test_packages -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_assimp=ON -DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON)
run("configuring a project that adds the toolkit with add_subdirectory"
    COMMAND ${CMAKE_COMMAND} -S ${KAZ_SOURCE_DIR}/tests/package/add_subdirectory -B ${WORK_DIR}/add_subdirectory
            -G ${GENERATOR} -DKAZ_SOURCE_DIR=${KAZ_SOURCE_DIR} -DCMAKE_CXX_COMPILER=${COMPILER} ${no_test_packages})
# The toolkit alone as scripts/install-toolkit --samples configures it: the libraries and the tools
# that make the samples, without the tests, benchmarks and demo.
run("configuring the libraries and the samples alone"
    COMMAND ${CMAKE_COMMAND} -S ${KAZ_SOURCE_DIR} -B ${WORK_DIR}/toolkit -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${COMPILER} -DKAZ_BUILD_TESTS=OFF -DKAZ_BUILD_BENCH=OFF -DKAZ_BUILD_DEMO=OFF
            -DKAZ_BUILD_TOOLS=ON ${no_test_packages})
