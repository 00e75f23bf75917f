#!/usr/bin/env bash
# Configures and builds into build/ with Ninja and ccache (the cache lives outside the clone).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --build build
