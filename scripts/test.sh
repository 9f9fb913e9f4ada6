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
# use_tls=0: with Qt's X11 platform loaded, the leak check's scan of dynamic thread-local storage
# sometimes reads a bogus block and the whole check dies at exit ("Tracer caught signal 11"). Not
# scanning thread-local storage only adds reports for memory held there: GLib's per-thread data,
# suppressed in lsan.supp.
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0:use_tls=0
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
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi

section "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
section "tests"
ctest --test-dir build --output-on-failure -j"$jobs"

section "Debian package: build, install, run, remove"
# Built from the tested build; installed with apt-get as a user would, so that apt resolves the
# dependencies dpkg-shlibdeps computed. A package installed before the run is left installed.
rm -f build/virevur_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls "$root"/build/virevur_*_"$(dpkg --print-architecture)".deb)
echo "-- $(basename "$deb")"
was_installed=false
if dpkg-query -W -f='${Status}' virevur 2>/dev/null | grep -q 'ok installed'; then
    was_installed=true
fi
apt_install() { DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$@" >/dev/null; }
apt_install "$deb" || { "${sudo[@]}" apt-get update -qq && apt_install "$deb"; }
/usr/bin/virevurctl --version
/usr/bin/virevur --help >/dev/null
# The installed demo on the X server, with a home and a runtime folder of its own: it must show
# its window and seed the user's folder from the installed defaults.
package_home=$(mktemp -d)
mkdir -m 700 "$package_home/run"
HOME=$package_home XDG_CONFIG_HOME='' XDG_RUNTIME_DIR=$package_home/run QT_QPA_PLATFORM=xcb \
    /usr/bin/virevur-demo >/dev/null 2>&1 &
demo_pid=$!
window_seen=false
for _ in $(seq 100); do
    tree=$(xwininfo -root -tree 2>/dev/null || true)
    if [[ $tree == *'"Virevur": ("virevur-demo"'* ]]; then window_seen=true; break; fi
    sleep 0.1
done
kill "$demo_pid" 2>/dev/null || true
wait "$demo_pid" 2>/dev/null || true
$window_seen || { echo "the installed virevur-demo showed no window" >&2; exit 1; }
test -s "$package_home/.config/virevur/config.ini" || {
    echo "the installed virevur-demo did not seed ~/.config/virevur" >&2; exit 1; }
rm -rf "$package_home"
echo "-- the installed demo showed its window"
if ! $was_installed; then
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq virevur >/dev/null
    test ! -e /usr/bin/virevur || { echo "virevur still installed after removal" >&2; exit 1; }
    echo "-- removed"
fi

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
# Each fuzzer runs on one processor: as many run at once as there are processors, each with a
# log of its own, shown when all have ended (whole when one of them failed).
fuzz_logs=build-fuzz/logs
rm -rf "$fuzz_logs"
mkdir -p "$fuzz_logs"
fuzz_one() {
    local fuzzer=$1 name corpus seeds
    name=$(basename "$fuzzer")
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=tests/fuzz/seeds/${name#fuzz_}
    [ -d "$seeds" ] || seeds=
    "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" $seeds \
        >"$fuzz_logs/$name.log" 2>&1
}
export -f fuzz_one
export fuzz_seconds fuzz_logs
fuzz_status=0
find build-fuzz/tests/fuzz -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x -print0 | sort -z |
    xargs -0 -r -P "$jobs" -n 1 bash -c 'fuzz_one "$1"' fuzz_one || fuzz_status=$?
for log in "$fuzz_logs"/*.log; do
    echo "-- $(basename "$log" .log)"
    if [ "$fuzz_status" -eq 0 ]; then tail -n 3 "$log"; else cat "$log"; fi
done
[ "$fuzz_status" -eq 0 ] || { echo "a fuzzer failed" >&2; exit 1; }

section "Windows: cross-built with mingw-w64, tests under Wine"
# The core, the driver and virevurctl as static .exe files (CMakePresets.json, preset "windows"),
# their tests run by ctest through Wine in a prefix of the build tree's own; among them the
# programs' resources, and the installer and the portable zip, which the tests make with CPack,
# install, run and remove again.
windows_start=$SECONDS
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
# One Wine server for the whole run, with Wine's own services started beforehand with nowhere
# to write: a server started and stopped between test programs costs seconds per program, and
# services started by the first test would hold its output open until the server ends.
wine64=$(sed -n 's/^VIREVUR_WINE64:FILEPATH=//p' build-windows/CMakeCache.txt)
export WINEPREFIX=$root/build-windows/wineprefix WINEDEBUG=-all
"$(dirname "$wine64")/wineserver" -p
"$wine64" wineboot </dev/null >/dev/null 2>&1
windows_status=0
ctest --preset windows -j"$jobs" || windows_status=$?
"$(dirname "$wine64")/wineserver" -k || true
unset WINEPREFIX WINEDEBUG
[ "$windows_status" -eq 0 ] || exit "$windows_status"
echo "-- the Windows stage took $((SECONDS - windows_start)) s"

section "all tests passed"
