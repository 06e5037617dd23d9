# Installs the project to a prefix of its own and checks that the manual page
# names the viewer page there; then builds the Debian package, checks what it
# holds, runs lintian on it and the packaged program on one transcript case.
#
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DCASE=<dir>/<name>
#         -DVIEWER_URL=<url> -DRUN_TRANSCRIPT=<RunTranscript.cmake> -P RunPackage.cmake
#
# Exits with 77 (skipped) where dpkg-deb is not installed, and after all the
# other checks where lintian is not.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

# expect_man_page(<installed root> <prefix the page must name>)
function(expect_man_page root prefix)
    set(page "${root}/share/man/man1/edge-weighted-graph.1.gz")
    run(gzip -dc "${page}")
    set(viewer "${prefix}/share/edge-weighted-graph/index.html")
    string(FIND "${out}" "${viewer}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${page} does not name ${viewer}:\n${out}")
    endif()
    if(out MATCHES "@[A-Z_]+@")
        message(FATAL_ERROR "${page} has a placeholder left: ${CMAKE_MATCH_0}")
    endif()
endfunction()

set(prefix "${WORK_DIR}/prefix")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
expect_man_page("${prefix}" "${prefix}")

find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
    message("dpkg-deb not found: package test skipped")
    cmake_language(EXIT 77)
endif()

run(${CMAKE_CPACK_COMMAND} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}")
file(GLOB debs "${WORK_DIR}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${debs}")
endif()

run(${DPKG_DEB} --contents ${debs})
foreach(path ./usr/bin/edge-weighted-graph
             ./usr/share/edge-weighted-graph/index.html
             ./usr/share/man/man1/edge-weighted-graph.1.gz
             ./usr/share/doc/edge-weighted-graph/copyright
             ./usr/share/doc/edge-weighted-graph/changelog.gz
             ./usr/share/lintian/overrides/edge-weighted-graph)
    string(FIND "${out}" " ${path}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${path}; it holds:\n${out}")
    endif()
endforeach()

# Depends is computed by dpkg-shlibdeps, which writes versioned dependencies.
run(${DPKG_DEB} --field ${debs} Package Depends)
message("${out}")
if(NOT out MATCHES "Depends: .*libc6 \\(>= [0-9.]+\\)")
    message(FATAL_ERROR "Depends is not computed from the program's libraries")
endif()

run(${DPKG_DEB} -x ${debs} "${WORK_DIR}/root")
expect_man_page("${WORK_DIR}/root/usr" "/usr")
run(${CMAKE_COMMAND} -DPROGRAM=${WORK_DIR}/root/usr/bin/edge-weighted-graph -DCASE=${CASE}
    -DVIEWER_URL=${VIEWER_URL} -P ${RUN_TRANSCRIPT})

find_program(LINTIAN lintian)
if(NOT LINTIAN)
    message("lintian not found: the package's lintian check skipped")
    cmake_language(EXIT 77)
endif()
# Any error or warning fails; the package's own overrides apply. Lintian's
# note that it runs as root (as in CI) is not a finding.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --info ${debs}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REPLACE "running with root privileges is not recommended!\n" "" out "${out}")
message("lintian:\n${out}")
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "lintian failed (${status}) on ${debs}")
endif()
