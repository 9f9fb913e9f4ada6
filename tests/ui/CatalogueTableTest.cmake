# The catalogue's table as the build writes it, from catalogues made for the purpose: what the
# file escapes comes out as the text, what lrelease leaves out is left out, and what the table
# cannot carry stops the build.
#
#   cmake -DSCRIPT=cmake/CatalogueTable.cmake -DWORK=dir -P CatalogueTableTest.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_generator name content result_var)
    file(WRITE ${WORK}/${name}.ts "${content}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DCATALOGUE=${WORK}/${name}.ts
                            -DOUTPUT=${WORK}/${name}.inc -P ${SCRIPT}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${result_var} ${status} PARENT_SCOPE)
    set(${result_var}_output "${output}" PARENT_SCOPE)
endfunction()

set(head "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"en\">\n")
string(CONCAT good "${head}"
    "<context>\n    <name>A&amp;B</name>\n"
    "    <message>\n        <source>文件 &lt;1&gt; &amp; &quot;2&quot;</source>\n"
    "        <translation>File &lt;1&gt; &amp; \"2\" \\ 'x' &apos;y&apos;</translation>\n    </message>\n"
    "    <message>\n        <source>关闭\tAlt+F4</source>\n"
    "        <translation>Close\tAlt+F4</translation>\n    </message>\n"
    "    <message>\n        <source>未完成</source>\n"
    "        <translation type=\"unfinished\">Unfinished</translation>\n    </message>\n"
    "    <message>\n        <source>已删除</source>\n"
    "        <translation type=\"vanished\">Gone</translation>\n    </message>\n"
    "    <message>\n        <source>空</source>\n        <translation></translation>\n    </message>\n"
    "</context>\n<context>\n    <name>Other</name>\n"
    "    <message>\n        <source>a;b</source>\n        <translation>c;d</translation>\n    </message>\n"
    "</context>\n</TS>\n")
run_generator(good "${good}" status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "a good catalogue was refused: ${status_output}")
endif()
file(READ ${WORK}/good.inc table)
string(CONCAT expected
    "{\"A&B\", \"文件 <1> & \\\"2\\\"\", \"File <1> & \\\"2\\\" \\\\ 'x' 'y'\"},\n"
    "{\"A&B\", \"关闭\\tAlt+F4\", \"Close\\tAlt+F4\"},\n"
    "{\"Other\", \"a;b\", \"c;d\"},\n")
string(FIND "${table}" "${expected}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the table is not as expected:\n${table}\nexpected:\n${expected}")
endif()
foreach(left_out 未完成 已删除 Unfinished Gone 空)
    string(FIND "${table}" "${left_out}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "\"${left_out}\" is in the table:\n${table}")
    endif()
endforeach()

# Each of these would give a table that answers otherwise than the toolkit does.
set(bad_plural "<message numerus=\"yes\">\n<source>%n 个</source>\n<translation><numerusform>%n item</numerusform></translation>\n</message>")
set(bad_comment "<message>\n<source>键</source>\n<comment>menu</comment>\n<translation>Key</translation>\n</message>")
set(bad_reference "<message>\n<source>&#x4e00;</source>\n<translation>One</translation>\n</message>")
set(bad_empty "")
foreach(case plural comment reference empty)
    run_generator(bad_${case} "${head}<context>\n<name>C</name>\n${bad_${case}}\n</context>\n</TS>\n"
                  status)
    if(status EQUAL 0)
        message(FATAL_ERROR "a catalogue with ${case} was taken")
    endif()
endforeach()
