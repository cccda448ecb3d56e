#!/usr/bin/env bash
# The tests' own print queue. `print_queue.sh start <folder> <queue>` starts
# a CUPS scheduler (cupsd -f) whose configuration, spool, cache, logs and
# socket all lie in <folder>, with one queue <queue> backed by cups-pdf,
# which writes each job as a PDF into <folder>/cups-pdf/out;
# `print_queue.sh stop <folder>` stops it. Clients reach it through
# CUPS_SERVER=<folder>/run/cups.sock; the machine's own scheduler, queues and
# settings are never asked or changed.
#
# cups-pdf reads its settings only from /etc/cups, and the machine's
# confinement profiles (AppArmor) allow the scheduler and cups-pdf only
# their usual folders. So the scheduler runs in a mount namespace of its
# own, in which the folder's parts are mounted over those usual folders
# (and a private /run holds /run/cups): inside it every path is the usual
# one, outside it nothing is written but <folder>. The filters, run as the
# user lp, reach the spool wherever the build folder lies. A namespace of
# one's own takes root, as CI has.
set -euo pipefail

action=${1:-}
folder=${2:-}
queue=${3:-tolvarenne-test}
usage() { echo "usage: $0 start|stop <folder> [queue]" >&2; exit 2; }
[ -n "$action" ] && [ -n "$folder" ] || usage
folder=$(realpath -m -- "$folder")
[ "$folder" != / ] || usage
socket=$folder/run/cups.sock
# Every process of a scheduler on this folder carries this in its
# environment, so a scheduler an earlier run left is found and stopped.
marker=TOLVARENNE_PRINT_QUEUE_FOLDER=$folder
# The scheduler's launcher (timeout) and the scheduler (cupsd), as the
# scheduler's shell writes them at its start.
pid_file=$folder/scheduler.pid
# A scheduler whose stop never came ends after this many seconds.
lifetime=3600
# How long a stop waits for the scheduler to end after asking it (TERM),
# and after ending it (KILL), in tenths of a second.
term_wait=50
kill_wait=20

fail() {
  echo "print queue: $*" >&2
  local log
  for log in "$folder/log/error_log" "$folder/log/cupsd.out"; do
    [ -s "$log" ] && { echo "--- $log" >&2; tail -n 30 "$log" >&2; }
  done
  exit 1
}

# True while process $1 runs with the marker (a process number taken again
# by another program, or a zombie, has not got it).
ours() { grep -qzxF -- "$marker" "/proc/$1/environ" 2>/dev/null; }

# The processes of the pid file that still run; when there are none, every
# process that carries the marker: a scheduler started without the file, or
# one whose file has gone. One grep reads every process's environment.
our_processes() {
  local pid found=""
  if [ -r "$pid_file" ]; then
    for pid in $(tr -cs '0-9' ' ' <"$pid_file"); do
      if ours "$pid"; then found+=" $pid"; fi
    done
  fi
  if [ -z "$found" ]; then
    found=$(grep -lszxF -- "$marker" /proc/[0-9]*/environ | sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p' |
      grep -vxF -- "$$" || true)
  fi
  echo $found
}

# True once none of the processes $2... runs, waiting up to $1 tenths of a
# second for that.
ended_within() {
  local tenths=$1 pid
  shift
  for pid; do
    while ours "$pid"; do
      [ "$tenths" -gt 0 ] || return 1
      tenths=$((tenths - 1))
      sleep 0.1
    done
  done
}

stop() {
  local pids
  pids=$(our_processes)
  if [ -n "$pids" ]; then
    kill -TERM $pids 2>/dev/null || true
    if ! ended_within "$term_wait" $pids; then
      kill -KILL $pids 2>/dev/null || true
      ended_within "$kill_wait" $pids || fail "the scheduler on $folder did not stop"
    fi
  fi
  rm -f -- "$pid_file"
}

write_configuration() {
  mkdir -p "$folder"/{etc,run,spool,cache,log,cups-pdf/out,cups-pdf/tmp}
  chmod 0755 "$folder" "$folder/run"
  # The paths as the scheduler sees them, in its namespace.
  cat >"$folder/etc/cups-files.conf" <<EOF
User lp
Group lp
SystemGroup root
FileDevice No
EOF
  cat >"$folder/etc/cupsd.conf" <<EOF
Listen /run/cups/cups.sock
LogLevel info
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
PreserveJobHistory Yes
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  # cups-pdf writes as the job's user; Label adds the job's number to the
  # file's name, so that no job's file replaces another's.
  cat >"$folder/etc/cups-pdf.conf" <<EOF
Out /var/spool/cups-pdf/out
AnonDirName /var/spool/cups-pdf/out
GSTmp /var/spool/cups-pdf/tmp
Grp root
Label 1
EOF
}

start() {
  [ "$(id -u)" -eq 0 ] || fail "the scheduler of the print queue tests needs root (a mount namespace of its own)"
  local tool
  for tool in cupsd lpadmin lpstat unshare timeout; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
  done
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  [ -x /usr/lib/cups/backend/cups-pdf ] && [ -f "$ppd" ] ||
    fail "cups-pdf is missing (scripts/install-deps.sh installs printer-driver-cups-pdf)"
  local dir
  for dir in /etc/cups /var/spool/cups /var/cache/cups /var/log/cups /var/spool/cups-pdf; do
    [ -d "$dir" ] || fail "$dir is missing (scripts/install-deps.sh installs cups and cups-pdf)"
  done
  # A local socket's path has room for 107 bytes.
  [ ${#socket} -le 100 ] || fail "the socket path $socket is too long for a local socket"

  stop
  rm -rf -- "$folder"
  write_configuration
  env "$marker" timeout --signal=TERM "$lifetime" unshare --mount --propagation private -- /bin/sh -c '
    set -e
    echo "$PPID $$" >"$1/scheduler.pid"
    mount -t tmpfs -o mode=0755 tmpfs /run
    mkdir /run/cups
    mount --bind "$1/run" /run/cups
    mount --bind "$1/etc" /etc/cups
    mount --bind "$1/spool" /var/spool/cups
    mount --bind "$1/cache" /var/cache/cups
    mount --bind "$1/log" /var/log/cups
    mount --bind "$1/cups-pdf" /var/spool/cups-pdf
    exec cupsd -f' sh "$folder" </dev/null >"$folder/log/cupsd.out" 2>&1 &
  local launcher=$! tries
  for tries in $(seq 100); do
    [ -S "$socket" ] && lpstat -h "$socket" -r >/dev/null 2>&1 && break
    kill -0 "$launcher" 2>/dev/null || fail "the scheduler ended at its start"
    sleep 0.1
  done
  lpstat -h "$socket" -r >/dev/null 2>&1 || { stop; fail "the scheduler did not answer on $socket"; }
  lpadmin -h "$socket" -p "$queue" -E -v "cups-pdf:/" -P "$ppd" >"$folder/log/lpadmin.out" 2>&1 ||
    { stop; fail "lpadmin could not add the queue $queue: $(cat "$folder/log/lpadmin.out")"; }
  lpstat -h "$socket" -a "$queue" 2>&1 | grep -q "accepting" || { stop; fail "the queue $queue does not take jobs"; }
  echo "print queue $queue ready on $socket"
}

case "$action" in
  start) start ;;
  stop) stop; echo "print queue on $folder stopped" ;;
  *) usage ;;
esac
