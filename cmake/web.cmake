# The web build (preset web, on Debian's emscripten and its CMake toolchain):
# - app/halvenor.html, the program as one page that opens from disk, its
#   WebAssembly inside;
# - site/halvenor.html, .js and .wasm, the same for a web server, which
#   cpack packs as a ZIP;
# - tests/toolkit_probe.html, the toolkit probe as one page.
# render/ and the toolkit compile against the GL layer's own GL/gl.h and
# GL/glu.h (toolkit/web/gl/).
set(CMAKE_EXECUTABLE_SUFFIX .html)

add_subdirectory(toolkit)
add_subdirectory(render)

set(HALVENOR_WEB_SHELL ${PROJECT_SOURCE_DIR}/toolkit/web/shell.html)
set(HALVENOR_WEB_START ${PROJECT_SOURCE_DIR}/toolkit/web/web_start.js)

# One page: the loop waits inside main (Asyncify), and main's return ends
# the program (EXIT_RUNTIME); no file system, no Node.js, and the small
# allocator (2 KB less, gzipped), since nothing here allocates but Asyncify's
# one buffer. Emscripten 3.1.6's HTML minifier fails on any page, so the
# page stays as written.
function(halvenor_web_page target source directory single_file)
    add_executable(${target} ${source})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                               ${PROJECT_BINARY_DIR}/${directory})
    target_link_options(${target} PRIVATE -sASYNCIFY -sEXIT_RUNTIME=1 -sENVIRONMENT=web
                        -sFILESYSTEM=0 -sMALLOC=emmalloc -sMINIFY_HTML=0
                        "SHELL:--shell-file ${HALVENOR_WEB_SHELL}"
                        "SHELL:--pre-js ${HALVENOR_WEB_START}")
    if(single_file)
        target_link_options(${target} PRIVATE -sSINGLE_FILE=1)
    endif()
    set_target_properties(${target} PROPERTIES LINK_DEPENDS
                                               "${HALVENOR_WEB_SHELL};${HALVENOR_WEB_START}")
endfunction()

halvenor_web_page(halvenor app/main.cpp app TRUE)
target_link_libraries(halvenor PRIVATE halvenor_render halvenor_toolkit)

halvenor_web_page(halvenor_site app/main.cpp site FALSE)
set_target_properties(halvenor_site PROPERTIES OUTPUT_NAME halvenor)
target_link_libraries(halvenor_site PRIVATE halvenor_render halvenor_toolkit)

halvenor_web_page(toolkit_probe tests/toolkit_probe.cpp tests TRUE)
target_link_libraries(toolkit_probe PRIVATE halvenor_toolkit)

# cpack, or the "package" target: the site as a ZIP.
foreach(extension html js wasm)
    install(FILES ${PROJECT_BINARY_DIR}/site/halvenor.${extension} DESTINATION .)
endforeach()
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME halvenor)
set(CPACK_PACKAGE_FILE_NAME halvenor-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
