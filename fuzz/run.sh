#!/usr/bin/env bash
# Builds the fuzz target and fuzzes the whole dialogue for a given time.
#
#   fuzz/run.sh [SECONDS] [BUILD_DIR]
#
# SECONDS defaults to 60, BUILD_DIR to build/fuzz. The seed corpus is the
# transcript inputs, tests/transcripts/*.in; they are copied into
# BUILD_DIR/corpus, where the inputs found along the way are kept for the
# next run. Fails on any crash, hang (10 s for one input), leak or sanitizer
# report, and leaves the input that failed in BUILD_DIR/artifacts: make it a
# transcript case. Exits 77 when clang++ or libFuzzer is missing.
set -euo pipefail

seconds=${1:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$source_dir/build/fuzz}

if ! command -v clang++ >/dev/null; then
    echo "skipped: clang++ not found"
    exit 77
fi
mkdir -p "$build/corpus" "$build/artifacts"
probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if ! echo "$probe" | clang++ -x c++ -fsanitize=fuzzer - -o "$build/probe" 2>/dev/null; then
    echo "skipped: clang++ cannot link with libFuzzer (on Debian: libclang-rt-14-dev)"
    exit 77
fi

cmake --preset fuzz -S "$source_dir" -B "$build" >/dev/null
cmake --build "$build" --target dialogue_fuzzer -j 2
cp "$source_dir"/tests/transcripts/*.in "$build/corpus/"

# libFuzzer's own failure code is 77, which would read as "skipped".
status=0
"$build/fuzz/dialogue_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -error_exitcode=1 -timeout_exitcode=1 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/" "$build/corpus" || status=$?
if [ "$status" -ne 0 ]; then
    echo "fuzzing failed (status $status); failing input: $(ls -t "$build/artifacts" | head -n 1)"
    exit 1
fi
