#!/usr/bin/env bash
# Builds the application and starts it. Without HM_VISA set it talks to the
# simulated probe; set HM_VISA to a VISA library's path (or to "" for the system
# libvisa) to use a real one. Without a display it serves its window over VNC.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHM_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"
export HM_VISA="${HM_VISA-sim}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM="vnc:size=720x960"
  echo "No display found: connect a VNC viewer to $(hostname -I 2>/dev/null | awk '{print $1}'):5900 (localhost:5900 here)."
fi
exec build/release/src/handheld_meter "$@"
