#!/usr/bin/env bash
# Start-up of the program beside a bare Qt Widgets window, under Xvfb, runs of the two taking turns:
#  1. in an empty folder, the time from the start to the mapped main window, and the memory then;
#  2. with a workbook of 100,000 rows, the time until the start-up window answers (_NET_WM_PING).
# Usage: bench/startup/startup_bench.sh [BUILD_DIR] [RUNS] [DISPLAY_NUMBER] [ROWS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-11}
disp=${3:-99}
probe=$build/bench/startup_probe
bare=$build/bench/bare_window
app=$build/app

Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$disp" QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=0
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# A program folder as it ships: the executable, its picture and the web engine module.
folder() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$app/kalvero" "$app/kalvero.jpg" "$app/kalvero_web.so" "$app/kalvero_web_view.so" "$1/"
}

# field NAME FILE: the values of NAME in the probe's lines, one a line.
field() { awk -v k="$1" '{for (i = 1; i < NF; i++) if ($i == k) print $(i + 1)}' "$2"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "empty folder: $runs runs each after one warm-up"
: >"$work/a"
: >"$work/b"
for i in $(seq 0 "$runs"); do
  folder "$work/empty"
  out=$("$probe" "gV Kalvero" "$work/empty/kalvero")
  bout=$("$probe" "bare window" "$bare")
  [ "$i" -eq 0 ] && continue
  echo "$out" >>"$work/a"
  echo "$bout" >>"$work/b"
done
paste -d' ' <(field mapped_ms "$work/a") <(field mapped_ms "$work/b") | awk '{print $1 / $2}' >"$work/ratios"
printf '  main window mapped  %8.1f ms, %6.1f MB\n' "$(field mapped_ms "$work/a" | median)" "$(field rss_kb "$work/a" | median | awk '{print $1 / 1024}')"
printf '  bare window mapped  %8.1f ms, %6.1f MB\n' "$(field mapped_ms "$work/b" | median)" "$(field rss_kb "$work/b" | median | awk '{print $1 / 1024}')"
printf '  ratio (median of the pairs) %.2f\n' "$(median <"$work/ratios")"

rows=${4:-100000}
folder "$work/shop"
"$build/bench/make_workbook" "$work/shop" "$rows"
echo "workbook of $rows rows: $runs runs after one warm-up"
: >"$work/c"
for i in $(seq 0 "$runs"); do
  out=$("$probe" --ping "Kalvero" "$work/shop/kalvero")
  [ "$i" -eq 0 ] && continue
  echo "$out" >>"$work/c"
done
printf '  start-up window mapped %8.1f ms, answers %8.1f ms, %6.1f MB\n' "$(field mapped_ms "$work/c" | median)" \
  "$(field answered_ms "$work/c" | median)" "$(field rss_kb "$work/c" | median | awk '{print $1 / 1024}')"
