#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. It needs a display (see README.md),
# which is checked before anything is installed or built.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: start a virtual one first, for example" >&2
  echo "  Xvfb :1 -screen 0 1280x1024x24 & DISPLAY=:1 bash scripts/run.sh" >&2
  exit 1
fi
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target kalvero
exec build/app/kalvero
