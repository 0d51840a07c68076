# The Windows cross build (presets windows-i686 and windows-x86_64, on the
# toolchains in cmake/toolchains/): halvenor.exe, packaged as a ZIP and an
# NSIS installer, and the programs that the Linux build's tests and
# benchmarks run under Wine. Linked statically, so that they need nothing
# but the system's own DLLs.
enable_language(RC)
find_package(OpenGL REQUIRED)
add_link_options(-static)

add_subdirectory(render)
add_subdirectory(toolkit)
add_subdirectory(app)

# Where the Linux build looks for them: tests/ and bench/ of this build.
add_executable(toolkit_probe tests/toolkit_probe.cpp)
target_link_libraries(toolkit_probe PRIVATE halvenor_toolkit)
set_target_properties(toolkit_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                               ${PROJECT_BINARY_DIR}/tests)
add_executable(reference_wgl bench/reference_wgl.cpp)
# The program's manifest too, so that both start alike.
target_link_libraries(reference_wgl PRIVATE halvenor_render gdi32 user32
                      $<TARGET_OBJECTS:halvenor_dpi_manifest>)
set_target_properties(reference_wgl PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                               ${PROJECT_BINARY_DIR}/bench)

# cpack, or the "package" target: a ZIP and an NSIS installer (makensis)
# in the build directory.
install(FILES README.md DESTINATION . RENAME README.txt)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME halvenor)
set(CPACK_PACKAGE_VENDOR "The Halvenor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OpenGL demo showing a lit red, green and blue cube")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME halvenor-${PROJECT_VERSION}-win64)
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
else()
    set(CPACK_PACKAGE_FILE_NAME halvenor-${PROJECT_VERSION}-win32)
endif()
set(CPACK_PACKAGE_INSTALL_DIRECTORY Halvenor)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Halvenor)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The installer: a Start-menu shortcut "Halvenor" to halvenor.exe, which
# lies at the top of the installation, and an uninstaller, shown under
# "Apps" with the program's icon.
set(CPACK_PACKAGE_EXECUTABLES halvenor Halvenor)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_DISPLAY_NAME Halvenor)
set(CPACK_NSIS_PACKAGE_NAME Halvenor)
set(CPACK_NSIS_INSTALLED_ICON_NAME halvenor.exe)
set(CPACK_NSIS_MUI_ICON ${HALVENOR_ICO})
set(CPACK_NSIS_MUI_UNIICON ${HALVENOR_ICO})
include(CPack)
