#!/bin/sh
# Checks that a committed build output is what its sources make today:
#   bundle-current.sh page      viewer/index.html is what viewer/build.mjs
#                               makes from viewer/src (and the committed program)
#   bundle-current.sh program   viewer/program/edge-weighted-graph.wasm is what
#                               the wasm preset builds from src/
# Exit codes: 0 current, 1 stale (rebuild with "cmake --preset wasm &&
# cmake --build --preset wasm --target viewer-program", then
# "npm ci --prefix viewer && node viewer/build.mjs"), 77 skipped, saying why
# (page: no node, or the build tools could not be installed, and in CI,
# CI=true, a failed install fails instead; program: the wasm toolchain is
# missing). With EWG_REQUIRE_WASM_TOOLCHAIN set (CI), a missing wasm
# toolchain fails.
viewer=$(cd "$(dirname "$0")/../../viewer" && pwd)
source_dir=$(dirname "$viewer")

# Prints why the wasm program cannot be built here, or nothing when it can.
wasm_toolchain_missing() {
    for tool in cmake clang++ wasm-ld wasm-opt; do
        command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed"; return; }
    done
    for file in /usr/lib/wasm32-wasi/libc.a /usr/lib/wasm32-wasi/libc++.a /usr/lib/wasm32-wasi/libc++abi.a; do
        [ -f "$file" ] || { echo "$file is missing (wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32)"; return; }
    done
    ls /usr/lib/llvm-*/lib/clang/*/lib/wasi/libclang_rt.builtins-wasm32.a >/dev/null 2>&1 ||
        echo "libclang_rt.builtins-wasm32.a is missing (libclang-rt-14-dev-wasm32)"
}

# Builds the wasm program with the preset in a directory of its own and
# compares it with the committed one; returns 0 same, 1 different or failed, 77 not built.
check_wasm() {
    missing=$(wasm_toolchain_missing)
    if [ -n "$missing" ]; then
        if [ -n "${EWG_REQUIRE_WASM_TOOLCHAIN:-}" ]; then
            echo "the wasm program cannot be rebuilt to compare: $missing" >&2
            return 1
        fi
        echo "SKIP: the program is not rebuilt to compare, as $missing"
        return 77
    fi
    wasm_build=$(mktemp -d "${TMPDIR:-/tmp}/viewer-wasm.XXXXXX") || return 1
    # Flags from the environment (CI sets CXXFLAGS) stay out: the preset alone decides.
    if ! { env -u CXXFLAGS -u LDFLAGS cmake --preset wasm -S "$source_dir" -B "$wasm_build" >/dev/null &&
           cmake --build "$wasm_build" >/dev/null; } >&2; then
        echo "the wasm preset failed to build the program" >&2
        rm -rf "$wasm_build"
        return 1
    fi
    if cmp -s "$wasm_build/edge-weighted-graph.wasm" "$viewer/program/edge-weighted-graph.wasm"; then
        echo "viewer/program/edge-weighted-graph.wasm is current"
        rm -rf "$wasm_build"
        return 0
    fi
    rm -rf "$wasm_build"
    echo "viewer/program/edge-weighted-graph.wasm differs from what the wasm preset builds from src/:" >&2
    echo "rebuild it: cmake --preset wasm && cmake --build --preset wasm --target viewer-program &&" \
        "node viewer/build.mjs" >&2
    return 1
}

check_page() {
    if ! command -v node >/dev/null 2>&1; then
        echo "SKIP: node is not installed"
        return 77
    fi
    if [ ! -d "$viewer/node_modules/esbuild" ] || [ ! -d "$viewer/node_modules/d3-force" ]; then
        sh "$source_dir/tests/viewer/install-modules.sh" || return $?
    fi
    out=$(mktemp "${TMPDIR:-/tmp}/viewer-index.XXXXXX.html") || return 1
    node "$viewer/build.mjs" "$out" || { rm -f "$out"; return 1; }
    if cmp -s "$out" "$viewer/index.html"; then
        echo "viewer/index.html is current"
        rm -f "$out"
        return 0
    fi
    echo "viewer/index.html differs from what viewer/build.mjs makes from the sources:" >&2
    diff "$viewer/index.html" "$out" | cut -c1-200 | head -20 >&2
    echo "rebuild it: npm ci --prefix viewer && node viewer/build.mjs" >&2
    rm -f "$out"
    return 1
}

case $1 in
    page) check_page ;;
    program) check_wasm ;;
    *) echo "usage: bundle-current.sh page|program" >&2; exit 2 ;;
esac
