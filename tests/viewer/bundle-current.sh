#!/bin/sh
# Checks that the committed viewer/index.html is what viewer/build.mjs makes
# from the sources today, and that the program it embeds, the committed
# viewer/program/edge-weighted-graph.wasm, is what the wasm preset builds
# from src/ today. Exit codes: 0 both current, 1 either stale (rebuild with
# "cmake --preset wasm && cmake --build --preset wasm --target viewer-program",
# then "npm ci --prefix viewer && node viewer/build.mjs"), 77 skipped (no node or
# npm, or the build tools could not be installed, and in CI, CI=true, a
# failed install fails instead; or the page is current but the wasm
# toolchain is missing, so the program was not rebuilt to compare).
# With EWG_REQUIRE_WASM_TOOLCHAIN set (CI), a missing wasm toolchain fails.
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
        echo "SKIP (the embedded program): not rebuilt to compare, as $missing" >&2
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

for tool in node npm; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed" >&2
        exit 77
    fi
done
if [ ! -d "$viewer/node_modules/esbuild" ] || [ ! -d "$viewer/node_modules/d3-force" ]; then
    if ! npm ci --prefix "$viewer" --no-audit --no-fund >&2; then
        if [ "$CI" = true ]; then
            echo "FAIL: 'npm ci --prefix $viewer' failed (CI=true, so this is not skipped)" >&2
            exit 1
        fi
        echo "SKIP: 'npm ci --prefix $viewer' failed, so esbuild and d3 are missing" >&2
        exit 77
    fi
fi
out=$(mktemp "${TMPDIR:-/tmp}/viewer-index.XXXXXX.html") || exit 1
trap 'rm -f "$out"' EXIT
node "$viewer/build.mjs" "$out" || exit 1
page=0
if cmp -s "$out" "$viewer/index.html"; then
    echo "viewer/index.html is current"
else
    echo "viewer/index.html differs from what viewer/build.mjs makes from the sources:" >&2
    diff "$viewer/index.html" "$out" | cut -c1-200 | head -20 >&2
    echo "rebuild it: npm ci --prefix viewer && node viewer/build.mjs" >&2
    page=1
fi
check_wasm
wasm=$?
[ "$page" -eq 0 ] && [ "$wasm" -ne 1 ] || exit 1
exit $wasm
