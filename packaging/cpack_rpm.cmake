# cpack -G RPM, for Fedora, openSUSE and their kin: the files where Fedora
# puts them, the requirements read from the binaries by rpmbuild, and the
# changelog in the package's header.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
# The target's architecture by rpm's name for it (armv7hl for hard-float
# 32-bit Arm), never the build machine's.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "armv7l")
    set(CPACK_RPM_PACKAGE_ARCHITECTURE armv7hl)
else()
    set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
endif()
# The release the changelog's entries name (changelog_entries.cmake).
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_URL "${HALVENOR_HOMEPAGE}")
set(CPACK_RPM_PACKAGE_GROUP "Amusements/Graphics")
set(CPACK_RPM_PACKAGE_SUMMARY "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/packaging/rpm-changelog)
set(CPACK_RPM_PACKAGE_AUTOREQPROV ON)
# Installed in /usr, as Fedora's packages are: not relocatable.
set(CPACK_PACKAGE_RELOCATABLE OFF)
# The Packager tag names the maintainer, as the .deb's Maintainer does. The
# toolkit's modules are the program's own, loaded by their full path: they
# provide nothing that other packages may require. Window decorations on
# Wayland compositors that draw none come from Fedora's libdecor, which
# holds its plugins (loaded with dlopen, so rpmbuild cannot see it):
# recommended, as the .deb does. (Written here because CPack drops its own
# weak dependencies with the rpm of Debian 12, which it misreads as too old.)
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${HALVENOR_MAINTAINER}
%global __provides_exclude_from ^/usr/lib/halvenor/.*$
Recommends: libdecor")
# Folders that the system's own packages (filesystem, hicolor-icon-theme)
# own: the package puts files in them but does not own them too.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/applications /usr/share/icons /usr/share/icons/hicolor
    /usr/share/icons/hicolor/256x256 /usr/share/icons/hicolor/256x256/apps
    /usr/share/licenses /usr/share/man /usr/share/man/man1 /usr/share/metainfo)
# The licence is marked as one, so that rpm installs it even where
# documentation is left out.
set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/halvenor/LICENSE")
# Which install components go into which package (read by cpack once per
# generator): the RPM takes its licence file in place of Debian's documents.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_components.cmake)
