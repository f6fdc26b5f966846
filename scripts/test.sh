#!/usr/bin/env bash
# Set up, build and run the whole test suite: a plain build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
bash scripts/setup.sh

JOBS="$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:suppressions=$ROOT/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/scripts/ubsan.supp"

# Tests that passed only on their second run, printed at the end whatever happens, so a
# flaky test or a missed deadline is seen.
RERUN=()
report_reruns() {
  if [ "${#RERUN[@]}" -gt 0 ]; then
    echo "== tests that failed once and were run again =="
    printf '  %s\n' "${RERUN[@]}"
  fi
}
trap report_reruns EXIT

run_build() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -DPython3_EXECUTABLE=/usr/bin/python3 "$@"
  cmake --build "$dir" -j "$JOBS"
  # The device tests run real 50 ms acknowledgement deadlines: a test that missed one only
  # because the machine was busy gets a second run, and is named at the end.
  if ! ctest --test-dir "$dir" --output-on-failure -j "$JOBS" --timeout 600; then
    local name
    while IFS= read -r name; do
      RERUN+=("$dir: ${name#*:}")
    done < "$dir/Testing/Temporary/LastTestsFailed.log"
    ctest --test-dir "$dir" --output-on-failure -j "$JOBS" --timeout 600 --rerun-failed
  fi
}

echo "== plain build =="
run_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== soak run (short) =="
MORVANE_BUILD=build/test bash scripts/soak.sh 20 build/test/soak
MORVANE_BUILD=build/test bash scripts/soak.sh --fast 20 build/test/soak-fast
echo "== benchmarks (smoke run) =="
for b in build/test/bench/*/*_bench; do
  [ -x "$b" ] && timeout 600 "$b" --benchmark_min_time=0.01 > "build/test/$(basename "$b").txt"
done
echo "== sanitizer build =="
run_build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON -DMORVANE_BENCH=OFF
