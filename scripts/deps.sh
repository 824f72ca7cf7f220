#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests and the fuzz step use, where missing.
set -euo pipefail
pkgs=(
  g++ make cmake                                  # compiler and build
  libgtest-dev libgmock-dev                       # GoogleTest and GoogleMock
  libjpeg62-turbo-dev                             # libjpeg-turbo
  libbenchmark-dev                                # Google Benchmark (bench/)
  qt6-base-dev qt6-webengine-dev                  # Qt 6 Widgets, Test and WebEngine
  qt6-translations-l10n                           # Qt's own dialogs in the user's language
  fonts-dejavu-core                               # text in the windows and their tests
  clang libclang-rt-dev                           # the fuzz build: clang with libFuzzer
  xvfb xdotool imagemagick                        # the program under a virtual display, screenshots
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
