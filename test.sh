#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test; then runs each fuzzer for a
# short bounded time. With clang (installed by scripts/install-deps) the tests
# and the fuzzers come from one build, so the tree is compiled once.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
JOBS=$(nproc)

FUZZ=OFF
if command -v clang++ >/dev/null 2>&1; then
  export CC=clang CXX=clang++
  FUZZ=ON
fi
BUILD=build-check
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DKS_SANITIZE=ON -DKS_FUZZ="$FUZZ" -DKS_TESTS=ON -DKS_BENCH=ON
cmake --build "$BUILD" -j "$JOBS"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest_cmd=(ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  # Window tests open a real window on a virtual X display (Mesa's software GL).
  xvfb-run -a -s "-screen 0 1280x1024x24" "${ctest_cmd[@]}"
else
  "${ctest_cmd[@]}"
fi

FUZZ_SECONDS="${KS_FUZZ_SECONDS:-10}"
for f in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  if [ -d "$corpus" ]; then cp -r "$corpus/." "$work/"; fi
  echo "test.sh: fuzzing $name for ${FUZZ_SECONDS}s"
  if ! (cd "$work" && "$OLDPWD/$f" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 . >"$work/log" 2>&1); then
    cat "$work/log"
    echo "test.sh: fuzzer $name failed" >&2
    exit 1
  fi
  rm -rf "$work"
done
echo "test.sh: all tests passed"
