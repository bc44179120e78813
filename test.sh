#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test; then runs each fuzzer for a
# short bounded time. With clang (installed by scripts/install-deps) the tests
# and the fuzzers come from one build, so the tree is compiled once. Prints the
# wall time of each phase and the total (docs/testing.md).
set -euo pipefail
cd "$(dirname "$0")"

phases=()
started=$SECONDS
phase_start=$SECONDS
# CPU seconds (user and system) of every program this script has waited for,
# into CHILD_CPU, from the shell's own count: `times` must run in this shell,
# as a subshell counts only its own children.
cpu_file=$(mktemp)
CHILD_CPU=0
child_cpu() {
  times >"$cpu_file"
  CHILD_CPU=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; ++i) { split($i, a, /[ms]/); t += a[1] * 60 + a[2] }
                             printf "%d", t }' "$cpu_file")
}
phase_cpu=0
phase_done() {
  child_cpu
  phases+=("$(printf '%-10s %5d s %6d CPU-s' "$1" $((SECONDS - phase_start)) $((CHILD_CPU - phase_cpu)))")
  phase_start=$SECONDS
  phase_cpu=$CHILD_CPU
}
report() {
  child_cpu
  echo "test.sh: phase times (wall, and the CPU time of the phase's programs)"
  for p in "${phases[@]}"; do echo "test.sh:   $p"; done
  echo "test.sh:   $(printf '%-10s %5d s %6d CPU-s' total $((SECONDS - started)) "$CHILD_CPU")"
  rm -f "$cpu_file"
}
trap report EXIT

./scripts/install-deps
phase_done packages
# The include order of the tree (docs/ARCHITECTURE.md, "Layers").
./scripts/check-layers
# The CPUs this run may use (taskset and cgroup limits included).
JOBS=$(nproc)
# What GCC rejects and clang lets through (scripts/check-gcc, a syntax-only
# pass over both editions' sources; docs/testing.md).
./scripts/check-gcc
phase_done gcc-check

FUZZ=OFF
if command -v clang++ >/dev/null 2>&1; then
  export CC=clang CXX=clang++
  FUZZ=ON
fi
BUILD=build-check
# Line tables are all a sanitizer report needs; full debug information would
# take a third of the compile time. The game and the console library are one
# shared library the programs load, linked once instead of into each program.
# A compiler cache is used when installed.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DKS_SANITIZE=ON -DKS_FUZZ="$FUZZ" -DKS_TESTS=ON -DKS_BENCH=ON -DKS_SHARED_LIB=ON
phase_done configure
cmake --build "$BUILD" -j "$JOBS"
phase_done build

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# CTest tests of one suite, or of a few cheap suites of one program
# (tests/suite-costs.txt); each test runs in a process forked for it. Window
# tests start a virtual display of their own. Every program of this build
# shares the demo deployments its tests write (tools/discbuilder/deploy_cache.h).
# One test more than CPUs: the tests of the game's own program wait on its
# paced frames, and would leave a CPU idle meanwhile.
rm -rf "$BUILD/demo-cache"
KS_DEMO_CACHE="$PWD/$BUILD/demo-cache" KS_DEMO_CACHE_SHARED=1 \
  ctest --test-dir "$BUILD" --output-on-failure -j "$((JOBS + 1))"
rm -rf "$BUILD/demo-cache"
phase_done tests

# The attract mode in a loop under LeakSanitizer, paced like the game
# (scripts/soak; KS_SOAK_SECONDS, default 60, 0 leaves it out). It runs beside
# the fuzzers: it mostly waits for the field clock, and the time a busy CPU
# takes from it is counted in its allowance, not against it.
soak_log=$(mktemp)
soak_rc=$(mktemp)
soak_pid=
soak_failed=0
if [ "${KS_SOAK_SECONDS:-60}" -gt 0 ]; then
  ( ./scripts/soak "${KS_SOAK_SECONDS:-60}" "$BUILD" >"$soak_log" 2>&1; echo $? >"$soak_rc" ) &
  soak_pid=$!
fi

