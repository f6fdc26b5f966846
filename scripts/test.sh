#!/usr/bin/env bash
# Set up, build and run the whole test suite: a plain build, then the sanitizer build, then
# the threaded test programs under the thread checker.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
bash scripts/setup.sh

JOBS="$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:suppressions=$ROOT/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/scripts/ubsan.supp"
# The first report ends its test program, so a report always fails a test. Qt is not built
# with the thread checker: its memory calls are left out (the suppressions say why). The
# longest history (4M accesses a thread, about 90 MB more for the soak driver) lets a report
# restore the sending thread's stack, which the suppressions match: on a busy machine the GUI
# thread takes a queued call's copied argument long after the sender made it.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=7:ignore_noninstrumented_modules=1:suppressions=$ROOT/scripts/tsan.supp"

# The test programs whose threads the thread checker watches, the whole-window test too.
THREADED=(acquisition_tests recording_tests plotconsumers_tests plotwindow_tests analysisconsumers_tests docks_tests app_tests xvfb_tests)

# The tests each build skipped (not root, no tmpfs), named with their reasons at the end
# whatever happens: a run that could not test something says so.
RAN=()
report_skipped() {
  local dir
  for dir in "${RAN[@]}"; do
    echo "== $dir: tests not run =="
    /usr/bin/python3 scripts/skippedtests.py "$dir/Testing/gtest-results" || true
  done
}
trap report_skipped EXIT

# stage NAME: ends the stage before it with its wall and CPU time (this script's children,
# user + sys), so the log shows where CI's time goes.
STAGE="" STAGE_WALL=0 STAGE_CPU=0
cpu_ticks() { awk '{print $16 + $17}' "/proc/$$/stat"; }
stage() {
  local now cpu
  now=$(date +%s) cpu=$(cpu_ticks)
  if [ -n "$STAGE" ]; then
    echo "== $STAGE took $((now - STAGE_WALL)) s, $(( (cpu - STAGE_CPU) / $(getconf CLK_TCK) )) CPU-s =="
  fi
  STAGE="$1" STAGE_WALL=$now STAGE_CPU=$cpu
  [ -n "$STAGE" ] && echo "== $STAGE =="
  return 0
}

# Line tables only (-g1): stack traces keep their files and lines, while compiling and
# linking cost much less than with full debug information. Each target's sources build a
# dozen at a time in one unit, which parses the Qt and Qwt headers once for all of them,
# except where a stage asks for one unit per source (CMAKE_UNITY_BUILD=OFF after the others).
configure() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -DPython3_EXECUTABLE=/usr/bin/python3 \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="-g1" "$@"
}

# run_tests DIR [CTEST ARGS...]: once, no second try; each program's limit is its own.
run_tests() {
  local dir="$1"; shift
  RAN+=("$dir")
  ctest --test-dir "$dir" --output-on-failure -j "$JOBS" "$@"
}

stage "plain build"
configure build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j "$JOBS"
stage "plain tests"
run_tests build/test
stage "soak run (short)"
MORVANE_BUILD=build/test bash scripts/soak.sh 20 build/test/soak
MORVANE_BUILD=build/test bash scripts/soak.sh --fast 20 build/test/soak-fast
stage "benchmarks (smoke run)"
# Each benchmark once, briefly and side by side: they must run, their figures are not the
# point here.
printf '%s\n' build/test/bench/*/*_bench | xargs -P "$JOBS" -I{} \
  sh -c 'timeout 600 "$1" --benchmark_min_time=0.001 > "build/test/$(basename "$1").txt"' _ {}
stage "sanitizer build"
# One unit per source here, as an IDE or a packager builds: a source that misses an include
# the unit before it brought in fails. Unoptimised code costs little to compile a second time.
# The benchmarks, built and run in the plain stage, are left out.
configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON -DCMAKE_UNITY_BUILD=OFF -DMORVANE_BENCH=OFF
cmake --build build/sanitize -j "$JOBS"
stage "sanitizer tests"
# The build-as-a-subdirectory check ran in the plain stage; the sanitizers add nothing to it.
run_tests build/sanitize -LE '^build$'
stage "thread checker build"
# -O1 is enough for the checker and compiles faster than -O2.
configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_TSAN=ON -DMORVANE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cmake --build build/tsan -j "$JOBS" --target "${THREADED[@]}"
# Each threaded program carries its own name as a test label.
stage "thread checker tests"
LABELS="^($(IFS='|'; echo "${THREADED[*]}"))\$"
run_tests build/tsan -L "$LABELS"
stage ""
