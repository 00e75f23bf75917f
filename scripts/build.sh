#!/usr/bin/env bash
# Configures and builds into build/ with Ninja and ccache (the cache lives outside the clone).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tovan-ccache}"
# Clones in other folders share the cache: paths are made relative and, with debug info on, the
# folder itself is left out of the hash.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --build build
