#!/bin/sh
# Runs browser test files (tests/viewer/NAME.test.mjs) in headless Chromium:
#   tests/viewer/run.sh [FILE...]     (no FILE: every *.test.mjs, one after another)
# ctest runs each file as a test of its own (viewer.browser.NAME), after
# viewer.modules has installed playwright-core.
# Exit codes: 0 pass, 1 fail, 77 skipped (no node, no chromium, or no
# playwright-core and it cannot be installed here), saying why on the first
# line. Set CHROMIUM to pick the browser; EWG_PROGRAM and the other EWG_
# variables ctest sets are passed on to the tests.
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v node >/dev/null 2>&1; then
    echo "SKIP: node is not installed"
    exit 77
fi
if [ ! -d "$here/node_modules/playwright-core" ]; then
    sh "$here/install-modules.sh" || exit $?
fi
[ $# -gt 0 ] || set -- "$here"/*.test.mjs
# Each file may skip itself (exit 77, e.g. without EWG_PROGRAM); the run
# fails if any file fails, and is skipped only if every file skipped.
failed=0 passed=0
for file in "$@"; do
    node "$file"
    case $? in
        0) passed=$((passed + 1)) ;;
        77) echo "SKIP: $file" ;;
        *) failed=$((failed + 1)) ;;
    esac
done
[ "$failed" -eq 0 ] || exit 1
[ "$passed" -gt 0 ] || exit 77
exit 0
