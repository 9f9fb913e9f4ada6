# The window in each language, as the real demo draws it on the X server: the desktop's language
# chooses (LANG), the Language key of config.ini overrides the desktop, and --lang overrides both.
# Each start saves its pages, picker, warning and tray menu; the pages are compared with the
# pictures in docs/ (the Chinese ones are today's, unchanged).
#
#   cmake -DDEMO=virevur-demo -DAPP_DIR=build/app -DDOCS=docs -DWORK_DIR=... -P LanguageScreens.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
# A portable copy of the program's folder, whose config.ini the test may change.
set(copy ${WORK_DIR}/app)
file(MAKE_DIRECTORY ${copy})
file(COPY ${DEMO} ${APP_DIR}/skins ${APP_DIR}/skins-en ${APP_DIR}/config.ini ${APP_DIR}/Macro.dat
     DESTINATION ${copy})
get_filename_component(demo ${DEMO} NAME)

function(screens name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENV;ARGS")
    set(out ${WORK_DIR}/${name})
    file(MAKE_DIRECTORY ${out})
    # The X server refuses connections for a moment while it resets (when its last client has
    # left): a start it refused is made again.
    foreach(attempt 1 2 3)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES
                    ${arg_ENV} ${copy}/${demo} ${arg_ARGS} --screenshots ${out}
            RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
        if(status EQUAL 0 OR NOT errors MATCHES "could not connect to display")
            break()
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.5)
    endforeach()
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${name}: the demo failed (${status}): ${errors}")
    endif()
endfunction()

function(expect_pages name suffix)
    foreach(page page-main page-advanced page-color)
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                        ${WORK_DIR}/${name}/${page}.png ${DOCS}/${page}${suffix}.png
                        RESULT_VARIABLE differs)
        if(differs)
            message(SEND_ERROR "${name}: ${page}.png is not ${DOCS}/${page}${suffix}.png")
        endif()
    endforeach()
endfunction()

function(expect_same name other picture)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${name}/${picture}
                    ${WORK_DIR}/${other}/${picture} RESULT_VARIABLE differs)
    if(differs)
        message(SEND_ERROR "${name}: ${picture} differs from ${other}'s")
    endif()
endfunction()

function(expect_different name other picture)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${name}/${picture}
                    ${WORK_DIR}/${other}/${picture} RESULT_VARIABLE differs)
    if(NOT differs)
        message(SEND_ERROR "${name}: ${picture} is the same as ${other}'s")
    endif()
endfunction()

screens(chinese ENV LANG=zh_CN.UTF-8)
expect_pages(chinese "")
screens(english ENV LANG=en_US.UTF-8)
expect_pages(english "-en")
# Another language than Chinese is English as well.
screens(german ENV LANG=de_DE.UTF-8)
expect_pages(german "-en")
# The pickers, the warning and the tray menu change with the language too.
foreach(picture picker.png warning.png tray-menu.png)
    expect_different(english chinese ${picture})
endforeach()
expect_same(german english tray-menu.png)

# The key overrides the desktop; --lang overrides the key.
file(READ ${APP_DIR}/config.ini factory)
function(write_language value)
    # Beside the section's Notify key (a second [Desktop] section would not be read).
    string(REPLACE "\nNotify=" "\nLanguage=${value}\r\nNotify=" config "${factory}")
    if(config STREQUAL factory)
        message(FATAL_ERROR "config.ini has no Notify key in [Desktop] to add the key beside")
    endif()
    file(WRITE ${copy}/config.ini "${config}")
endfunction()
write_language(en)
screens(key-english ENV LANG=zh_CN.UTF-8)
expect_pages(key-english "-en")
screens(option-chinese ENV LANG=en_US.UTF-8 ARGS --lang=zh)
expect_pages(option-chinese "")
# A bad value of the key leaves the choice to the desktop.
write_language(klingon)
screens(bad-key ENV LANG=zh_CN.UTF-8)
expect_pages(bad-key "")
