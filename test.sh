#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test; then runs each fuzzer for a
# short bounded time when clang is present.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
JOBS=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DKS_SANITIZE=ON -DKS_TESTS=ON -DKS_BENCH=ON
cmake --build build-test -j "$JOBS"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest_cmd=(ctest --test-dir build-test --output-on-failure -j "$JOBS")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  # Window tests open a real window on a virtual X display (Mesa's software GL).
  xvfb-run -a -s "-screen 0 1280x1024x24" "${ctest_cmd[@]}"
else
  "${ctest_cmd[@]}"
fi

if command -v clang++ >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DKS_FUZZ=ON -DKS_TESTS=OFF
  cmake --build build-fuzz -j "$JOBS"
  FUZZ_SECONDS="${KS_FUZZ_SECONDS:-10}"
  for f in build-fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="fuzz/corpus/${name#fuzz_}"
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus/." "$work/" 2>/dev/null || true
    echo "test.sh: fuzzing $name for ${FUZZ_SECONDS}s"
    (cd "$work" && ASAN_OPTIONS=detect_leaks=0 "$OLDPWD/$f" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 . >"$work/log" 2>&1) || {
      cat "$work/log"; echo "test.sh: fuzzer $name failed" >&2; exit 1; }
    rm -rf "$work"
  done
fi
echo "test.sh: all tests passed"
