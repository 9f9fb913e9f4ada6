#!/usr/bin/env bash
# Installs what is missing, builds, and starts Virevur: the program itself when the mouse
# (USB 18f8:0f99) is attached, otherwise the demo, which runs the program on a simulated mouse.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target virevur virevur-demo virevurctl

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

if mouse_attached; then
    exec build/app/virevur "$@"
else
    echo "No Virevur mouse attached: starting the demo with a simulated mouse."
    exec build/app/virevur-demo "$@"
fi
