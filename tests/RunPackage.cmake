# Installs the build to a prefix of its own and checks that the manual page
# names the viewer page there. Then makes the Debian package the way it is
# made for release, from a RelWithDebInfo build configured for /usr, made in
# WORK_DIR with the default compiler (packaging a build configured for
# another prefix must fail); checks what the package holds, runs lintian on
# it and the packaged program on one transcript case. (clang fortifies none
# of the program's calls, which lintian reports; Debian builds with gcc.)
#
#   cmake -DSOURCE_DIR=<source> -DBUILD_DIR=<build> -DBUILD_PREFIX=<its CMAKE_INSTALL_PREFIX>
#         -DWORK_DIR=<scratch> -DCASE=<dir>/<name> -DVIEWER_URL=<url>
#         -DRUN_TRANSCRIPT=<RunTranscript.cmake> -P RunPackage.cmake
#
# Where dpkg-deb or dpkg-shlibdeps is not installed, it stops at once with
# the line "package test skipped: <tool> not found ...", which the test
# reads as skipped (SKIP_REGULAR_EXPRESSION; cmake -P has no exit status of
# its own to give); where lintian is not, it says so after all the other
# checks.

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

# skip_without(<tool> <Debian package> <what it is needed for>): a macro,
# so that its return() ends the script; the tool's path is left in found_<tool>.
macro(skip_without tool package why)
    find_program(found_${tool} ${tool} NO_CACHE)
    if(NOT found_${tool})
        message("package test skipped: ${tool} not found (package ${package}), ${why}")
        return()
    endif()
endmacro()
skip_without(dpkg-deb dpkg "which makes the package")
skip_without(dpkg-shlibdeps dpkg-dev "which computes the package's Depends")

if(NOT BUILD_PREFIX STREQUAL "/usr")
    execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake"
            -B "${WORK_DIR}/refused"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(status STREQUAL "0" OR NOT out MATCHES "configured with -DCMAKE_INSTALL_PREFIX=/usr")
        message(FATAL_ERROR "packaging a build configured for ${BUILD_PREFIX} must fail, "
            "naming the prefix to configure:\n${out}")
    endif()
endif()

set(deb_build "${WORK_DIR}/build")
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${deb_build}" -DCMAKE_INSTALL_PREFIX=/usr
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
    -DGRAPH_VIEWER_URL=${VIEWER_URL})
run(${CMAKE_COMMAND} --build "${deb_build}")

run(${CMAKE_CPACK_COMMAND} -G DEB --config "${deb_build}/CPackConfig.cmake" -B "${WORK_DIR}")
file(GLOB debs "${WORK_DIR}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${debs}")
endif()

run(${found_dpkg-deb} --contents ${debs})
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
run(${found_dpkg-deb} --field ${debs} Package Depends)
message("${out}")
if(NOT out MATCHES "Depends: .*libc6 \\(>= [0-9.]+\\)")
    message(FATAL_ERROR "Depends is not computed from the program's libraries")
endif()

run(${found_dpkg-deb} -x ${debs} "${WORK_DIR}/root")
set(program "${WORK_DIR}/root/usr/bin/edge-weighted-graph")
expect_man_page("${WORK_DIR}/root/usr" "/usr")
run(${program} --help)
string(FIND "${out}" "/usr/share/edge-weighted-graph/index.html" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the packaged program's --help does not name the packaged viewer page:\n${out}")
endif()
run(${CMAKE_COMMAND} -DPROGRAM=${program} -DCASE=${CASE} -DVIEWER_URL=${VIEWER_URL} -P ${RUN_TRANSCRIPT})

skip_without(lintian lintian "which checks the package (every other check passed)")
# Any error or warning fails, and so does any of lintian's hardening tags,
# which it reports as information only; the package's own overrides apply.
# Lintian's note that it runs as root (as in CI) is not a finding.
execute_process(COMMAND ${found_lintian} --fail-on error,warning --display-info ${debs}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REPLACE "running with root privileges is not recommended!\n" "" out "${out}")
message("lintian:\n${out}")
if(NOT status STREQUAL "0" OR out MATCHES "(^|\n)I: [^\n]* hardening-")
    message(FATAL_ERROR "lintian finds fault (${status}) with ${debs}")
endif()
