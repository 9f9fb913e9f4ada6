# Writes the English catalogue as plain C++ for the programs without Qt: one initialiser line
# per finished translation, {"context", "source", "translation"}, in the catalogue's order (the
# table sorts itself when compiled). Texts come out as UTF-8 string literals. What lrelease leaves
# out is left out here too (unfinished, vanished and obsolete messages); what this reader does
# not know (plural forms, disambiguating comments, character references) stops the build rather
# than giving a table that differs from the toolkit's translations.
#
#   cmake -DCATALOGUE=virevur_en.ts -DOUTPUT=TextCatalogueEntries.inc -P CatalogueTable.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/TsElements.cmake)

# The text of an element's content as the file means it.
function(xml_text out raw)
    if(raw MATCHES "&#")
        message(FATAL_ERROR "${CATALOGUE}: a character reference in \"${raw}\" (not supported)")
    endif()
    string(REPLACE "&lt;" "<" raw "${raw}")
    string(REPLACE "&gt;" ">" raw "${raw}")
    string(REPLACE "&quot;" "\"" raw "${raw}")
    string(REPLACE "&apos;" "'" raw "${raw}")
    string(REPLACE "&amp;" "&" raw "${raw}")
    set(${out} "${raw}" PARENT_SCOPE)
endfunction()

# A C++ string literal of the text.
function(cxx_literal out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

file(READ ${CATALOGUE} text)
get_filename_component(catalogue_name ${CATALOGUE} NAME)
set(lines "// Made from ${catalogue_name} by the build; do not edit.\n")
set(count 0)
set(rest "${text}")
while(TRUE)
    take_element(rest context context)
    if(context STREQUAL "")
        break()
    endif()
    if(NOT context MATCHES "<name>([^<]*)</name>")
        message(FATAL_ERROR "${CATALOGUE}: a context without its name")
    endif()
    xml_text(context_name "${CMAKE_MATCH_1}")
    cxx_literal(context_literal "${context_name}")

    while(TRUE)
        take_element(context message message)
        if(message STREQUAL "")
            break()
        endif()
        if(message MATCHES "numerus=\"yes\"|<numerusform|<comment>|<byte")
            message(FATAL_ERROR "${CATALOGUE}: a message this build cannot carry without Qt "
                                "(plural forms, a disambiguation or a byte):\n${message}")
        endif()
        if(NOT message MATCHES "<source>([^<]*)</source>")
            message(FATAL_ERROR "${CATALOGUE}: a message without its source text:\n${message}")
        endif()
        xml_text(source "${CMAKE_MATCH_1}")
        if(message MATCHES "<translation type=\"(unfinished|vanished|obsolete)\"")
            continue()
        endif()
        if(NOT message MATCHES "<translation>([^<]*)</translation>")
            message(FATAL_ERROR "${CATALOGUE}: no translation of \"${source}\"")
        endif()
        xml_text(translation "${CMAKE_MATCH_1}")
        if(translation STREQUAL "")
            continue()
        endif()
        cxx_literal(source_literal "${source}")
        cxx_literal(translation_literal "${translation}")
        string(APPEND lines "{${context_literal}, ${source_literal}, ${translation_literal}},\n")
        math(EXPR count "${count} + 1")
    endwhile()
endwhile()
if(count EQUAL 0)
    message(FATAL_ERROR "${CATALOGUE}: no finished translation")
endif()

# Rewritten only when it changes, so that an untouched catalogue compiles nothing again.
file(WRITE ${OUTPUT}.new "${lines}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
