#!/bin/sh
# Installs the viewer's own npm packages (viewer/node_modules: esbuild and
# d3's modules) when they are missing, for the checks that need them: the
# page's bundle, and the model's layout tests.
# Exit codes: 0 installed, 77 skipped (no npm, or npm ci failed; in CI,
# CI=true, a failed install fails instead).
viewer=$(cd "$(dirname "$0")/../../viewer" && pwd)
[ -d "$viewer/node_modules/d3-force" ] && [ -d "$viewer/node_modules/esbuild" ] && exit 0
if ! command -v npm >/dev/null 2>&1; then
    echo "SKIP: npm is not installed, so the viewer's packages cannot be installed"
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi
if ! npm ci --prefix "$viewer" --no-audit --no-fund; then
    if [ "${CI:-}" = true ]; then
        echo "FAIL: 'npm ci --prefix $viewer' failed (CI=true, so this is not skipped)"
        exit 1
    fi
    echo "SKIP: 'npm ci --prefix $viewer' failed"
    exit 77
fi
