#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, then the same tests
# under AddressSanitizer + UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer,
# and each fuzzer for a bounded time. X11 tests run under one Xvfb server for the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/deps.sh

jobs=$(nproc)
fuzz_seconds=${VIREVUR_FUZZ_SECONDS:-30}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# One X server for the tests that talk to X for real (XTest, screenshots).
display=:97
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

section() { printf '\n==== %s ====\n' "$1"; }

section "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
section "tests"
ctest --test-dir build --output-on-failure -j"$jobs"

section "build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVIREVUR_SANITIZE=address,undefined \
    -DVIREVUR_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$jobs"
section "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE no-asan

section "build with ThreadSanitizer (threaded parts)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVIREVUR_SANITIZE=thread \
    -DVIREVUR_GUI=OFF -DVIREVUR_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan -j"$jobs"
section "threaded tests under ThreadSanitizer"
ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L threads

section "fuzzers (${fuzz_seconds}s each)"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIREVUR_FUZZERS=ON \
    -DVIREVUR_GUI=OFF -DVIREVUR_BENCHMARKS=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"
for fuzzer in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=tests/fuzz/seeds/${name#fuzz_}
    [ -d "$seeds" ] || seeds=
    echo "-- $name"
    "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" $seeds 2>&1 | tail -n 3
done

section "all tests passed"
