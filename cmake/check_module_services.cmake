# Fails the build when the Wayland module needs a service of the backend
# library that the program does not export (toolkit/backend/services.list):
# the module is linked with those left undefined, so nothing else would
# notice before dlopen. Run as cmake -DNM=... -DMODULE=... -DPROGRAM=...
# -DBACKEND=... -P check_module_services.cmake.
cmake_minimum_required(VERSION 3.25)
function(symbols_of out)
    execute_process(COMMAND ${NM} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${NM} ${ARGN} failed")
    endif()
    string(REGEX MATCHALL "[ \t][A-Za-z][ \t]+[^ \t\n]+" entries "${text}")
    set(names)
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^[ \t][A-Za-z][ \t]+" "" name "${entry}")
        list(APPEND names ${name})
    endforeach()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

symbols_of(offered --defined-only ${BACKEND})
symbols_of(needed -D --undefined-only ${MODULE})
symbols_of(exported -D --defined-only ${PROGRAM})
set(missing)
foreach(name IN LISTS needed)
    if(name IN_LIST offered AND NOT name IN_LIST exported)
        list(APPEND missing ${name})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "The Wayland module needs ${missing}, which the program does not export: "
                        "add them to toolkit/backend/services.list.")
endif()
