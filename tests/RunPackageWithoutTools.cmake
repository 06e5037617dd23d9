# Runs the package test (RunPackage.cmake) with a PATH that lacks one of its
# tools at a time, dpkg-shlibdeps and then lintian: each run must report
# itself skipped and name the tool, never pass and never fail for it. Skips
# itself (the same way, with "package test skipped: ...") where dpkg-deb or
# dpkg-shlibdeps is missing anyway.
#
#   cmake <RunPackage.cmake's -D arguments> -DRUN_PACKAGE=<RunPackage.cmake>
#         -DSHADOW_DIR=<scratch> -P RunPackageWithoutTools.cmake

foreach(tool dpkg-deb dpkg-shlibdeps)
    find_program(found ${tool} NO_CACHE)
    if(NOT found)
        message("package test skipped: ${tool} not found, so it cannot get as far as the tools it lacks")
        return()
    endif()
endforeach()

# A directory of links to every program on PATH but <tool>.
function(path_without tool dir)
    file(REMOVE_RECURSE "${dir}")
    execute_process(COMMAND sh -c [[
        mkdir -p "$1" && IFS=: && for d in $PATH; do
            for f in "$d"/*; do
                n=${f##*/}
                [ "$n" = "$2" ] || [ -e "$1/$n" ] || ln -s "$f" "$1/$n"
            done
        done]] sh "${dir}" "${tool}" RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "could not make ${dir} (${status})")
    endif()
endfunction()

foreach(tool dpkg-shlibdeps lintian)
    path_without(${tool} "${SHADOW_DIR}/${tool}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${SHADOW_DIR}/${tool}"
            ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DBUILD_DIR=${BUILD_DIR} -DBUILD_PREFIX=${BUILD_PREFIX}
            -DWORK_DIR=${WORK_DIR} -DCASE=${CASE} -DVIEWER_URL=${VIEWER_URL} -DRUN_TRANSCRIPT=${RUN_TRANSCRIPT}
            -P ${RUN_PACKAGE}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status STREQUAL "0" OR NOT out MATCHES "package test skipped: ${tool} not found")
        message(FATAL_ERROR "without ${tool}, the package test must skip and name it; status ${status}:\n${out}")
    endif()
    string(REGEX MATCH "skipped: [^\n]*" line "${out}")
    message("without ${tool}, as expected: ${line}")
endforeach()
