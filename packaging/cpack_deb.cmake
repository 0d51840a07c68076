# cpack -G DEB. The dependencies come from the binaries themselves: shlibdeps
# reads every ELF file installed, so modules loaded with dlopen count too.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Window decorations on Wayland compositors that draw none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libdecor-0-plugin-1-cairo)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/drop_ldconfig_calls.cmake)
# The architecture is the target's, never the build machine's: a cross
# build's package says arm64 or armhf, as its binaries do. (dpkg-architecture
# comes with the cross compilers; without it cpack asks dpkg, which knows
# only the build machine's.)
find_program(DPKG_ARCHITECTURE dpkg-architecture)
if(DPKG_ARCHITECTURE)
    execute_process(COMMAND ${DPKG_ARCHITECTURE} -t${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
elseif(CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "Halvenor: dpkg-architecture cannot be found, which names the target's "
                        "architecture in the .deb. Install the Debian package dpkg-dev.")
endif()
