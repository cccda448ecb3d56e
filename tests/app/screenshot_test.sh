#!/usr/bin/env bash
# Starts the built program as a user would, under Xvfb, with a fresh private
# home and data folder and a pattern file on its command line; takes a
# picture of the screen once its window stands, ends the program by its
# process id and checks that the picture is not blank: hundreds of colours,
# and the preview area not of one colour.
# Usage: screenshot_test.sh <program> <pattern file> <picture.png>
set -euo pipefail
program=$1
sample=$2
picture=$3

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/data" "$home/config" "$home/cache"
mkdir -m 700 "$home/run"
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
  XDG_RUNTIME_DIR=$home/run
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$program" "$sample" "$picture" "$home" <<'INNER'
set -euo pipefail
program=$1 sample=$2 picture=$3 home=$4
"$program" "$sample" >"$home/program.log" 2>&1 &
pid=$!
geometry=""
for _ in $(seq 1 150); do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended before its window showed:" >&2
    cat "$home/program.log" >&2
    exit 1
  fi
  if info=$(xwininfo -name Tolvarenne 2>/dev/null) && grep -q "IsViewable" <<<"$info"; then
    geometry=$info
    break
  fi
  sleep 0.2
done
if [ -z "$geometry" ]; then
  echo "no window appeared" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
fi
# Let the window draw and the layout settle.
sleep 3
import -window root "$picture"
xwininfo -name Tolvarenne >"$home/window.txt"
value() { sed -n "s/^ *$1: *//p" "$home/window.txt" | head -1; }
left=$(value "Absolute upper-left X")
top=$(value "Absolute upper-left Y")
width=$(value "Width")
height=$(value "Height")
# The preview area: right of the browser (4260 twips, 284 pixels), below the
# caption (300 twips, 20 pixels), above the command row.
import -window root -crop "$((width - 304))x$((height - 110))+$((left + 284))+$((top + 20))" \
  "$home/preview.png"
echo "window ${width}x${height} at $left,$top"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
INNER

colours=$(identify -format '%k' "$picture")
echo "screen picture: $picture, $colours colours"
if [ "$colours" -lt 200 ]; then
  echo "the screen holds only $colours colours" >&2
  exit 1
fi
preview_colours=$(identify -format '%k' "$home/preview.png")
echo "preview area: $preview_colours colours"
if [ "$preview_colours" -lt 2 ]; then
  echo "the preview area is of one colour" >&2
  exit 1
fi
