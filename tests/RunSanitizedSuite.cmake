# Configures, builds and tests the whole project with the sanitize preset
# (clang, AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the
# first report) in a build directory of its own.
#
#   cmake -DSOURCE_DIR=<dir> -DBUILD_DIR=<dir> -P RunSanitizedSuite.cmake
#
# The sub-build runs only the tests whose outcome sanitizers can change, the
# ones that run the program's code: static analysis, the viewer page, the
# configure checks and the package are the same with or without them, and
# the main suite runs them already. Its extended checks are off, so it does
# not start another sanitized build or a fuzz run.

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "sanitized suite: ${step} failed (${status})")
    endif()
endfunction()

unset(ENV{EWG_EXTENDED_CHECKS})  # it would win over the -D below
run(configure ${CMAKE_COMMAND} --preset sanitize -S "${SOURCE_DIR}" -B "${BUILD_DIR}"
    -DEWG_EXTENDED_CHECKS=OFF)
include(ProcessorCount)
ProcessorCount(cores)
if(cores EQUAL 0)
    set(cores 2)
endif()
run(build ${CMAKE_COMMAND} --build "${BUILD_DIR}" -j ${cores})
set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=1")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1")
run(tests ${CMAKE_CTEST_COMMAND} --test-dir "${BUILD_DIR}" --output-on-failure --parallel ${cores}
    --exclude-regex "^(lint|viewer|configure|package)\\.")
