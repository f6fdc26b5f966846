#!/usr/bin/env bash
# Soak run: the program under Xvfb records an endless gap-free test pulse on "Dravik4 Demo" at
# 20 kHz for SECONDS (600 by default), then stops and quits; the goals are checked afterwards.
#   scripts/soak.sh [--fast] [SECONDS] [OUTDIR]
# --fast: the fastest model instead, 8 voltage + 8 current channels at 200 kHz (3.2 M values/s)
# from a simulated amplifier on the simulated USB bridge, with the live plot's sample-to-screen
# latency measured (latency.tsv).
# OUTDIR (default build/soak) is emptied and then holds the run's home and settings (home/),
# the recording (recordings/soak.abf), the output (morvane.log), the process id (morvane.pid),
# memory samples (memory.tsv), CPU time and wake-ups per thread (threads.tsv) and a screenshot
# (soak.png). The driver comes from the build folder MORVANE_BUILD (default build/test), built
# there when missing.
# Exits non-zero when the run fails or a goal is missed: an overrun logged, frames missing or
# extra, a half period of other than 200 frames (--fast: unequal half periods, or a lost or
# doubled sample), memory outside the sample rings growing more than 16 MiB from minute 2 on.
# CPU, wake-ups and latency are reported, not judged.
set -euo pipefail
cd "$(dirname "$0")/.."
FAST=()
if [ "${1:-}" = "--fast" ]; then
  FAST=(--fast)
  shift
fi
RUN_SECONDS="${1:-600}"
OUT="${2:-build/soak}"
BUILD="${MORVANE_BUILD:-build/test}"
DRIVER="$BUILD/tests/soak/soak_driver"
PYTHON=/usr/bin/python3

if [ ! -x "$DRIVER" ]; then
  cmake -S . -B "$BUILD" -DPython3_EXECUTABLE="$PYTHON" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$BUILD" -j "$(nproc)" --target soak_driver
fi

rm -rf "$OUT"
mkdir -p "$OUT/home"
OUT="$(cd "$OUT" && pwd)"
echo "== soak run${FAST:+ at the fastest model}: $RUN_SECONDS s into $OUT =="

# A real display, whatever the caller set; the home and settings are the run's own.
set +e
HOME="$OUT/home" XDG_CONFIG_HOME="$OUT/home/.config" QT_QPA_PLATFORM=xcb \
  timeout --kill-after=10 $((RUN_SECONDS + 180)) \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$DRIVER" "${FAST[@]}" "$RUN_SECONDS" "$OUT" > "$OUT/morvane.log" 2>&1 &
RUNNER=$!
set -e

for _ in $(seq 300); do
  [ -s "$OUT/morvane.pid" ] && break
  kill -0 "$RUNNER" 2> /dev/null || break
  sleep 0.1
done
SAMPLERS=()
if [ -s "$OUT/morvane.pid" ]; then
  "$PYTHON" tests/soak/soakmemory.py "$(cat "$OUT/morvane.pid")" "$OUT/memory.tsv" 5 &
  SAMPLERS+=($!)
  "$PYTHON" tests/soak/soakthreads.py "$(cat "$OUT/morvane.pid")" "$OUT/threads.tsv" 5 &
  SAMPLERS+=($!)
fi

status=0
wait "$RUNNER" || status=$?
for sampler in "${SAMPLERS[@]}"; do wait "$sampler"; done
echo "driver exit status: $status"
grep "soak:" "$OUT/morvane.log" || true

check=0
"$PYTHON" tests/soak/soakcheck.py "${FAST[@]}" "$OUT" || check=$?
if [ "$status" -ne 0 ] || [ "$check" -ne 0 ]; then
  echo "soak run FAILED (log: $OUT/morvane.log)"
  exit 1
fi
echo "soak run passed"