# Each fuzzer runs KS_FUZZ_SECONDS, or its share of a phase of about
# KS_FUZZ_PHASE seconds (default 90) on the CPUs at hand, between 3 and 10
# seconds: more fuzzers shorten each one's run, not the phase.
fuzzers=("$BUILD"/fuzz/fuzz_*)
FUZZ_COUNT=0
for f in "${fuzzers[@]}"; do [ -x "$f" ] && FUZZ_COUNT=$((FUZZ_COUNT + 1)); done
FUZZ_SECONDS=${KS_FUZZ_SECONDS:-}
if [ -z "$FUZZ_SECONDS" ]; then
  FUZZ_SECONDS=$(( ${KS_FUZZ_PHASE:-90} * JOBS / (FUZZ_COUNT > 0 ? FUZZ_COUNT : 1) ))
  [ "$FUZZ_SECONDS" -gt 10 ] && FUZZ_SECONDS=10
  [ "$FUZZ_SECONDS" -lt 3 ] && FUZZ_SECONDS=3
fi
FUZZ_LIMIT=$(( FUZZ_SECONDS > 1 ? FUZZ_SECONDS - 1 : 1 ))
fuzz_failed=$(mktemp)
fuzz_one() {
  local f=$1 name corpus work log tmp
  name=$(basename "$f")
  corpus="fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  if [ -d "$corpus" ]; then cp -r "$corpus/." "$work/"; fi
  # The log is kept outside the corpus folder, so it is never read as an input.
  log=$(mktemp)
  # A temporary folder of its own, which the fuzzer must leave empty.
  tmp=$(mktemp -d)
  # libFuzzer stops at the first whole second past -max_total_time (a limit
  # of 4 runs 5 s), so it is given one second less than the run should take.
  if ! (cd "$work" && TMPDIR="$tmp" "$OLDPWD/$f" -max_total_time="$FUZZ_LIMIT" -print_final_stats=0 . \
          >"$log" 2>&1); then
    cat "$log"
    rm -rf "$log" "$tmp"
    echo "test.sh: fuzzer $name failed" >&2
    echo "$name" >>"$fuzz_failed"
    return 1
  fi
  if [ -n "$(ls -A "$tmp")" ]; then
    echo "test.sh: fuzzer $name left files in its temporary folder: $(ls -A "$tmp" | tr '\n' ' ')" >&2
    echo "$name" >>"$fuzz_failed"
  fi
  echo "test.sh: fuzzed $name for ${FUZZ_SECONDS}s"
  rm -rf "$work" "$log" "$tmp"
}
# The fuzzers run side by side, one per CPU (the soak not counted).
fuzzers_running() { jobs -rp | grep -cvx "${soak_pid:-none}" || true; }
for f in "${fuzzers[@]}"; do
  [ -x "$f" ] || continue
  while [ "$(fuzzers_running)" -ge "$JOBS" ]; do wait -n || true; done
  fuzz_one "$f" &
done
wait || true
if [ -n "$soak_pid" ]; then
  cat "$soak_log"
  [ "$(cat "$soak_rc")" = 0 ] || soak_failed=1
fi
rm -f "$soak_log" "$soak_rc"
phase_done "soak+fuzz"

# KS_TEST_SHIPPED=1 also runs every suite on the configuration ./run.sh
# ships (Release, the same compiler, no sanitizers), in build-shipped/.
if [ "${KS_TEST_SHIPPED:-0}" = 1 ]; then
  cmake -S . -B build-shipped -G Ninja -DCMAKE_BUILD_TYPE=Release -DKS_TESTS=ON
  cmake --build build-shipped -j "$JOBS"
  ctest --test-dir build-shipped --output-on-failure -j "$JOBS"
  phase_done shipped
fi
if [ "$soak_failed" = 1 ]; then
  echo "test.sh: the soak run failed" >&2
  exit 1
fi
if [ -s "$fuzz_failed" ]; then
  echo "test.sh: fuzzers failed: $(tr '\n' ' ' <"$fuzz_failed")" >&2
  exit 1
fi
rm -f "$fuzz_failed"
echo "test.sh: all tests passed"
