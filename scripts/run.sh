#!/usr/bin/env bash
# Installs what is missing, builds, and starts Virevur: the program itself when the mouse
# (USB 18f8:0f99) is attached, otherwise the demo, which runs the program on a simulated mouse.
#
# --test-mouse (first option, root only): the program itself on the test mouse that the kernel
# serves (a FUSE file system as /dev/hidraw*, in a mount namespace of its own), through the same
# hidraw adapter as on the real mouse. Type "click 8" and Enter to click the mouse's button 8
# (K4), "log" to see what the mouse was told.
set -euo pipefail
cd "$(dirname "$0")/.."
test_mouse=false
if [ "${1:-}" = --test-mouse ]; then
    test_mouse=true
    shift
    if [ "$(id -u)" -ne 0 ]; then
        echo "--test-mouse needs root (a mount namespace and FUSE mounts): sudo $0 --test-mouse" >&2
        exit 1
    fi
fi
bash scripts/deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(virevur virevur-demo virevurctl)
if $test_mouse; then targets+=(virevur-test-mouse virevur-with-test-mouse); fi
cmake --build build -j"$(nproc)" --target "${targets[@]}"

mouse_attached() {
    local uevent
    for uevent in /sys/class/hidraw/hidraw*/device/uevent; do
        [ -e "$uevent" ] || continue
        grep -qi '^HID_ID=.*:000018F8:00000F99$' "$uevent" && return 0
    done
    return 1
}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting a virtual one (Xvfb on :98)."
    Xvfb :98 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    export DISPLAY=:98
    sleep 1
fi

if $test_mouse; then
    exec build/tests/device/virevur-with-test-mouse build/app/virevur "$@"
elif mouse_attached; then
    exec build/app/virevur "$@"
else
    echo "No Virevur mouse attached: starting the demo with a simulated mouse."
    exec build/app/virevur-demo "$@"
fi
