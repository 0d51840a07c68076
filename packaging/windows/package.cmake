# The Windows packages (cpack, or the "package" target, in a windows-*
# build): a ZIP and an NSIS installer, each with halvenor.exe, a README.txt
# written for Windows users and LICENSE.txt, both with Windows line ends.
# Included from the top CMakeLists.txt once app/ has set HALVENOR_ICO.
set(windowsPackageDir ${PROJECT_BINARY_DIR}/packaging/windows)

# The holder, for README.txt and the installers' version information.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE HALVENOR_COPYRIGHT REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
if(NOT HALVENOR_COPYRIGHT)
    message(FATAL_ERROR "LICENSE has no \"Copyright (c) ...\" line for README.txt and the installers")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${windowsPackageDir}/README.txt @ONLY NEWLINE_STYLE CRLF)
# LICENSE has no @, so that nothing in it is taken for a variable.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${windowsPackageDir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${windowsPackageDir}/README.txt ${windowsPackageDir}/LICENSE.txt
        DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME halvenor)
set(CPACK_PACKAGE_VENDOR "The Halvenor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OpenGL demo showing a lit red, green and blue cube")
set(win32Installer halvenor-${PROJECT_VERSION}-win32.exe)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME halvenor-${PROJECT_VERSION}-win64)
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(HALVENOR_NSIS_ARCHITECTURE "!define HALVENOR_WIN64")
    set(HALVENOR_INSTALLER_DESCRIPTION "Halvenor ${PROJECT_VERSION} Setup, 64-bit Windows")
else()
    set(CPACK_PACKAGE_FILE_NAME halvenor-${PROJECT_VERSION}-win32)
    set(HALVENOR_NSIS_ARCHITECTURE "")
    set(HALVENOR_INSTALLER_DESCRIPTION "Halvenor ${PROJECT_VERSION} Setup, 32-bit Windows")
endif()
set(CPACK_PACKAGE_INSTALL_DIRECTORY Halvenor)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Halvenor)
set(CPACK_RESOURCE_FILE_LICENSE ${windowsPackageDir}/LICENSE.txt)
set(CPACK_STRIP_FILES ON)
# An uninstaller, shown under "Apps" with the program's icon; the Start-menu
# shortcut comes from halvenor.nsh, which starts the console minimised.
set(CPACK_NSIS_DISPLAY_NAME Halvenor)
set(CPACK_NSIS_PACKAGE_NAME Halvenor)
set(CPACK_NSIS_INSTALLED_ICON_NAME halvenor.exe)
set(CPACK_NSIS_MUI_ICON ${HALVENOR_ICO})
set(CPACK_NSIS_MUI_UNIICON ${HALVENOR_ICO})

# halvenor.nsh, and what it needs from here.
set(HALVENOR_NSIS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/halvenor.nsh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.nsh.in ${windowsPackageDir}/halvenor_settings.nsh @ONLY)
# NSIS's single quotes: CPack passes double ones through unescaped.
set(CPACK_NSIS_DEFINES "!include '${windowsPackageDir}/halvenor_settings.nsh'")
set(CPACK_NSIS_CREATE_ICONS_EXTRA "!insertmacro HalvenorCreateShortcuts")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "!insertmacro HalvenorDeleteShortcuts")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro HalvenorInstallerEnd")

# CPack's own template, with hooks where CPack offers none: first in
# .onInit and un.onInit (the 64-bit installer's check of Windows, and the
# registry view, come before anything is read or written), and last in the
# uninstaller. CPack finds it through CMAKE_MODULE_PATH.
set(stockTemplate ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
file(READ ${stockTemplate} template)
# Inserts the macro after the one line of the template that matches anchor
# (a regular expression).
function(HookTemplate anchor macro)
    string(REGEX MATCHALL "\n[ \t]*${anchor}[ \t]*\r?\n" found "${template}")
    list(LENGTH found count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${stockTemplate} has ${count} lines \"${anchor}\", not one: "
                            "packaging/windows/package.cmake needs updating to match it")
    endif()
    string(REGEX REPLACE "(\n[ \t]*${anchor}[ \t]*\r?\n)" "\\1  !insertmacro ${macro}\n"
                         template "${template}")
    set(template "${template}" PARENT_SCOPE)
endfunction()
HookTemplate("Function \\.onInit" HalvenorInstallerInit)
HookTemplate("Function un\\.onInit" HalvenorUninstallerInit)
HookTemplate("DeleteRegKey /ifempty SHCTX \"Software\\\\@CPACK_PACKAGE_VENDOR@\\\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\""
             HalvenorUninstallerEnd)
set(templateDir ${windowsPackageDir}/nsis_template)
file(WRITE ${templateDir}/NSIS.template.in "${template}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${stockTemplate})
list(PREPEND CMAKE_MODULE_PATH ${templateDir})
include(CPack)
