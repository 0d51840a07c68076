# Read by cpack for each generator it runs (CPACK_PROJECT_CONFIG_FILE). The
# .deb and a plain install take every component but the RPM's own; the RPM
# takes the program's files and its licence file, and leaves out Debian's
# copyright and changelog files.
if(CPACK_GENERATOR STREQUAL "RPM")
    list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 buildDir)
    list(GET CPACK_INSTALL_CMAKE_PROJECTS 1 projectName)
    set(CPACK_INSTALL_CMAKE_PROJECTS
        ${buildDir} ${projectName} Unspecified /
        ${buildDir} ${projectName} rpm /)
endif()
