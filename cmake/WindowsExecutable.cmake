# What every Windows executable of the project carries: the program's icon, the application
# manifest (per-monitor v2 DPI awareness, UTF-8 as the active code page, common controls 6,
# Windows 10 and 11, asInvoker) and version information from the project's version.
#
#   virevur_windows_executable(<target> GUI|CONSOLE
#                              [DESCRIPTION <text>]      # Explorer's "File description"
#                              [START_MENU <name>])      # a Start-menu entry of that name
#
# GUI makes a program without a console window (WinMain / wWinMain), CONSOLE one with.
# START_MENU asks the installer for a shortcut to the program; the program itself is installed by
# the caller as usual, install(TARGETS <target> RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}),
# which on Windows is the installation's top folder, beside the skins. Outside the Windows build
# the function does nothing, so targets built on both systems call it unconditionally.

if(WIN32)
    enable_language(RC)
    find_program(VIREVUR_ICOTOOL icotool REQUIRED)

    set(VIREVUR_WINDOWS_ICON ${CMAKE_BINARY_DIR}/icons/virevur.ico)
    set(VIREVUR_VENDOR "Virevur developers")
    # Windows versions have four numbers; the manifest's identity and VERSIONINFO take all four.
    set(VIREVUR_FILE_VERSION
        ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
    string(REPLACE "." "," VIREVUR_FILE_VERSION_COMMAS ${VIREVUR_FILE_VERSION})
    set(VIREVUR_WINDOWS_MANIFEST ${CMAKE_BINARY_DIR}/resources/virevur.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/virevur.manifest.in
                   ${VIREVUR_WINDOWS_MANIFEST} @ONLY)
endif()

# The .ico file from the skin generator's pictures (${VIREVUR_ICON_DIR}/NxN/apps/virevur.png):
# the 256-pixel entry stays PNG, as Windows stores that size, and the smaller ones are plain
# bitmaps, which every icon reader takes. Called where those pictures are made, so that the
# command can depend on them; `dependency` is the target that makes them.
function(virevur_add_windows_icon dependency)
    if(NOT WIN32)
        return()
    endif()
    set(pictures)
    set(inputs)
    foreach(size ${VIREVUR_ICON_SIZES})
        set(picture ${VIREVUR_ICON_DIR}/${size}x${size}/apps/virevur.png)
        list(APPEND inputs ${picture})
        if(size GREATER_EQUAL 256)
            list(APPEND pictures --raw=${picture})
        else()
            list(APPEND pictures ${picture})
        endif()
    endforeach()
    add_custom_command(OUTPUT ${VIREVUR_WINDOWS_ICON}
        COMMAND ${VIREVUR_ICOTOOL} --create --output=${VIREVUR_WINDOWS_ICON} ${pictures}
        DEPENDS ${inputs} ${dependency}
        COMMENT "Making the program's icon ${VIREVUR_WINDOWS_ICON}"
        VERBATIM)
    add_custom_target(virevur_windows_icon DEPENDS ${VIREVUR_WINDOWS_ICON})
endfunction()

function(virevur_windows_executable target kind)
    if(NOT WIN32)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "DESCRIPTION;START_MENU" "")
    if(arg_UNPARSED_ARGUMENTS OR NOT (kind STREQUAL "GUI" OR kind STREQUAL "CONSOLE"))
        message(FATAL_ERROR "virevur_windows_executable(${target} GUI|CONSOLE "
                            "[DESCRIPTION text] [START_MENU name]): ${kind} ${ARGN}")
    endif()
    set(description "${arg_DESCRIPTION}")
    if(NOT description)
        set(description "Virevur")
    endif()
    get_target_property(output_name ${target} OUTPUT_NAME)
    if(NOT output_name)
        set(output_name ${target})
    endif()
    set(file_name ${output_name}.exe)

    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.rc.in ${script} @ONLY)
    target_sources(${target} PRIVATE ${script})
    # windres names no dependencies of its own: the script's files are listed here.
    set_source_files_properties(${script} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS
        "${VIREVUR_WINDOWS_ICON};${VIREVUR_WINDOWS_MANIFEST};${PROJECT_SOURCE_DIR}/ui/win32/ResourceIds.h")
    add_dependencies(${target} virevur_windows_icon)
    if(kind STREQUAL "GUI")
        set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    endif()
    if(arg_START_MENU)
        set_property(GLOBAL APPEND PROPERTY VIREVUR_START_MENU_ENTRIES ${output_name}
                     "${arg_START_MENU}")
    endif()
endfunction()
