# How the program is linked and finished when it is built to WebAssembly
# (the wasm preset, with cmake/wasm32-wasi.cmake). Included from the root
# CMakeLists.txt after the program's target is defined.
#
# The module is a WASI command: _start runs main and ends in proc_exit. Its
# host is viewer/src/model/wasi-host.js, which relies on two things set here:
#   - memory below 64 KiB holds none of the program's data (--global-base),
#     so the host keeps asyncify's saved call stack there;
#   - the read of standard input may pause (asyncify, below).
# The build is reproducible: no debug information, no absolute paths
# (-ffile-prefix-map, in the toolchain file), and wasm-opt is deterministic.

find_program(WASM_OPT_PROGRAM wasm-opt REQUIRED)

set_target_properties(edge-weighted-graph PROPERTIES SUFFIX ".wasm")
# A throwing new that finds no memory ends the run, rather than returning null.
target_sources(edge-weighted-graph PRIVATE wasm/operator_new.cpp)

target_link_options(edge-weighted-graph PRIVATE
    # A count whose heads cannot be allocated under this cap is refused, as it
    # is natively under a limit on the address space.
    LINKER:--max-memory=1073741824
    LINKER:--global-base=65536
    # No debug information (and wasm-opt below keeps no function names).
    LINKER:--strip-debug)

# The program waits for each line typed. The page's console must keep it
# alive between lines (re-running the whole session at every line costs
# hundreds of milliseconds at 1,000 edges), so the blocking fd_read must be
# able to pause the program and resume it later; so must fd_write, so that
# a record that prints tens of megabytes (a graph of millions of vertices)
# can be printed a slice at a time between the page's frames. Asyncify does this with a
# rewrite of the module that works in every browser and in node alike, with
# one code path that the node tests exercise exactly as the page runs it.
# JavaScript Promise Integration would need no rewrite, but it is not in
# node 20 and not in every browser, so a fallback would still be needed, and
# the two paths could differ. Only the functions that can reach fd_read or
# fd_write (directly, or through a virtual call, as the stream's reads do)
# are instrumented, which keeps the cost in size and speed small. The producers
# section (the compiler's version) goes, so it alone cannot change the bytes.
add_custom_command(TARGET edge-weighted-graph POST_BUILD
    COMMAND ${WASM_OPT_PROGRAM} -O2 --asyncify
        --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read,wasi_snapshot_preview1.fd_write --strip-producers
        $<TARGET_FILE:edge-weighted-graph> -o $<TARGET_FILE:edge-weighted-graph>
    COMMENT "Making fd_read and fd_write able to pause the program (wasm-opt --asyncify)"
    VERBATIM)

# The page embeds the committed viewer/program/edge-weighted-graph.wasm, so
# that bundling it needs no wasm toolchain. After a change to the program:
#   cmake --build --preset wasm --target viewer-program && node viewer/build.mjs
# (viewer.bundle-current fails until both are done).
# (A plain copy would keep the linker's executable bit, which a module has no use for.)
add_custom_target(viewer-program
    COMMAND ${CMAKE_COMMAND} -DFROM=$<TARGET_FILE:edge-weighted-graph> -DTO=${PROJECT_SOURCE_DIR}/viewer/program
        -P ${PROJECT_SOURCE_DIR}/cmake/CopyViewerProgram.cmake
    DEPENDS edge-weighted-graph
    COMMENT "Copying the program to viewer/program/edge-weighted-graph.wasm"
    VERBATIM)
