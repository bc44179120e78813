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
phase_done() {
  phases+=("$(printf '%-10s %5d s' "$1" $((SECONDS - phase_start)))")
  phase_start=$SECONDS
}
report() {
  echo "test.sh: phase times"
  for p in "${phases[@]}"; do echo "test.sh:   $p"; done
  echo "test.sh:   $(printf '%-10s %5d s' total $((SECONDS - started)))"
}
trap report EXIT

./scripts/install-deps
phase_done packages
# The include order of the tree (docs/ARCHITECTURE.md, "Layers").
./scripts/check-layers
# The CPUs this run may use (taskset and cgroup limits included).
JOBS=$(nproc)

FUZZ=OFF
if command -v clang++ >/dev/null 2>&1; then
  export CC=clang CXX=clang++
  FUZZ=ON
fi
BUILD=build-check
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DKS_SANITIZE=ON -DKS_FUZZ="$FUZZ" -DKS_TESTS=ON -DKS_BENCH=ON
phase_done configure
cmake --build "$BUILD" -j "$JOBS"
phase_done build

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# One CTest test per test suite; each test of a suite runs in a process forked
# for it. Window tests start a virtual display of their own.
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
phase_done tests

FUZZ_SECONDS="${KS_FUZZ_SECONDS:-10}"
fuzz_failed=$(mktemp)
fuzz_one() {
  local f=$1 name corpus work log
  name=$(basename "$f")
  corpus="fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  if [ -d "$corpus" ]; then cp -r "$corpus/." "$work/"; fi
  # The log is kept outside the corpus folder, so it is never read as an input.
  log=$(mktemp)
  if ! (cd "$work" && "$OLDPWD/$f" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 . >"$log" 2>&1); then
    cat "$log"
    rm -f "$log"
    echo "test.sh: fuzzer $name failed" >&2
    echo "$name" >>"$fuzz_failed"
    return 1
  fi
  echo "test.sh: fuzzed $name for ${FUZZ_SECONDS}s"
  rm -rf "$work" "$log"
}
# The fuzzers run side by side, one per CPU; each keeps its full time.
for f in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
  fuzz_one "$f" &
done
wait || true
phase_done fuzzing
if [ -s "$fuzz_failed" ]; then
  echo "test.sh: fuzzers failed: $(tr '\n' ' ' <"$fuzz_failed")" >&2
  exit 1
fi
rm -f "$fuzz_failed"
echo "test.sh: all tests passed"
