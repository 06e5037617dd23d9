# Builds the program as a clang++ Release build in a build directory of its
# own and runs every transcript case on it. Optimisation may do what the
# language allows and gcc does not (remove an allocation whose result is
# unused, for one); the transcripts hold the output to the same bytes.
#
#   cmake -DSOURCE_DIR=<dir> -DBUILD_DIR=<dir> -DCLANGXX=<clang++> -DCASES=<file>
#         -DTRANSCRIPTS=<dir> -DVIEWER_URL=<url> -DRUN_TRANSCRIPT=<RunTranscript.cmake>
#         -P RunClangTranscripts.cmake
#
# CASES lists one case a line: its name, and the memory limit in KiB it
# runs under, if any.

unset(ENV{EWG_EXTENDED_CHECKS})  # a build of the program alone
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -DCMAKE_CXX_COMPILER=${CLANGXX}
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DGRAPH_VIEWER_URL=${VIEWER_URL}
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" --target edge-weighted-graph
    COMMAND_ERROR_IS_FATAL ANY)

file(STRINGS "${CASES}" cases)
set(failed "")
foreach(line IN LISTS cases)
    string(REGEX MATCH "^([^ ]+) *([0-9]*)$" _ "${line}")
    set(name "${CMAKE_MATCH_1}")
    set(limit "")
    if(CMAKE_MATCH_2)
        set(limit -DMEMORY_LIMIT_KB=${CMAKE_MATCH_2})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${BUILD_DIR}/edge-weighted-graph
            -DCASE=${TRANSCRIPTS}/${name} -DVIEWER_URL=${VIEWER_URL} ${limit} -P ${RUN_TRANSCRIPT}
        RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        list(APPEND failed ${name})
    endif()
endforeach()
list(LENGTH cases total)
if(failed)
    message(FATAL_ERROR "clang++ Release build: transcripts failed: ${failed}")
endif()
message("clang++ Release build: all ${total} transcripts pass")
