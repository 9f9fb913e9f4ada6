# virevurctl as a program, started the way a user starts it (under Wine for the Windows build):
# Chinese macro names and file names on its command line and in its output, a second save of
# a file replacing the first, CR LF line ends kept.
#   cmake -DVIREVURCTL=... -DEMULATOR=a|b|c -DWORK=... -DSAMPLE_CONFIG=... -P VirevurctlProgramTest.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/宏文件")
file(WRITE "${WORK}/宏文件/宏.dat" "[Macros]\r\nmacroNum=0\r\n")
file(COPY_FILE "${SAMPLE_CONFIG}" "${WORK}/配置.ini")

# Runs the tool in WORK; fails the test unless it ends with the expected status. Its standard
# output, with Windows' CR LF line ends made LF, is left in `out`.
function(run expected)
    execute_process(COMMAND ${emulator} "${VIREVURCTL}" ${ARGN}
                    WORKING_DIRECTORY "${WORK}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status STREQUAL "${expected}")
        message(FATAL_ERROR "virevurctl ${ARGN}: status ${status}, expected ${expected}\n"
                            "out: ${output}\nerr: ${errors}")
    endif()
    string(REPLACE "\r\n" "\n" output "${output}")
    set(out "${output}" PARENT_SCOPE)
endfunction()

function(expect_equal actual expected what)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${what}: got [${actual}], expected [${expected}]")
    endif()
endfunction()

# Every line of the file ends in CR LF: as many LF as CR LF, and no CR doubled.
function(expect_crlf file)
    file(READ "${file}" hex HEX)
    string(REGEX MATCHALL "([0-9a-f][0-9a-f])" bytes "${hex}")
    set(previous "")
    set(lf 0)
    set(crlf 0)
    foreach(byte ${bytes})
        if(byte STREQUAL "0a")
            math(EXPR lf "${lf} + 1")
            if(previous STREQUAL "0d")
                math(EXPR crlf "${crlf} + 1")
            endif()
        elseif(byte STREQUAL "0d" AND previous STREQUAL "0d")
            message(FATAL_ERROR "${file}: a doubled CR")
        endif()
        set(previous "${byte}")
    endforeach()
    if(lf EQUAL 0 OR NOT lf EQUAL crlf)
        message(FATAL_ERROR "${file}: ${lf} line ends, ${crlf} of them CR LF")
    endif()
endfunction()

function(expect_only_file folder name)
    file(GLOB entries RELATIVE "${folder}" "${folder}/*" "${folder}/.*")
    expect_equal("${entries}" "${name}" "files in ${folder}")
endfunction()

# Macros: the names go in and come out as they were typed; each add saves over the file.
run(0 macros add 宏文件/宏.dat 连发)
expect_equal("${out}" "0 连发\n" "macros add")
run(0 macros add 宏文件/宏.dat 三连发)
expect_equal("${out}" "1 三连发\n" "second macros add")
run(0 macros rename 宏文件/宏.dat 连发 单发)
expect_equal("${out}" "0 单发\n" "macros rename")
run(0 macros 宏文件/宏.dat)
if(NOT out MATCHES "^0 单发 mode=[0-9]+ count=[0-9]+ events=0\n" OR
   NOT out MATCHES "\n1 三连发 mode=[0-9]+ count=[0-9]+ events=0\n")
    message(FATAL_ERROR "macros listing: ${out}")
endif()
run(1 macros add 宏文件/宏.dat 三连发)
expect_crlf("${WORK}/宏文件/宏.dat")
expect_only_file("${WORK}/宏文件" "宏.dat")

# Profiles: a store and an exchange file with Chinese names, written twice.
run(0 profile set 配置.ini 1 K3=5 LED_STATUS=2)
run(0 profile set 配置.ini 1 LED_STATUS=3)
run(0 profile 配置.ini 1)
if(NOT out MATCHES "\nK3=5\n" OR NOT out MATCHES "\nLED_STATUS=3\n")
    message(FATAL_ERROR "profile 1 after two saves: ${out}")
endif()
run(0 profile export 配置.ini 1 导出.ini)
run(0 profile set 配置.ini 1 K3=6)
run(0 profile export 配置.ini 1 导出.ini)
run(0 profile import 配置.ini 2 导出.ini)
run(0 profile 配置.ini 2)
if(NOT out MATCHES "\nK3=6\n")
    message(FATAL_ERROR "profile 2 imported from 导出.ini: ${out}")
endif()
expect_crlf("${WORK}/配置.ini")
expect_crlf("${WORK}/导出.ini")
file(GLOB written RELATIVE "${WORK}" "${WORK}/*")
list(SORT written)
expect_equal("${written}" "宏文件;导出.ini;配置.ini" "files in ${WORK}")

# The doctor: no mouse here, and it says so (status 1) in JSON that names every check.
if(DOCTOR_ON_THIS_SYSTEM)
    run(1 doctor --json)
    foreach(id mouse data-folder config macros skin)
        if(NOT out MATCHES "\"id\": \"${id}\"")
            message(FATAL_ERROR "doctor --json names no check ${id}: ${out}")
        endif()
    endforeach()
    if(NOT out MATCHES "\"id\": \"mouse\", \"title\": \"mouse attached\", \"status\": \"fail\"")
        message(FATAL_ERROR "doctor --json found a mouse: ${out}")
    endif()
endif()
