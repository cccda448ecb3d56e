#!/usr/bin/env bash
# on_own_x_server.sh <width>x<height> <command> [<argument>...]
# Runs the command on an X server of its own (Xvfb, one screen of that size
# at 24 bits), for Qt on the xcb platform. The server picks a free display
# number and holds it for its whole life (-displayfd): no other X server of
# the machine, another test run's included, can take that number, as two
# servers picking a number from the lock files they see could. Only clients
# given the server's cookie connect. The server ends with the command, whose
# exit status is this script's; both end with this script however it ends
# (a ctest timeout kills it outright, which runs no trap).
set -euo pipefail
screen=$1
shift

place=$(mktemp -d)
server=""
end_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$place"
}
trap end_server EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server reads every cookie of its file whatever display the entry
# names; clients look theirs up by the display number, known once it runs.
cookie=$(mcookie)
touch "$place/server" "$place/client"
xauth -q -f "$place/server" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
mkfifo "$place/number"
setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -auth "$place/server" \
  3>"$place/number" </dev/null >"$place/log" 2>&1 &
server=$!
# The number comes once the server takes connections; nothing when it ends
# first. A busy machine may take a while to start it, but well inside the
# shortest limit of a test run on it (120 s), so that a failed start says so.
number=""
read -r -t 40 number <"$place/number" || true
if ! [[ $number =~ ^[0-9]+$ ]]; then
  echo "on_own_x_server.sh: Xvfb did not start:" >&2
  cat "$place/log" >&2
  exit 1
fi
export DISPLAY=:$number XAUTHORITY=$place/client QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"

status=0
setpriv --pdeathsig TERM "$@" || status=$?
exit "$status"
