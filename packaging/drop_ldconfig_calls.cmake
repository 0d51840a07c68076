# Run by cpack after it has built the packages (CPACK_POST_BUILD_SCRIPTS).
#
# CPack's .deb generator adds postinst and postrm scripts that run ldconfig
# whenever the package holds a shared object in /usr/lib or one folder below
# it. That takes in the toolkit's private module in /usr/lib/halvenor, which
# the program loads by its full path from a folder the dynamic linker never
# searches: the calls do nothing there, and lintian warns about them. This
# rebuilds such a package without those two scripts. A package with a library
# in a folder the linker does search keeps them (and lintian still says that
# it wants a trigger instead), as does any script that does more.
find_program(DPKG_DEB dpkg-deb REQUIRED)

# The scripts exactly as CPack writes them.
set(ldconfigOnly "^#!/bin/sh\n\nset -e\n\nif \\[ \"\\$1\" = \"(configure|remove)\" \\]; then\n\tldconfig\nfi\n$")
set(linkerFolder "^(usr/)?lib(/[^/]+-linux-gnu[^/]*)?$")

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree ${package}.contents)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${DPKG_DEB} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)

    set(publicLibrary FALSE)
    file(GLOB_RECURSE libraries RELATIVE ${tree} ${tree}/*.so ${tree}/*.so.*)
    foreach(library IN LISTS libraries)
        get_filename_component(folder ${library} DIRECTORY)
        if(folder MATCHES "${linkerFolder}")
            set(publicLibrary TRUE)
        endif()
    endforeach()

    set(dropped FALSE)
    foreach(script postinst postrm)
        set(path ${tree}/DEBIAN/${script})
        if(NOT publicLibrary AND EXISTS ${path})
            file(READ ${path} text)
            if(text MATCHES "${ldconfigOnly}")
                file(REMOVE ${path})
                set(dropped TRUE)
            endif()
        endif()
    endforeach()
    if(dropped)
        execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zgzip --build ${tree} ${package}
                        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(REMOVE_RECURSE ${tree})
endforeach()
