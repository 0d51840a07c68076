# cpack -G DEB. The dependencies come from the binaries themselves: shlibdeps
# reads every ELF file installed, so modules loaded with dlopen count too.
set(CPACK_PACKAGE_NAME halvenor)
set(CPACK_PACKAGE_CONTACT "${HALVENOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OpenGL demo showing a lit red, green and blue cube")
set(CPACK_PACKAGE_DESCRIPTION
    "Halvenor opens one window with a red, green and blue cube in it, turned by
two fixed rotations, depth-tested and lit by one directional light. Resizing
keeps the cube centred and undistorted, Escape or the close box ends it, and
while nothing happens it uses no processor time. It runs on X11 and on
Wayland.

The package also holds halvenor-snapshot, which renders the same frame
offscreen, with no display needed, and writes it to a PNG file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Window decorations on Wayland compositors that draw none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libdecor-0-plugin-1-cairo)
# The programs and shared objects that install(TARGETS) puts in the package
# are stripped there (the package test's lintian run catches any other); the
# build tree keeps its copies whole for debugging.
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/drop_ldconfig_calls.cmake)
include(CPack)
