#!/usr/bin/env bash
# The main job: builds the tools, builds the control ROMs from the bundled microcode into the
# emulator's folder, assembles the counter example and runs it on the emulator. Without a
# display the emulator runs under Xvfb for a few seconds and a screenshot of its front panel
# is saved to build/demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh

mkdir -p build
log=$root/build/demo-build.log
echo "Building trelvan, quarnel and velkor (Release, build/release; log in build/demo-build.log)"
if ! { cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release &&
       cmake --build build/release -j "$(nproc)" --target trelvan quarnel velkor; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "ERROR: the build failed; see build/demo-build.log" >&2
    exit 1
fi
bin=$root/build/release/bin

# trelvan writes the images next to the source and velkor reads them from its own folder.
cp examples/Control.vk "$bin/Control.vk"
(cd "$bin" && ./trelvan /control Control.vk)

# The program is assembled outside the source tree so that its outputs do not land in examples/.
program=counter
work=$root/build/demo
mkdir -p "$work"
cp "examples/$program.asm" "$work/"
(cd "$work" && "$bin/quarnel" "$program")
image=$work/$program.bin

if [ -n "${DISPLAY:-}" ]; then
    echo
    echo "Starting the emulator on $image."
    echo "Up and Down change the clock rate, M switches to the manual clock (space steps), R resets, Esc ends."
    exec "$bin/velkor" "$image"
fi

shot=$root/build/demo.png
rm -f "$shot"
display_number=""
for n in $(seq 99 -1 20); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display_number=$n; break; fi
done
if [ -z "$display_number" ]; then
    echo "ERROR: no free X display number for Xvfb" >&2
    exit 1
fi

xvfb_pid=""
velkor_pid=""
cleanup() {
    [ -n "$velkor_pid" ] && kill "$velkor_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display_number"
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

"$bin/velkor" "$image" &
velkor_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name 'Velkor' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$velkor_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "ERROR: the emulator opened no window" >&2
    exit 1
fi

# The clock starts at 1 Hz; six doublings make the count visible within the few seconds.
for _ in 1 2 3 4 5 6; do
    xdotool key --window "$window" Up 2>/dev/null
    sleep 0.3
done
sleep 4
import -window "$window" "$shot"
xdotool key --window "$window" Escape 2>/dev/null
for _ in $(seq 30); do
    kill -0 "$velkor_pid" 2>/dev/null || break
    sleep 0.1
done

echo
echo "No display: ran $image on the emulator under Xvfb for a few seconds."
echo "Screenshot of its front panel: build/demo.png"
