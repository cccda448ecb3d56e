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
"$(dirname "$0")/../kit/on_own_x_server.sh" 1280x1024 bash -s "$program" "$sample" "$picture" "$home" <<'INNER'
set -euo pipefail
program=$1 sample=$2 picture=$3 home=$4
"$program" "$sample" >"$home/program.log" 2>&1 &
pid=$!
ended() {
  kill -0 "$pid" 2>/dev/null && return 1
  echo "the program ended before its window showed:" >&2
  cat "$home/program.log" >&2
}
geometry=""
for _ in $(seq 1 300); do
  ended && exit 1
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
# Pictures until the window has drawn its pattern and the layout has
# settled: hundreds of colours on the screen, and the preview area not of
# one colour. The last picture stays.
value() { sed -n "s/^ *$1: *//p" "$home/window.txt" | head -1; }
shown=""
for _ in $(seq 1 120); do
  ended && exit 1
  import -window root "$picture"
  xwininfo -name Tolvarenne >"$home/window.txt"
  left=$(value "Absolute upper-left X")
  top=$(value "Absolute upper-left Y")
  width=$(value "Width")
  height=$(value "Height")
  # The preview area: right of the browser (4260 twips, 284 pixels), below
  # the caption (300 twips, 20 pixels), above the command row.
  import -window root -crop "$((width - 304))x$((height - 110))+$((left + 284))+$((top + 20))" \
    "$home/preview.png"
  colours=$(identify -format '%k' "$picture")
  preview_colours=$(identify -format '%k' "$home/preview.png")
  if [ "$colours" -ge 200 ] && [ "$preview_colours" -ge 2 ]; then
    shown=yes
    break
  fi
  sleep 0.5
done
echo "window ${width}x${height} at $left,$top"
echo "screen picture: $picture, $colours colours"
echo "preview area: $preview_colours colours"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -z "$shown" ]; then
  [ "$colours" -ge 200 ] || echo "the screen holds only $colours colours" >&2
  [ "$preview_colours" -ge 2 ] || echo "the preview area is of one colour" >&2
  exit 1
fi
INNER
