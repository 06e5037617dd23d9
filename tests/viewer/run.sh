#!/bin/sh
# Runs the viewer's browser tests in headless Chromium.
# Exit codes: 0 pass, 1 fail, 77 skipped (no node, no chromium, or
# playwright-core could not be installed). Set CHROMIUM to pick the browser.
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v node >/dev/null 2>&1; then
    echo "SKIP: node is not installed" >&2
    exit 77
fi
if [ ! -d "$here/node_modules/playwright-core" ]; then
    if ! command -v npm >/dev/null 2>&1; then
        echo "SKIP: npm is not installed, so playwright-core cannot be installed" >&2
        exit 77
    fi
    if ! npm ci --prefix "$here" --no-audit --no-fund >&2; then
        echo "SKIP: 'npm ci --prefix $here' failed, so playwright-core is missing" >&2
        exit 77
    fi
fi
exec node "$here/viewer.test.mjs"
