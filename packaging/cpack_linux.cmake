# cpack -G DEB and cpack -G RPM: the same install rules, the same summary and
# description; what each format adds is in cpack_deb.cmake and
# cpack_rpm.cmake.
set(CPACK_PACKAGE_NAME halvenor)
set(CPACK_PACKAGE_VENDOR "The Halvenor developers")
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
# The programs and shared objects that install(TARGETS) puts in the package
# are stripped there (the package test's lintian and rpmlint runs catch any
# other); the build tree keeps its copies whole for debugging.
set(CPACK_STRIP_FILES ON)

include(packaging/cpack_deb.cmake)
include(packaging/cpack_rpm.cmake)
include(CPack)
