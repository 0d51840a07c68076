# The web build's pages: each program is one page (name.html) with its
# JavaScript and WebAssembly inside, which opens straight from disk and is
# the whole site for a web server as well.
set(CMAKE_EXECUTABLE_SUFFIX .js)
set(HALVENOR_WEB_SHELL ${PROJECT_SOURCE_DIR}/toolkit/web/shell.html)
set(HALVENOR_WEB_START ${PROJECT_SOURCE_DIR}/toolkit/web/web_start.js)
set(HALVENOR_WEB_MEMORY ${PROJECT_SOURCE_DIR}/toolkit/web/web_memory.cpp)
set(HALVENOR_WEB_ASSEMBLE ${PROJECT_SOURCE_DIR}/cmake/halvenor_web_assemble.mjs)
find_program(HALVENOR_NODE NAMES node nodejs REQUIRED)
# The closure compiler, pinned by cmake/closure's lock file and installed
# there by scripts/deps.sh web (npm ci): emcc runs it on each page's
# JavaScript, told where it is by EM_CLOSURE_COMPILER.
find_program(HALVENOR_CLOSURE_COMPILER google-closure-compiler
             PATHS ${PROJECT_SOURCE_DIR}/cmake/closure/node_modules/.bin NO_DEFAULT_PATH)
if(NOT HALVENOR_CLOSURE_COMPILER)
    message(FATAL_ERROR "The web build needs the closure compiler in cmake/closure/node_modules "
                        "(npm ci there): run scripts/deps.sh web.")
endif()

# The loop waits inside main (Asyncify), and main's return ends the program
# through web_start.js (emscripten_force_exit, which says so on the page),
# so the runtime carries no exit machinery of its own (EXIT_RUNTIME=0: no
# atexit list or stdio flush, 309 bytes of WebAssembly less). Only the functions on the stack while it waits can unwind
# and rewind: main (into which the optimiser inlines the toolkit's
# RunMainLoop, called once) and the web backend's loop; the rest of the
# program is left as it is compiled (1,299 bytes of WebAssembly less than
# Asyncify everywhere, and no instrumented code on the way to the first
# frame). A wait in any other function would abort the page, as the web
# suites would show; no file system, no Node.js, the browser's Math for the
# sine, cosine and power (webgl/web_math.cpp: no libm), and no allocator
# but web_memory.cpp's one static block, since nothing here
# allocates but Asyncify's one buffer (1,838 bytes of WebAssembly less than
# emmalloc). web_start.js starts main and ends the program
# (_main through Asyncify, emscripten_force_exit). Functions of up to 12
# instructions are inlined where called (-aimfs, which -Oz alone keeps at
# 2): 34 functions in place of 43 for the browser to compile one by one as
# they are first called, and 44 bytes less to transfer.
# The first frame comes soonest with nothing to fetch and nothing to wait
# for: emcc makes the script and the WebAssembly, and
# halvenor_web_assemble.mjs puts both into the page, the WebAssembly in
# hexadecimal in an inert script element that the script decodes and compiles
# synchronously (about 2 ms in either browser) before it runs main, as a
# page of plain WebGL draws from its inline script. Served, a .js and a
# .wasm beside the page cost two more requests in a chain, each waited for
# on the page's main thread. The step also writes NAME.csp.txt, the
# Content-Security-Policy the page needs, and prints it.
function(halvenor_web_page target)
    add_executable(${target} ${ARGN} ${HALVENOR_WEB_MEMORY})
    target_link_options(${target} PRIVATE -sASYNCIFY "-sASYNCIFY_ONLY=['main','RunWebMainLoop*']"
                        -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sFILESYSTEM=0 -sMALLOC=none
                        -sWASM_ASYNC_COMPILATION=0
                        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['emscripten_force_exit']"
                        "-sINCOMING_MODULE_JS_API=['printErr','instantiateWasm','quit','onRuntimeInitialized','onExit']" -sINVOKE_RUN=0
                        -sTEXTDECODER=2 -sDYNAMIC_EXECUTION=0 -sSUPPORT_LONGJMP=0 -sSUPPORT_ERRNO=0
                        -sPOLYFILL=0 -sINITIAL_MEMORY=1048576 -sTOTAL_STACK=65536 -Oz -sBINARYEN_EXTRA_PASSES=-aimfs=12,--inlining-optimizing,-Oz
                        --closure=1 "SHELL:--pre-js ${HALVENOR_WEB_START}")
    set_target_properties(${target} PROPERTIES
        LINK_DEPENDS "${HALVENOR_WEB_START}"
        CXX_LINKER_LAUNCHER
            "${CMAKE_COMMAND};-E;env;EM_CLOSURE_COMPILER=${HALVENOR_CLOSURE_COMPILER}")
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${HALVENOR_NODE} ${HALVENOR_WEB_ASSEMBLE} ${HALVENOR_WEB_SHELL} ${dir}/${target}.js
                ${dir}/${target}.wasm ${dir}/${target}.html ${dir}/${target}.csp.txt
        VERBATIM)
    # (A change of the shell or the assembler alone makes the page again.)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                 "${HALVENOR_WEB_SHELL};${HALVENOR_WEB_ASSEMBLE}")
endfunction()
