# Runs the program on one transcript case and compares its output byte for
# byte with the expected transcript.
#
#   cmake -DPROGRAM=<exe> -DCASE=<dir>/<name> -DVIEWER_URL=<url>
#         [-DMEMORY_LIMIT_KB=<n> | -DVALGRIND=<valgrind>] -P RunTranscript.cmake
#
# <name>.in is fed to standard input; <name>.out is the exact expected
# standard output. Standard error must stay empty and the exit status 0.
# Two things vary between builds and runs, and are evened out first:
#   - the viewer address: expected transcripts use the default one;
#   - the record address in a duplicate message, which is masked (after
#     checking that the message names the same address twice).
# With MEMORY_LIMIT_KB, a run that the loader could not start under the limit
# fails as not checked, saying so, rather than with a diff.
# With VALGRIND the program runs under memcheck; its report goes to a log
# file, not compared, and the case fails on any error or any block that is
# still allocated at exit.

set(default_url "https://plotvex.example/index.html")

set(command "${PROGRAM}")
if(DEFINED MEMORY_LIMIT_KB)  # run under a limit on the address space
    set(command sh -c "ulimit -v ${MEMORY_LIMIT_KB} && exec \"$0\"" "${PROGRAM}")
endif()
get_filename_component(name "${CASE}" NAME)
set(memcheck_status 99)
if(DEFINED VALGRIND)
    set(log "${CMAKE_CURRENT_BINARY_DIR}/memcheck/${name}.log")
    file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/memcheck")
    file(REMOVE "${log}")
    set(command "${VALGRIND}" --error-exitcode=${memcheck_status} --leak-check=full
        --show-leak-kinds=all --errors-for-leak-kinds=all "--log-file=${log}" "${PROGRAM}")
endif()

execute_process(
    COMMAND ${command}
    INPUT_FILE "${CASE}.in"
    OUTPUT_VARIABLE actual
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 60)
file(READ "${CASE}.out" expected)

set(failures "")
# Under a limit, status 127 with nothing on standard output is the loader
# that could not start the program (the program never exits with 127);
# what the loader says differs from system to system. The transcript was
# then not checked at all, which is neither a pass nor a fault of the program.
if(DEFINED MEMORY_LIMIT_KB AND status STREQUAL "127" AND actual STREQUAL "")
    message("${errors}")
    message(FATAL_ERROR "transcript ${CASE}: the program did not start under a limit of ${MEMORY_LIMIT_KB} KiB "
        "on its address space (status 127, nothing on standard output; the loader's words are above), "
        "so the transcript was not checked: the limit is too low for this system")
endif()
if(NOT status STREQUAL "0")
    string(APPEND failures "exit status: ${status}\n")
endif()
if(DEFINED VALGRIND)
    set(report "")
    if(EXISTS "${log}")
        file(READ "${log}" report)
    endif()
    if(status STREQUAL "${memcheck_status}" OR NOT report MATCHES "All heap blocks were freed")
        string(APPEND failures "memcheck found errors or blocks not freed (${log}):\n${report}\n")
    endif()
endif()
if(NOT errors STREQUAL "")
    string(APPEND failures "standard error was not empty:\n${errors}\n")
endif()

set(dup_re "Edge (0x[0-9a-f]+) already exists for (-?[0-9]+)\\. Ignorning add for edge (0x[0-9a-f]+)")
string(REGEX MATCHALL "${dup_re}" dup_lines "${actual}")
foreach(line IN LISTS dup_lines)
    string(REGEX MATCH "${dup_re}" _ "${line}")
    if(NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_3)
        string(APPEND failures "duplicate message names two addresses: ${line}\n")
    endif()
endforeach()

function(normalize var)
    string(REGEX REPLACE "${dup_re}" "Edge 0x<address> already exists for \\2. Ignorning add for edge 0x<address>"
        text "${${var}}")
    set(${var} "${text}" PARENT_SCOPE)
endfunction()
if(NOT VIEWER_URL STREQUAL default_url)
    string(REPLACE "${VIEWER_URL}?" "${default_url}?" actual "${actual}")
endif()
normalize(actual)
normalize(expected)

if(NOT actual STREQUAL expected)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/transcript-diffs")
    file(MAKE_DIRECTORY "${dir}")
    file(WRITE "${dir}/${name}.expected" "${expected}")
    file(WRITE "${dir}/${name}.actual" "${actual}")
    execute_process(COMMAND diff -u "${dir}/${name}.expected" "${dir}/${name}.actual"
        OUTPUT_VARIABLE diff)
    string(APPEND failures "output differs from ${name}.out\n"
        "---- expected ----\n${expected}\n---- actual ----\n${actual}\n---- diff ----\n${diff}")
endif()

if(failures)
    message("${failures}")  # as it stands, not reflowed
    message(FATAL_ERROR "transcript ${CASE} failed")
endif()
