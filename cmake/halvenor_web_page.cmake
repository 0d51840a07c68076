# The web build's pages: each program is one page (name.html) with its
# JavaScript and WebAssembly inside, which opens straight from disk and is
# the whole site for a web server as well.
set(CMAKE_EXECUTABLE_SUFFIX .html)
set(HALVENOR_WEB_SHELL ${PROJECT_SOURCE_DIR}/toolkit/web/shell.html)
set(HALVENOR_WEB_START ${PROJECT_SOURCE_DIR}/toolkit/web/web_start.js)

# The loop waits inside main (Asyncify), and main's return ends the program
# (EXIT_RUNTIME); no file system, no Node.js, and the small allocator (2 KB
# less, gzipped), since nothing here allocates but Asyncify's one buffer.
# Emscripten 3.1.6's HTML minifier fails on any page, so the page stays as
# written.
# The first frame comes soonest with nothing to fetch and nothing to wait
# for: the page's one script compiles its WebAssembly (base64 inside it)
# synchronously and runs main straight away, as a page of plain WebGL draws
# from its inline script. Served, a .js and a .wasm beside the page cost two
# more requests in a chain (page, script, WebAssembly), each waited for on
# the page's main thread; compiled synchronously, the WebAssembly takes about
# 2 ms in either browser.
function(halvenor_web_page target)
    add_executable(${target} ${ARGN})
    target_link_options(${target} PRIVATE -sASYNCIFY -sEXIT_RUNTIME=1 -sENVIRONMENT=web
                        -sFILESYSTEM=0 -sJS_MATH -sMALLOC=emmalloc -sMINIFY_HTML=0 -sSINGLE_FILE=1
                        -sWASM_ASYNC_COMPILATION=0
                        "SHELL:--shell-file ${HALVENOR_WEB_SHELL}"
                        "SHELL:--pre-js ${HALVENOR_WEB_START}")
    set_target_properties(${target} PROPERTIES LINK_DEPENDS
                                               "${HALVENOR_WEB_SHELL};${HALVENOR_WEB_START}")
endfunction()
