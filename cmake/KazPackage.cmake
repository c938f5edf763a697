# The toolkit as a CMake package: each layer library gets a namespaced name (kaz::model for
# kaz_model, the same inside the build and from the installed package), its folder's public headers
# (every header but those its kaz_add_library call names PRIVATE_HEADERS) as a header set, and
# kaz::kaz links all of them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KAZ_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/kaz)
# Headers install under include/kaz and are included as in the sources (<kaz/model/model_load.h>),
# with include/ as the include folder.
set(KAZ_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
# The generated demo model files, for the examples to load.
set(KAZ_INSTALL_SAMPLESDIR ${CMAKE_INSTALL_DATADIR}/kaz/samples)

# kaz_package_layers(<name> <target> ...): pairs, bottom layer first.
function(kaz_package_layers)
    set(targets "")
    set(args ${ARGN})
    while(args)
        list(POP_FRONT args name target)
        if(NOT TARGET ${target})
            continue()
        endif()
        # Headers are globbed so that one added to the folder is installed without touching this.
        get_target_property(folder ${target} SOURCE_DIR)
        get_target_property(private ${target} KAZ_PRIVATE_HEADERS)
        file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
        if(private)
            list(REMOVE_ITEM headers ${private})
        endif()
        target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${headers})
        set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
        add_library(kaz::${name} ALIAS ${target})
        list(APPEND targets ${target})
    endwhile()
    add_library(kaz_kaz INTERFACE)
    target_link_libraries(kaz_kaz INTERFACE ${targets})
    set_target_properties(kaz_kaz PROPERTIES EXPORT_NAME kaz)
    add_library(kaz::kaz ALIAS kaz_kaz)
    set(KAZ_PACKAGE_TARGETS ${targets} kaz_kaz PARENT_SCOPE)
endfunction()

# Installs the layers, their headers, the package files and, when the build made them, the samples.
macro(kaz_install_package)
    install(TARGETS ${KAZ_PACKAGE_TARGETS}
        EXPORT kazTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${KAZ_INSTALL_INCLUDEDIR})
    install(EXPORT kazTargets NAMESPACE kaz:: DESTINATION ${KAZ_INSTALL_CMAKEDIR})
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kazConfig.cmake.in
        ${PROJECT_BINARY_DIR}/kazConfig.cmake
        INSTALL_DESTINATION ${KAZ_INSTALL_CMAKEDIR}
        PATH_VARS KAZ_INSTALL_SAMPLESDIR)
    # 0.x: a new minor version may change the interface.
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/kazConfigVersion.cmake
        COMPATIBILITY SameMinorVersion)
    install(FILES
        ${PROJECT_BINARY_DIR}/kazConfig.cmake
        ${PROJECT_BINARY_DIR}/kazConfigVersion.cmake
        ${PROJECT_SOURCE_DIR}/cmake/KazDependencies.cmake
        DESTINATION ${KAZ_INSTALL_CMAKEDIR})
    if(TARGET kaz_demo_data)
        install(DIRECTORY ${KAZ_DEMO_DATA_DIR}/ DESTINATION ${KAZ_INSTALL_SAMPLESDIR}
            PATTERN "KAZ compiled models" EXCLUDE)
    endif()
endmacro()
