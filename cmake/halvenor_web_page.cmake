# The web build's pages: each program is a page (name.html), with its
# JavaScript and WebAssembly beside it, or, with SINGLE_FILE, all of it in
# the one page, which then opens straight from disk.
set(CMAKE_EXECUTABLE_SUFFIX .html)
set(HALVENOR_WEB_SHELL ${PROJECT_SOURCE_DIR}/toolkit/web/shell.html)
set(HALVENOR_WEB_START ${PROJECT_SOURCE_DIR}/toolkit/web/web_start.js)

# The loop waits inside main (Asyncify), and main's return ends the program
# (EXIT_RUNTIME); no file system, no Node.js, and the small allocator (2 KB
# less, gzipped), since nothing here allocates but Asyncify's one buffer.
# Emscripten 3.1.6's HTML minifier fails on any page, so the page stays as
# written.
function(halvenor_web_page target)
    cmake_parse_arguments(PARSE_ARGV 1 page "SINGLE_FILE" "" "")
    add_executable(${target} ${page_UNPARSED_ARGUMENTS})
    target_link_options(${target} PRIVATE -sASYNCIFY -sEXIT_RUNTIME=1 -sENVIRONMENT=web
                        -sFILESYSTEM=0 -sMALLOC=emmalloc -sMINIFY_HTML=0
                        "SHELL:--shell-file ${HALVENOR_WEB_SHELL}"
                        "SHELL:--pre-js ${HALVENOR_WEB_START}")
    if(page_SINGLE_FILE)
        target_link_options(${target} PRIVATE -sSINGLE_FILE=1)
    endif()
    set_target_properties(${target} PROPERTIES LINK_DEPENDS
                                               "${HALVENOR_WEB_SHELL};${HALVENOR_WEB_START}")
endfunction()
