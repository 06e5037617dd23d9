#!/bin/sh
# Hides each tool that some check needs, in turn, and configures the project
# without it: configuring must succeed and print the line that says which
# check is skipped and why ("-- NAME skipped: ... TOOL ..."). A tool is hidden
# by binding /dev/null over every copy of it on PATH, in a mount namespace of
# this script's own, so nothing else running sees a change.
#
#   skips_without_tools.sh SOURCE_DIR WORK_DIR CMAKE
#
# Exit codes: 0 every tool's line seen, 1 one missing, 77 skipped (mount
# namespaces not allowed here), saying why.
set -u
source_dir=$1 work=$2 cmake=$3

# tool: the line configuring must print without it (an extended regular expression).
cases='chromium|viewer\.browser\.[a-z-]+ skipped: chromium not found
node|viewer\.model\.[a-z-]+ skipped: node not found
npm|viewer\.modules skipped: npm not found
wasm-opt|viewer\.program-current skipped: wasm-opt not found
strace|failure\.output_fails_at_every_offset skipped: strace not found
valgrind|memcheck\.[a-z-]+ skipped: valgrind not found
clang++|sanitize\.suite skipped: clang\+\+ not found
clang-tidy|lint\.clang-tidy skipped: clang-tidy not found
cppcheck|lint\.cppcheck skipped: cppcheck not found
dpkg-shlibdeps|package\.deb skipped: dpkg-shlibdeps not found
lintian|package\.deb skipped: lintian not found
dot|viewer\.model\.interchange.s and viewer\.browser\.interchange.s Graphviz checks skipped: dot not found'

if [ "$(id -u)" -eq 0 ]; then userns=""; else userns="-r"; fi
if ! unshare $userns -m sh -c 'mount --bind /dev/null /dev/null' 2>/dev/null; then
    echo "SKIP: this user may not make a mount namespace (unshare $userns -m), so no tool can be hidden"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work"
# Every copy of a tool on PATH, and what each link of it points at.
copies() {
    IFS=:
    for dir in $PATH; do
        [ -n "$dir" ] && [ -e "$dir/$1" ] && { echo "$dir/$1"; readlink -f "$dir/$1"; }
    done | sort -u
}
failed=0
printf '%s\n' "$cases" > "$work/cases"
while IFS='|' read -r tool want; do
    hide=$(copies "$tool" | tr '\n' ' ')
    # Run with the extended checks on (the clang checks are among them) and
    # without CI's demand for the WebAssembly toolchain.
    # shellcheck disable=SC2016
    env -u EWG_REQUIRE_WASM_TOOLCHAIN EWG_EXTENDED_CHECKS=ON unshare $userns -m sh -c '
        for f in $1; do mount --bind /dev/null "$f" || exit 3; done
        "$2" -S "$3" -B "$4" -DCMAKE_BUILD_TYPE=Debug' sh "$hide" "$cmake" "$source_dir" "$work/$tool" \
        > "$work/$tool.log" 2>&1 &
    echo $! > "$work/$tool.pid"
done < "$work/cases"
while IFS='|' read -r tool want; do
    wait "$(cat "$work/$tool.pid")"
    status=$?
    line=$(grep -E -m1 -- "-- $want" "$work/$tool.log")
    if [ "$status" -ne 0 ]; then
        echo "FAIL: without $tool, configuring failed ($status):"
        tail -20 "$work/$tool.log"
        failed=1
    elif [ -z "$line" ]; then
        echo "FAIL: without $tool, configuring did not say '$want'; it said:"
        grep -E -- "skipped" "$work/$tool.log"
        failed=1
    else
        echo "without $tool: $line"
    fi
done < "$work/cases"
[ "$failed" -eq 0 ] && rm -rf "$work"
exit $failed
