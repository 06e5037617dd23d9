# Builds the Debian package, checks what it installs, and runs the packaged
# program on one transcript case.
#
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DCASE=<dir>/<name>
#         -DVIEWER_URL=<url> -DRUN_TRANSCRIPT=<RunTranscript.cmake> -P RunPackage.cmake
#
# Exits with 77 (skipped) where dpkg-deb is not installed.

find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
    message("dpkg-deb not found: package test skipped")
    cmake_language(EXIT 77)
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_CPACK_COMMAND} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}")
file(GLOB debs "${WORK_DIR}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${debs}")
endif()

run(${DPKG_DEB} --contents ${debs})
foreach(path ./usr/bin/edge-weighted-graph
             ./usr/share/edge-weighted-graph/index.html
             ./usr/share/man/man1/edge-weighted-graph.1)
    string(FIND "${out}" " ${path}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${path}; it holds:\n${out}")
    endif()
endforeach()

run(${DPKG_DEB} --field ${debs} Package Depends)
message("${out}")

run(${DPKG_DEB} -x ${debs} "${WORK_DIR}/root")
run(${CMAKE_COMMAND} -DPROGRAM=${WORK_DIR}/root/usr/bin/edge-weighted-graph -DCASE=${CASE}
    -DVIEWER_URL=${VIEWER_URL} -P ${RUN_TRANSCRIPT})
