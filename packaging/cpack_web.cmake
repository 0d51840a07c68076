# cpack, or the "package" target: the site (app/'s one page, copied to site/) as a ZIP
# in the build directory.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME halvenor)
set(CPACK_PACKAGE_FILE_NAME halvenor-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
