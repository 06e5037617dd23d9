# Configures, builds and tests the whole project with the sanitize preset
# (clang, AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the
# first report) in a build directory of its own.
#
#   cmake -DSOURCE_DIR=<dir> -DBUILD_DIR=<dir> -P RunSanitizedSuite.cmake
#
# The sub-build runs the normal suite only: its extended checks are off, so
# it does not start another sanitized build or a fuzz run.

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "sanitized suite: ${step} failed (${status})")
    endif()
endfunction()

run(configure ${CMAKE_COMMAND} --preset sanitize -S "${SOURCE_DIR}" -B "${BUILD_DIR}"
    -DEWG_EXTENDED_CHECKS=OFF)
run(build ${CMAKE_COMMAND} --build "${BUILD_DIR}" -j 2)
set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=1")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1")
run(tests ${CMAKE_CTEST_COMMAND} --test-dir "${BUILD_DIR}" --output-on-failure)
