# The Windows cross build (presets windows-i686 and windows-x86_64, on the
# toolchains in cmake/toolchains/): halvenor.exe, packaged as a ZIP and an
# NSIS installer (packaging/windows/), and the programs that the Linux build's tests and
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

# The ZIP and the installer.
include(packaging/windows/package.cmake)
