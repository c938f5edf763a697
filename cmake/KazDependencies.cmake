# The Debian packages the layers link, found through pkg-config (epoxy and spng ship no CMake
# package, so all of them are found one way). The build and the installed package (kazConfig.cmake)
# both include this file, so a consumer links what the toolkit was built with.
# KAZ_DEPENDENCY_MODE is REQUIRED for the build; the package sets it to QUIET and reports what is
# missing itself.
if(NOT DEFINED KAZ_DEPENDENCY_MODE)
    set(KAZ_DEPENDENCY_MODE REQUIRED)
    find_package(PkgConfig REQUIRED)
endif()
# runtime/gpu: OpenGL through libepoxy, EGL headless, an SDL2 window, PNG files, text. libepoxy loads
# the EGL and GL libraries when they are first called, and the platform asks for them first
# (kaz/runtime/gpu/gl_libraries.cpp), so they are not linked: a program runs, without GPU, where they
# are missing. epoxy's package needs EGL's, whose headers its own include.
pkg_check_modules(KAZ_GPU_DEPS ${KAZ_DEPENDENCY_MODE} IMPORTED_TARGET epoxy sdl2 spng freetype2 fontconfig)
# runtime/game: window events.
pkg_check_modules(KAZ_GAME_DEPS ${KAZ_DEPENDENCY_MODE} IMPORTED_TARGET sdl2)
