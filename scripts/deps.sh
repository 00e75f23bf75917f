#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(cmake g++ ninja-build ccache pkg-config qt6-base-dev libsqlite3-dev libzip-dev zlib1g-dev libzint-dev
          pxlib-dev libpq-dev postgresql qt6-image-formats-plugins xvfb poppler-utils zbar-tools openbox
          xdotool x11-utils)
bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
