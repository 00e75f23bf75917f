#!/usr/bin/env bash
# Builds the Debian package build/tovan_<version>_amd64.deb: a Release build of tovan and tovan-cli
# in build-package/ (build/ is left as it is), packed by CPack with its dependencies from
# dpkg-shlibdeps, then checked with lintian, desktop-file-validate and appstreamcli. Installs the
# build and packaging tools that are missing first. Runs under the shared build lock.
#   bash scripts/package.sh          the package
#   bash scripts/package.sh --test   tests/package/package_test.sh: the package built in a clean
#                                    folder, unpacked into a temporary root and run from there
set -euo pipefail
source "$(dirname "$0")/build-lock.sh"
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--test" ]; then
  exec bash tests/package/package_test.sh
fi

flock /tmp/tovan-apt.lock bash scripts/deps.sh
bash scripts/apt-install.sh lintian desktop-file-utils appstream dpkg-dev librsvg2-bin gzip

source scripts/ccache-env.sh
if [ ! -f build-package/build.ninja ]; then
  # Hardened as Debian builds its own packages; no path of this folder is compiled in.
  cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DCMAKE_INSTALL_PREFIX=/usr -DTOVAN_PACKAGE=ON -DTOVAN_BUILD_TESTS=OFF -DTOVAN_BUILD_BENCH=OFF \
        -DTOVAN_SOURCE_DATA=OFF \
        "-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security" \
        "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro,-z,now"
fi
cmake --build build-package
rm -f build-package/tovan_*.deb
(cd build-package && cpack -G DEB)
deb=$(ls build-package/tovan_*_amd64.deb)
mkdir -p build
cp "$deb" build/
deb=build/$(basename "$deb")

# The package's own checks, on the files as packed.
check=$(mktemp -d /tmp/tovan-package-check.XXXXXX)
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check"
desktop-file-validate "$check/usr/share/applications/tovan.desktop"
appstreamcli validate --no-net "$check"/usr/share/metainfo/*.metainfo.xml
# Errors fail the package; warnings and notes are shown.
lintian --fail-on error --info "$deb"
echo "Package: $deb"
