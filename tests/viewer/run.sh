#!/bin/sh
# Runs the viewer's browser tests (every tests/viewer/*.test.mjs) in headless
# Chromium, one file after another.
# Exit codes: 0 pass, 1 fail, 77 skipped (no node, no chromium, or
# playwright-core could not be installed; in CI, CI=true, a failed install
# fails instead). Set CHROMIUM to pick the browser; EWG_PROGRAM and the other
# EWG_ variables ctest sets are passed on to the tests.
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
        if [ "$CI" = true ]; then
            echo "FAIL: 'npm ci --prefix $here' failed (CI=true, so this is not skipped)" >&2
            exit 1
        fi
        echo "SKIP: 'npm ci --prefix $here' failed, so playwright-core is missing" >&2
        exit 77
    fi
fi
cd "$here" || exit 1
node --input-type=module -e "
  const env = await (await import('./browser.mjs')).prerequisites();
  if (env.skip) { console.log('SKIP: ' + env.skip); process.exit(77); }" || exit $?
# Each file may skip itself (exit 77, e.g. without EWG_PROGRAM); the run
# fails if any file fails, and is skipped only if every file skipped.
failed=0 passed=0
for file in ./*.test.mjs; do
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
