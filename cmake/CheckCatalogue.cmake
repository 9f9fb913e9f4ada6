# Fails when the English catalogue lacks a finished translation of a text of the program, or
# keeps one the program no longer has. lupdate reads the sources into a copy of the catalogue;
# every text it had to add, or found untranslated, is marked unfinished, every text gone vanished.
#
#   cmake -DLUPDATE=... -DCATALOGUE=virevur_en.ts -DSOURCES="dir|dir" -DWORK_DIR=... -P CheckCatalogue.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/TsElements.cmake)
string(REPLACE "|" ";" SOURCES "${SOURCES}")
file(MAKE_DIRECTORY ${WORK_DIR})
set(copy ${WORK_DIR}/catalogue.ts)
configure_file(${CATALOGUE} ${copy} COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent -locations none ${SOURCES} -ts ${copy}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed: ${output}")
endif()
file(READ ${copy} text)

set(problems "")
set(rest "${text}")
while(TRUE)
    take_element(rest message message)
    if(message STREQUAL "")
        break()
    endif()
    string(REGEX MATCH "<source>([^<]*)</source>" ignored "${message}")
    set(source "${CMAKE_MATCH_1}")
    if(message MATCHES "type=\"unfinished\"")
        string(APPEND problems "  not translated: \"${source}\"\n")
    elseif(message MATCHES "type=\"(vanished|obsolete)\"")
        string(APPEND problems "  no longer in the program: \"${source}\"\n")
    elseif(message MATCHES "<translation>[ \t\r\n]*</translation>")
        string(APPEND problems "  empty translation: \"${source}\"\n")
    endif()
endwhile()
if(problems)
    message(FATAL_ERROR "The English catalogue ${CATALOGUE} does not match the program "
                        "(update it with lupdate -locations none ui app -ts ...):\n${problems}")
endif()
