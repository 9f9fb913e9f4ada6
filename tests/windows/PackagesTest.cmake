# The Windows packages as a user gets them, under Wine:
#   cmake -DMODE=build|installer|zip -DBUILD_DIR=... -DWORK=... -DEMULATOR=a|b|c
#         -DWINEPREFIX_DIR=... -DVERSION=... -P PackagesTest.cmake
# build:     CPack makes the installer and the zip into WORK, as `cpack --preset windows` does.
# installer: the installer runs silently into a folder; the programs, skins, defaults, Start-menu
#            entries and the uninstall entry are there; the installed tool runs; the uninstaller
#            takes everything away again.
# zip:       the zip unpacks into one folder from which the tool runs portable.
# The installer and the zip go into the Wine prefix's drive C, whose paths Wine passes on without
# the quoting that a folder name with spaces would need (the installer's /D= takes none).
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(package Virevur-${VERSION}-win64)

function(fail)
    string(JOIN "" message ${ARGN})
    message(FATAL_ERROR "${message}")
endfunction()

# Runs a Windows program; fails unless it ends with status 0. Its standard output, with CR LF
# made LF, is left in `out`.
function(run_windows)
    execute_process(COMMAND ${emulator} ${ARGN}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        fail("${ARGN}: status ${status}\nout: ${output}\nerr: ${errors}")
    endif()
    string(REPLACE "\r\n" "\n" output "${output}")
    set(out "${output}" PARENT_SCOPE)
endfunction()

function(expect_line text line what)
    string(FIND "\n${text}" "\n${line}\n" at)
    if(at EQUAL -1)
        fail("${what}: no line [${line}] in\n${text}")
    endif()
endfunction()

# Every file under `expected` is under `actual` with the same bytes.
function(expect_same_files expected actual)
    file(GLOB_RECURSE files RELATIVE "${expected}" "${expected}/*")
    if(NOT files)
        fail("nothing in ${expected}")
    endif()
    foreach(file ${files})
        if(NOT EXISTS "${actual}/${file}")
            fail("${actual}: ${file} is missing")
        endif()
        file(SHA256 "${expected}/${file}" want)
        file(SHA256 "${actual}/${file}" got)
        if(NOT want STREQUAL got)
            fail("${actual}/${file} differs from ${expected}/${file}")
        endif()
    endforeach()
endfunction()

# The programs, the skins and the defaults of the build, in a folder of a package.
function(expect_package_contents folder)
    expect_same_files("${BUILD_DIR}/app/skins" "${folder}/skins")
    expect_same_files("${BUILD_DIR}/app/skins-en" "${folder}/skins-en")
    foreach(file config.ini Macro.dat)
        file(SHA256 "${BUILD_DIR}/defaults/${file}" want)
        file(SHA256 "${folder}/${file}" got)
        if(NOT want STREQUAL got)
            fail("${folder}/${file} is not the factory ${file}")
        endif()
    endforeach()
    if(NOT EXISTS "${folder}/virevurctl.exe")
        fail("${folder}: no virevurctl.exe")
    endif()
endfunction()

if(MODE STREQUAL "build")
    file(REMOVE_RECURSE "${WORK}")
    execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config "${BUILD_DIR}/CPackConfig.cmake"
                            -B "${WORK}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        fail("cpack: status ${status}\n${output}\n${errors}")
    endif()
    foreach(file ${package}.exe ${package}.zip)
        if(NOT EXISTS "${WORK}/${file}")
            fail("cpack made no ${file}:\n${output}")
        endif()
    endforeach()
    # Only what was installed is packed up; CPack's own folder is not needed afterwards.
    file(REMOVE_RECURSE "${WORK}/_CPack_Packages")

elseif(MODE STREQUAL "installer")
    include("${BUILD_DIR}/CPackConfig.cmake")
    set(folder_name virevur-installer-test)
    set(installed "${WINEPREFIX_DIR}/drive_c/${folder_name}")
    set(windows_folder "C:\\${folder_name}")
    set(start_menu "${WINEPREFIX_DIR}/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs")
    set(uninstall_key
        "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
    file(REMOVE_RECURSE "${installed}")

    run_windows("${WORK}/${package}.exe" /S "/D=${windows_folder}")
    expect_package_contents("${installed}")
    if(NOT EXISTS "${installed}/Uninstall.exe")
        fail("${installed}: no uninstaller")
    endif()
    # The Start-menu folder: the uninstaller and every program that asked for an entry.
    set(links "${start_menu}/${CPACK_PACKAGE_INSTALL_DIRECTORY}")
    set(expected_links Uninstall.lnk)
    set(executables ${CPACK_PACKAGE_EXECUTABLES})
    while(executables)
        list(POP_FRONT executables program name)
        list(APPEND expected_links "${name}.lnk")
    endwhile()
    foreach(link ${expected_links})
        if(NOT EXISTS "${links}/${link}")
            fail("no Start-menu entry ${links}/${link}")
        endif()
    endforeach()
    # "Apps & features" knows the installation, and shows it with the program's icon.
    run_windows(reg query "${uninstall_key}")
    if(NOT out MATCHES "DisplayVersion +REG_SZ +${VERSION}\n" OR
       NOT out MATCHES "UninstallString +REG_SZ +\"C:\\\\${folder_name}\\\\Uninstall.exe\"\n" OR
       NOT out MATCHES "DisplayIcon +REG_SZ +C:\\\\${folder_name}\\\\${CPACK_NSIS_INSTALLED_ICON_NAME}\n")
        fail("uninstall entry:\n${out}")
    endif()
    if(NOT EXISTS "${installed}/${CPACK_NSIS_INSTALLED_ICON_NAME}")
        fail("the uninstall entry's icon is in ${CPACK_NSIS_INSTALLED_ICON_NAME}, which is not installed")
    endif()

    # The installed tool runs, and finds the installed skins. Wine's user may write to the
    # folder, as an administrator may to Program Files: the installer's marker still keeps the
    # settings in the user's own folder.
    run_windows("${windows_folder}\\virevurctl.exe" --version)
    expect_line("${out}" "virevurctl (Virevur) ${VERSION}" "installed virevurctl --version")
    if(NOT EXISTS "${installed}/installed.txt")
        fail("${installed}: no installer marker")
    endif()
    file(GLOB user_folders "${WINEPREFIX_DIR}/drive_c/users/*/AppData/Roaming/Virevur")
    run_windows("${windows_folder}\\virevurctl.exe" paths)
    expect_line("${out}" "skins=${windows_folder}\\skins" "installed virevurctl paths")
    expect_line("${out}" "layout=per-user" "installed virevurctl paths")
    if(NOT user_folders)
        # The prefix stays as it was: the user folder this start seeded goes again.
        file(GLOB seeded "${WINEPREFIX_DIR}/drive_c/users/*/AppData/Roaming/Virevur")
        file(REMOVE_RECURSE ${seeded})
    endif()

    # The uninstaller copies itself elsewhere and returns at once; its copy removes the folder.
    run_windows("${windows_folder}\\Uninstall.exe" /S)
    foreach(attempt RANGE 300)
        if(NOT EXISTS "${installed}")
            break()
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
    endforeach()
    if(EXISTS "${installed}")
        file(GLOB_RECURSE left RELATIVE "${installed}" "${installed}/*")
        fail("the uninstaller left ${installed}: ${left}")
    endif()
    if(EXISTS "${links}")
        fail("the uninstaller left the Start-menu folder ${links}")
    endif()
    execute_process(COMMAND ${emulator} reg query "${uninstall_key}"
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
        fail("the uninstaller left the key ${uninstall_key}")
    endif()

elseif(MODE STREQUAL "zip")
    set(folder_name virevur-portable-test)
    set(unpacked "${WINEPREFIX_DIR}/drive_c/${folder_name}")
    file(REMOVE_RECURSE "${unpacked}")
    file(MAKE_DIRECTORY "${unpacked}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${WORK}/${package}.zip"
                    WORKING_DIRECTORY "${unpacked}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        fail("cannot unpack ${WORK}/${package}.zip")
    endif()
    # One folder, named after the package, holding the whole program.
    file(GLOB top RELATIVE "${unpacked}" "${unpacked}/*")
    if(NOT top STREQUAL package)
        fail("the zip holds [${top}], expected the one folder ${package}")
    endif()
    expect_package_contents("${unpacked}/${package}")

    set(windows_folder "C:\\${folder_name}\\${package}")
    run_windows("${windows_folder}\\virevurctl.exe" paths)
    expect_line("${out}" "layout=portable" "unpacked virevurctl paths")
    expect_line("${out}" "appDir=${windows_folder}" "unpacked virevurctl paths")
    expect_line("${out}" "config=${windows_folder}\\config.ini" "unpacked virevurctl paths")
    expect_line("${out}" "macros=${windows_folder}\\Macro.dat" "unpacked virevurctl paths")
    expect_line("${out}" "skins=${windows_folder}\\skins" "unpacked virevurctl paths")
    file(REMOVE_RECURSE "${unpacked}")

else()
    fail("MODE must be build, installer or zip")
endif()
