# Runs clang-tidy, with the checks of the committed .clang-tidy files, over
# the program, the unit tests and the fuzz target; any finding fails.
#
#   cmake -DCLANG_TIDY=<exe> -DSOURCE_DIR=<dir> -DBUILD_DIR=<dir> [-DUNIT_TESTS=ON] -P RunClangTidy.cmake
#
# The program's and the tests' flags come from BUILD_DIR's compilation
# database; the fuzz target is not in it and gets the flags it needs here.

function(tidy)
    execute_process(COMMAND "${CLANG_TIDY}" --quiet ${ARGN} RESULT_VARIABLE status)
    if(NOT status STREQUAL "0")
        message(FATAL_ERROR "clang-tidy reported findings (status ${status})")
    endif()
endfunction()

if(NOT EXISTS "${BUILD_DIR}/compile_commands.json")
    message(FATAL_ERROR "no compile_commands.json in ${BUILD_DIR}: use a Makefile or Ninja generator")
endif()
file(GLOB_RECURSE program_sources "${SOURCE_DIR}/src/*.cpp")
set(unit_tests "")
if(UNIT_TESTS)  # built only where GoogleTest is installed
    set(unit_tests "${SOURCE_DIR}/tests/graph_test.cpp" "${SOURCE_DIR}/tests/memory_test.cpp")
endif()
tidy(-p "${BUILD_DIR}" ${program_sources} ${unit_tests})
tidy("${SOURCE_DIR}/fuzz/dialogue_fuzzer.cpp" -- -std=c++17 "-I${SOURCE_DIR}/src")
