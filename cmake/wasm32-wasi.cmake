# Toolchain for the program built to WebAssembly (wasm32-wasi), with Debian's
# clang 14, wasm-ld, wasi-libc and the wasm32 libc++:
#   cmake --preset wasm && cmake --build --preset wasm
# gives build/wasm/edge-weighted-graph.wasm, which the viewer page embeds.
#
# CMake 3.25 knows no WASI platform, so this is a "Generic" system with the
# wasm32 processor; the root CMakeLists.txt tests EWG_WASM.

set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(EWG_WASM ON)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# wasi-libc and libc++ for wasm32 are installed under /usr/{include,lib}/wasm32-wasi.
set(CMAKE_SYSROOT /usr)

# The wasm32 libc++abi has no exception support. Paths in assertions and
# __FILE__ are written relative to the source tree, so the module's bytes do
# not depend on where the tree is.
get_filename_component(EWG_WASM_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -ffile-prefix-map=${EWG_WASM_SOURCE_DIR}/=")

# Only the sysroot's own headers and libraries, never the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
