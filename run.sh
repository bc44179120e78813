#!/usr/bin/env bash
# Installs what is missing, builds and runs Kestrune.
#   ./run.sh                 run on the synthetic demo disc
#   ./run.sh path/to/disc.bin  run on your own disc image
#   KS_REGION=jp ./run.sh    run the Japanese edition on its demo disc
# Without a display the game runs headless with the boot smoke test.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -x build/kestrune ]; then
  echo "run.sh: the first run installs what is missing and compiles the whole game:" \
       "a few minutes (about two on three CPUs; this machine has $(nproc)); later runs compile only what changed"
fi
./scripts/install-deps
# The compiler the tests use (test.sh), so the program that runs is the one
# that was tested; a compiler cache is used when installed.
if command -v clang++ >/dev/null 2>&1; then
  COMPILER=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
else
  COMPILER=()
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKS_TESTS=OFF "${COMPILER[@]}"
cmake --build build -j "$(nproc)" --target kestrune ks-mkdisc

DEMO="$PWD/build/demo"
build/tools/discbuilder/ks-mkdisc --demo "$DEMO"
# A demo that ks-mkdisc did not finish carries its mark: files of two demos,
# never played.
if [ -e "$DEMO/DEMO-UNFINISHED.txt" ]; then
  echo "run.sh: $DEMO was not finished (DEMO-UNFINISHED.txt): not playing it" >&2
  exit 1
fi
export KS_DEPLOY_DIR="$DEMO"
if [ $# -ge 1 ]; then
  export KS_DISC_IMAGE="$(realpath "$1")"
else
  # The demo disc's first opening movie has subtitles (its HD version is in
  # the demo HD pack).
  export KS_MOVIE_SUBS="${KS_MOVIE_SUBS:-$DEMO/subtitles}"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display -- running headless with KS_SMOKE=1 (boot to the title screen and exit)"
  export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
  export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
  export KS_SMOKE="${KS_SMOKE:-1}"
fi
cd "$DEMO"
exec "$OLDPWD/build/kestrune"
