#!/usr/bin/env bash
# Builds the application and starts it. Without HM_VISA set it talks to the
# simulated probe; set HM_VISA to a VISA library's path (or to "" for the system
# libvisa) to use a real one. Without a display it runs on a virtual X server
# (Xvfb) and serves that screen over VNC on the loopback interface only: the
# window operates the instrument, so nobody on the network may reach it without
# a login on this machine (an SSH tunnel).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHM_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"
export HM_VISA="${HM_VISA-sim}"
app=build/release/src/handheld_meter

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec "$app" "$@"
fi

vnc_port=5900
pids=()
# Ends what this script started, the last started first, whatever way it ends.
stop_started() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null || true; done
}
trap stop_started EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb picks a free display number and writes it to the pipe once it accepts clients.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 720x960x24 -nolisten tcp 3>"$display_file" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
display_number=$(tr -dc '0-9' <"$display_file")
rm -f "$display_file"
if [ -z "$display_number" ]; then
  echo "run.sh: the virtual X server (Xvfb) did not start" >&2
  exit 1
fi
export DISPLAY=":$display_number"

# -localhost: listen on 127.0.0.1 only; -no6: and not on any IPv6 address.
x11vnc -display "$DISPLAY" -rfbport "$vnc_port" -localhost -no6 -forever -shared -nopw -quiet \
  -o /tmp/handheld_meter-x11vnc.log >/dev/null &
pids+=($!)
for _ in $(seq 100); do
  ss -ltn "sport = :$vnc_port" 2>/dev/null | grep -q "127.0.0.1:$vnc_port" && break
  if ! kill -0 "${pids[-1]}" 2>/dev/null; then
    echo "run.sh: the VNC server did not start (is port $vnc_port in use?); see /tmp/handheld_meter-x11vnc.log" >&2
    exit 1
  fi
  sleep 0.1
done

cat <<EOF
No display found: the window is served over VNC on localhost:$vnc_port (this machine only).
  Here:                  connect a VNC viewer to localhost:$vnc_port
  From another machine:  ssh -N -L $vnc_port:localhost:$vnc_port $(id -un)@$(hostname -f 2>/dev/null || hostname)
                         then connect a VNC viewer there to localhost:$vnc_port
EOF
# In the background, so that a signal to this script ends the window too.
"$app" "$@" &
pids+=($!)
status=0
wait "${pids[-1]}" || status=$?
exit "$status"
