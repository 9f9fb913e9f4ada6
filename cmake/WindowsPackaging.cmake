# The Windows packages, from the `windows` preset: `cpack --preset windows` (or `cpack` in
# build-windows) writes
#   Virevur-<version>-win64.exe   an installer made with NSIS (Debian's makensis)
#   Virevur-<version>-win64.zip   a portable copy
# Both hold the same folder: the programs, skins, skins-en and the factory config.ini and
# Macro.dat. The installer puts it into Program Files for every user (it asks for administrator
# rights) with its marker beside the programs, so each user's config.ini and Macro.dat live in
# %APPDATA%\Virevur, copied from the installed ones at the first start (DataPaths.cpp). The
# zip's folder, unpacked where the user can write, runs portable: everything stays beside the
# programs.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Virevur)
set(CPACK_PACKAGE_VENDOR "${VIREVUR_VENDOR}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configuration tool and background companion of the Virevur gaming mouse")
set(CPACK_PACKAGE_FILE_NAME Virevur-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Virevur)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Virevur)

# Start-menu entries: those the programs asked for (virevur_windows_executable ... START_MENU).
get_property(start_menu GLOBAL PROPERTY VIREVUR_START_MENU_ENTRIES)
set(CPACK_PACKAGE_EXECUTABLES ${start_menu})
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
# "Apps & features" shows the icon of the first program with an entry, else the uninstaller's
# (the program's icon too).
if(start_menu)
    list(GET start_menu 0 first_program)
    set(CPACK_NSIS_INSTALLED_ICON_NAME ${first_program}.exe)
else()
    set(CPACK_NSIS_INSTALLED_ICON_NAME Uninstall.exe)
endif()

set(CPACK_NSIS_PACKAGE_NAME Virevur)
set(CPACK_NSIS_DISPLAY_NAME Virevur)
# A 64-bit installer for a 64-bit program: it writes the 64-bit registry and Program Files, and
# it runs where only 64-bit Windows programs can (the tests' Wine). Given as a line of the script:
# CPack splits makensis arguments at spaces.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${VIREVUR_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${VIREVUR_WINDOWS_ICON})
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The installer's marker (kInstallerMarkerFile in platform/DataPaths.h): with it, a start that can
# write to the installation's folder (an administrator's) still keeps its settings in the user's
# own folder, where every other start finds them. The zip has none: unpacked, it runs portable.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  FileOpen $0 '$INSTDIR\\installed.txt' w
  FileWrite $0 'Installed by the Virevur installer: each user keeps the settings in %APPDATA%\\Virevur.$\\r$\\n'
  FileClose $0")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  Delete '$INSTDIR\\installed.txt'")
include(CPack)
