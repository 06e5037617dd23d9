#!/bin/sh
# Installs the npm packages the checks need when they are missing: the
# viewer's own (viewer/node_modules: esbuild and d3's modules, for the
# page's bundle and the model's layout tests) and the browser tests'
# (tests/viewer/node_modules: playwright-core).
# Exit codes: 0 installed, 77 skipped (no npm, or npm ci failed; in CI,
# CI=true, a failed install fails instead), saying why.
tests=$(cd "$(dirname "$0")" && pwd)
viewer=$(cd "$tests/../../viewer" && pwd)
status=0
for dir in "$viewer" "$tests"; do
    case $dir in
        "$viewer") [ -d "$dir/node_modules/d3-force" ] && [ -d "$dir/node_modules/esbuild" ] && continue ;;
        *) [ -d "$dir/node_modules/playwright-core" ] && continue ;;
    esac
    if ! command -v npm >/dev/null 2>&1; then
        echo "SKIP: npm is not installed, so the packages of $dir cannot be installed"
        [ "${CI:-}" = true ] && exit 1
        exit 77
    fi
    if ! npm ci --prefix "$dir" --no-audit --no-fund >&2; then
        if [ "${CI:-}" = true ]; then
            echo "FAIL: 'npm ci --prefix $dir' failed (CI=true, so this is not skipped)"
            exit 1
        fi
        echo "SKIP: 'npm ci --prefix $dir' failed"
        status=77
    fi
done
exit $status
