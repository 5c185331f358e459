#!/usr/bin/env bash
# CPU use of the application on the simulated probe, one line per case: the
# release build runs on a virtual X display (Xvfb), each case from a folder of
# its own with its own settings file; after start-up the CPU seconds the process
# spent (user + system, from /proc/<pid>/stat) are divided by the wall time.
#
#   bench/cpu_usage.sh                      every case but fftz and fast256, 20 s each
#   bench/cpu_usage.sh --cases numeric,hold only these cases
#   bench/cpu_usage.sh --soak MINUTES       the fastest case for that long
#   bench/cpu_usage.sh --soak-idle MINUTES  the idle "Setup" page for that long
#
# A soak prints the resident size at the first and at the last minute.
# Options: --seconds N (measuring time per case, default 20), --startup N
# (seconds from the window's appearance to the end of start-up, default 8),
# --app PATH (measure that executable instead of building one; the settings
# helper is still built), --build-dir DIR (default build/bench-cpu), --shots DIR
# (an X window dump <case>.xwd of the window once a case is set up, to check
# that the clicks chose the right page; needs xwd).
#
# Cases:
#   numeric  default settings on the "Numeric" page
#   plot     the "Plot" page, raw display
#   hold     "Hold" on, "Numeric" page
#   fastest  timer trigger at its shortest period, 25 samples a block
#   fftz     default settings, the spectrum of Bz on the "Numeric" page
#   fast256  timer trigger at its shortest period, 256 samples a block
#
# Needs Xvfb and xdotool (apt-get install xvfb xdotool). CI does not run this.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
startup=8
build_dir=build/bench-cpu
app=
cases=numeric,plot,hold,fastest
soak_minutes=
soak_case=
shots=

while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --startup) startup=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    --app) app=$(realpath "$2"); shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    --shots) shots=$(realpath -m "$2"); mkdir -p "$shots"; shift 2 ;;
    --soak) soak_minutes=$2; soak_case=fastest; shift 2 ;;
    --soak-idle) soak_minutes=$2; soak_case=setup; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
if [ -n "$soak_minutes" ] && ! [ "$soak_minutes" -ge 1 ] 2>/dev/null; then
  echo "a soak needs a whole number of minutes, at least 1" >&2
  exit 2
fi
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install xvfb xdotool" >&2; exit 1; }
done

# ---- build
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
targets=(bench_settings_case)
[ -z "$app" ] && targets+=(handheld_meter)
if ! log=$( (cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHM_BUILD_TESTS=OFF \
  -DHM_BUILD_BENCH=ON "${launcher[@]}" && cmake --build "$build_dir" --target "${targets[@]}") 2>&1); then
  echo "$log" >&2
  echo "the build failed" >&2
  exit 1
fi
settings_case="$PWD/$build_dir/bench/bench_settings_case"
[ -z "$app" ] && app="$PWD/$build_dir/src/handheld_meter"
help_dir="$(dirname "$app")/Help"

# ---- a virtual display (large enough that the window is not taken for a hand-held's full screen)
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

clk_tck=$(getconf CLK_TCK)

# CPU ticks (user + system) of a process; the fields after the command name.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
now() { date +%s.%N; }
alive() { kill -0 "$1" 2>/dev/null; }

# Starts the application from a folder of its own with the settings of a case
# and waits for its window; sets app_pid and window.
start_app() {
  local name=$1 settings=$2
  local dir="$work/$name"
  mkdir -p "$dir/tmp"
  cp "$app" "$dir/handheld_meter"
  [ -d "$help_dir" ] && cp -r "$help_dir" "$dir/Help"
  "$settings_case" "$settings" "$dir"
  # TMPDIR of its own: the single-instance socket lives there, so another
  # instance of the same user elsewhere does not take this one's place.
  (cd "$dir" && exec env HM_VISA=sim QT_QPA_PLATFORM=xcb TMPDIR="$dir/tmp" ./handheld_meter \
    >"$dir/out.log" 2>&1) &
  app_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1) || true
  if [ -z "$window" ]; then
    echo "$name: no window within 30 s (see $dir/out.log)" >&2
    exit 1
  fi
  sleep "$startup"
  alive "$app_pid" || { echo "$name: the application ended during start-up" >&2; exit 1; }
}

stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

# A click at a point of the 240 x 320 panel, at the window's scale.
click() {
  local width scale
  width=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { split($2, s, "x"); print s[1] }')
  scale=$((width / 240))
  [ "$scale" -ge 1 ] || scale=1
  xdotool mousemove --window "$window" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)) click 1
  sleep 1
}
# The tab strip along the bottom: four tabs 59 wide from x 0, centred at y 308.
page() {
  case "$1" in
    numeric) click 29 308 ;;
    plot) click 88 308 ;;
    file) click 147 308 ;;
    setup) click 206 308 ;;
  esac
}
press_hold() { click 210 283; }

# The settings and the clicks of a case.
prepare() {
  case "$1" in
    numeric) start_app "$1" default; page numeric ;;
    plot) start_app "$1" raw; page plot ;;
    hold) start_app "$1" default; page numeric; press_hold ;;
    fastest) start_app "$1" fastest; page numeric ;;
    fftz) start_app "$1" fftz; page numeric ;;
    fast256) start_app "$1" fastest256; page numeric ;;
    setup) start_app "$1" default; page setup ;;
    *) echo "unknown case: $1" >&2; exit 2 ;;
  esac
  if [ -n "$shots" ]; then xwd -silent -id "$window" -out "$shots/$1.xwd"; fi
}

measure_case() {
  local name=$1
  prepare "$name"
  local c0 t0 c1 t1
  c0=$(cpu_ticks "$app_pid")
  t0=$(now)
  sleep "$seconds"
  alive "$app_pid" || { echo "$name: the application ended while measured" >&2; exit 1; }
  c1=$(cpu_ticks "$app_pid")
  t1=$(now)
  local rss
  rss=$(rss_kb "$app_pid")
  awk -v n="$name" -v c="$((c1 - c0))" -v hz="$clk_tck" -v t0="$t0" -v t1="$t1" -v rss="$rss" \
    'BEGIN { printf "%-8s %6.2f %% of one core  (%.1f s CPU in %.1f s)  resident %.1f MB\n",
             n, 100 * c / hz / (t1 - t0), c / hz, t1 - t0, rss / 1024 }'
  stop_app
}

soak() {
  local name=$1 minutes=$2
  prepare "$name"
  local c0 t0 m first='' last=''
  c0=$(cpu_ticks "$app_pid")
  t0=$(now)
  for m in $(seq "$minutes"); do
    sleep 60
    alive "$app_pid" || { echo "$name: the application ended after $((m - 1)) min" >&2; exit 1; }
    last=$(rss_kb "$app_pid")
    [ -z "$first" ] && first=$last
  done
  local c1 t1
  c1=$(cpu_ticks "$app_pid")
  t1=$(now)
  awk -v n="$name" -v m="$minutes" -v a="$first" -v b="$last" -v c="$((c1 - c0))" -v hz="$clk_tck" \
    -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "soak %s, %d min: resident %.1f MB after 1 min, %.1f MB after %d min (%+.2f MB a minute); %.2f %% of one core\n",
             n, m, a / 1024, b / 1024, m, (m > 1 ? (b - a) / 1024 / (m - 1) : 0), 100 * c / hz / (t1 - t0) }'
  stop_app
}

if [ -n "$soak_minutes" ]; then
  soak "$soak_case" "$soak_minutes"
else
  for name in ${cases//,/ }; do measure_case "$name"; done
fi
