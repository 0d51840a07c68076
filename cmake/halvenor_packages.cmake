# The display systems to build for, and the packages each needs. On Linux
# both are on by default; Windows and the web have neither (their own
# backends are always built there).
include(CMakeDependentOption)
cmake_dependent_option(HALVENOR_X11 "Build the X11 backend (Xlib and GLX)" ON
                       "NOT WIN32;NOT EMSCRIPTEN" OFF)
cmake_dependent_option(HALVENOR_WAYLAND "Build the native Wayland backend (a module)" ON
                       "NOT WIN32;NOT EMSCRIPTEN" OFF)

# Stops with what is missing, the Debian packages that bring it and what
# else can be done.
function(halvenor_require found what packages)
    if(NOT ${found})
        message(FATAL_ERROR "Halvenor: ${what} cannot be found. Install the Debian packages "
                            "${packages} (scripts/deps.sh run installs them all)${ARGN}.")
    endif()
endfunction()

if(WIN32)
    find_package(OpenGL REQUIRED)
    return()
endif()
# The web: the OpenGL is the toolkit's own layer over WebGL (webgl/).
if(EMSCRIPTEN)
    return()
endif()

if(NOT HALVENOR_X11 AND NOT HALVENOR_WAYLAND)
    message(FATAL_ERROR "Halvenor: HALVENOR_X11 and HALVENOR_WAYLAND are both off; the program "
                        "needs at least one display system.")
endif()

set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL COMPONENTS OpenGL EGL GLX)
halvenor_require(OpenGL_OpenGL_FOUND "OpenGL (libOpenGL)" "libgl-dev")
halvenor_require(OpenGL_EGL_FOUND "EGL" "libegl-dev")
# The "Error" box, shown through SDL on X11 and Wayland alike.
find_package(SDL2 CONFIG QUIET)
halvenor_require(SDL2_FOUND "SDL2, for the \"Error\" box" "libsdl2-dev")

if(HALVENOR_X11)
    find_package(X11)
    halvenor_require(X11_FOUND "Xlib" "libx11-dev" ", or configure with -DHALVENOR_X11=OFF")
    halvenor_require(OpenGL_GLX_FOUND "GLX" "libgl-dev" ", or configure with -DHALVENOR_X11=OFF")
endif()

if(HALVENOR_WAYLAND)
    set(orNoWayland ", or configure with -DHALVENOR_WAYLAND=OFF")
    find_package(PkgConfig)
    halvenor_require(PKG_CONFIG_FOUND "pkg-config" "pkg-config" ${orNoWayland})
    pkg_check_modules(WAYLAND QUIET IMPORTED_TARGET GLOBAL wayland-client wayland-egl)
    halvenor_require(WAYLAND_FOUND "libwayland-client and wayland-egl" "libwayland-dev"
                     ${orNoWayland})
    pkg_check_modules(XKBCOMMON QUIET xkbcommon) # its header only: loaded with dlopen
    halvenor_require(XKBCOMMON_FOUND "libxkbcommon's header" "libxkbcommon-dev" ${orNoWayland})
    pkg_check_modules(LIBDECOR QUIET libdecor-0) # its header only: loaded with dlopen
    halvenor_require(LIBDECOR_FOUND "libdecor's header" "libdecor-0-dev" ${orNoWayland})
    pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
    halvenor_require(WAYLAND_PROTOCOLS_DIR "wayland-protocols" "wayland-protocols" ${orNoWayland})
    pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
    halvenor_require(WAYLAND_SCANNER "wayland-scanner" "libwayland-bin" ${orNoWayland})
endif()
