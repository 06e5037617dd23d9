#!/bin/sh
# Checks that the committed viewer/index.html is what viewer/build.mjs makes
# from the sources today. Exit codes: 0 current, 1 stale (rebuild with
# "npm ci --prefix viewer && node viewer/build.mjs"), 77 skipped (no node or
# npm, or the build tools could not be installed; in CI, CI=true, a failed
# install fails instead).
viewer=$(cd "$(dirname "$0")/../../viewer" && pwd)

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
if cmp -s "$out" "$viewer/index.html"; then
    echo "viewer/index.html is current"
    exit 0
fi
echo "viewer/index.html differs from what viewer/build.mjs makes from the sources:" >&2
diff "$viewer/index.html" "$out" | head -20 >&2
echo "rebuild it: npm ci --prefix viewer && node viewer/build.mjs" >&2
exit 1
