#!/usr/bin/env bash
# Configures and builds into build/ with Ninja and ccache (the cache lives outside the clone).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
# Optimised as shipped (the benchmarks measure this build) but without debug information, which
# cost a fifth of every compile; a debugging session configures a build of its own.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --build build
