# Reading Qt's translation source (.ts) in CMake scripts, one element at a time.

# Takes the first element <tag ...>...</tag> out of the variable named text_var: out gets it from
# "<tag" up to the end tag (left out), and text_var keeps what follows the end tag. out is empty
# when text_var holds no such element; an element without its end tag stops the script.
function(take_element text_var tag out)
    string(FIND "${${text_var}}" "<${tag}" start)
    if(start EQUAL -1)
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    string(SUBSTRING "${${text_var}}" ${start} -1 rest)
    string(FIND "${rest}" "</${tag}>" end)
    if(end EQUAL -1)
        message(FATAL_ERROR "${CATALOGUE}: a ${tag} element without its end")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} element)
    string(LENGTH "</${tag}>" end_tag)
    math(EXPR end "${end} + ${end_tag}")
    string(SUBSTRING "${rest}" ${end} -1 rest)
    set(${text_var} "${rest}" PARENT_SCOPE)
    set(${out} "${element}" PARENT_SCOPE)
endfunction()
