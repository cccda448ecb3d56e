#!/usr/bin/env bash
# Builds everything and runs every test: the program and its tests in build/,
# with sanitizers in build-fuzz/ the fuzz targets and the programs of the
# sanitized tests, then ctest in build/, which runs those too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Work trees of the same project share compiled objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=true
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-fuzz -G Ninja -DTOLVARENNE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
cd build
ctest --output-on-failure -j "$jobs" --timeout 600
