#!/usr/bin/env bash
# The real program as a keeper runs it: under Xvfb with a window manager (openbox), driven by
# xdotool as the keyboard and as a keyboard-wedge scanner (characters typed with a delay). It fails
# on a crash, a scan that was not stored, or a window left behind another.
#   keeper_evening.sh BUILD_DIR      (E2E_SHOTS=DIR keeps a screenshot of every step)
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
tovan=$build/src/app/tovan
cli=$build/src/cli/tovan-cli
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d /tmp/tovan-e2e.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own.
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
unset QT_QPA_PLATFORM # the real window system, not the tests' offscreen one
for _ in $(seq 50); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# An empty home: the first start of a new keeper.
export HOME=$work/home
mkdir -p "$HOME"
unset TOVAN_WORKSTATION XDG_CONFIG_HOME
base=$HOME/Tovan
step=0
app_pid=

# To stderr: it may run inside $(...).
fail() {
  {
    echo "FAIL: $*"
    [ -f "$work/tovan.log" ] && { echo "--- program output"; cat "$work/tovan.log"; }
  } >&2
  shot "failure"
  exit 1
}
shot() {
  step=$((step + 1))
  [ -n "${E2E_SHOTS:-}" ] || return 0
  mkdir -p "$E2E_SHOTS"
  import -window root "$E2E_SHOTS/$(printf %02d "$step")-$1.png" 2>/dev/null || true
}
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended ($1)"; }
# Read while the program runs: another workstation's read may meet its write lock for a moment.
sql() {
  local out
  for _ in $(seq 20); do
    if out=$("$cli" --base "$base" sql "$1" 2>/dev/null); then
      printf '%s\n' "$out" | tail -n +2
      return 0
    fi
    sleep 0.5
  done
  fail "tovan-cli sql failed: $1"
}

# The program's windows that are on screen, bottom to top as the window manager stacks them.
stacked() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed 's/.* = //')" = "$app_pid" ] && echo $((w))
  done
  return 0 # a window that went meanwhile, or one of another program last, is no failure
}
# DIALOG or NORMAL; a question at start belongs to no window, so the window manager sees a small
# ordinary window: counted as a dialog.
window_type() {
  local type HEIGHT=0
  type=$(xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed 's/.*_NET_WM_WINDOW_TYPE_//; s/,.*//') || true
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep HEIGHT)"
  if [ "$type" = NORMAL ] && [ "$HEIGHT" -lt 420 ]; then echo DIALOG; else echo "$type"; fi
}
active() { xdotool getactivewindow 2>/dev/null || echo 0; }

# Waits until the active window is the program's, of this type (NORMAL, DIALOG or ANY), its title
# starting so (message boxes carry the program's name), and on top of all the program's windows;
# prints it.
wait_active() {
  local type=$1 what=$2 title=${3:-Tovan Husbandry Database} w top
  for _ in $(seq 150); do
    alive "$what"
    w=$(active)
    top=$(stacked | tail -1 || true)
    if [ "$w" != 0 ] && [ "$w" = "$top" ] && { [ "$type" = ANY ] || [ "$(window_type "$w")" = "$type" ]; } &&
       [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "$title"* ]]; then
      sleep 0.3
      echo "$w"
      return 0
    fi
    sleep 0.1
  done
  fail "no $what in front (active window $(active) \"$(xdotool getwindowname "$(active)" 2>/dev/null)\", top of the program's windows ${top:-none})"
}

# Waits until a window of the program is active and on top of its windows; prints it.
wait_active_any() {
  local w top
  for _ in $(seq 150); do
    alive "$1"
    w=$(active)
    top=$(stacked | tail -1 || true)
    if [ "$w" != 0 ] && [ "$w" = "$top" ]; then
      sleep 0.3
      echo "$w"
      return 0
    fi
    sleep 0.1
  done
  fail "no $1 in front (active window $(active), top of the program's windows ${top:-none})"
}

# A scanner: the characters of a code at scanner speed, into whatever has the focus.
scan() { xdotool type --delay 40 "$1"; sleep 0.8; alive "scan $1"; }
key() { xdotool key --delay 60 "$@"; sleep 0.5; }

start_program() {
  "$tovan" >>"$work/tovan.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
}

quit_program() {
  key ctrl+F4
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not quit"
  wait "$app_pid" || fail "the program ended with status $?"
}

echo "== first start on an empty home"
start_program
wait_active DIALOG "question about the missing data folder" >/dev/null
shot first-question
sleep 3.5 # longer than the splash lived: the question must outlive it
alive "first question held open"
key Return # Start with an empty data folder
# Then the first start's other questions and messages (feeder inventory tracking), each answered
# with its default, each in front when it comes, until the main window is there.
for _ in $(seq 6); do
  w=$(wait_active_any "first start's next window")
  [ "$(window_type "$w")" = NORMAL ] && break
  shot first-start-question
  key Return
done
wait_active NORMAL "main window" >/dev/null
shot main-window
[ -f "$base/Data/hh.sqlite3" ] || fail "no data folder made at $base"
quit_program

echo "== a collection to scan"
"$cli" --base "$base" demo --animals 24 --seed 7 >/dev/null
# The female lives in a rack: the rack window opens on hers.
female=$(sql "SELECT m.Id FROM master m JOIN mastercodes c ON c.Id = m.Id JOIN tubs t ON t.Animalid = m.Id WHERE m.Sex = 'F' AND m.Species = 'Python regius' ORDER BY m.Id LIMIT 1")
male=$(sql "SELECT m.Id FROM master m JOIN mastercodes c ON c.Id = m.Id WHERE m.Sex = 'M' AND m.Species = 'Python regius' ORDER BY m.Id LIMIT 1")
[ -n "$female" ] && [ -n "$male" ] || fail "the demonstration has no ball python pair"
code_of() { sql "SELECT Code FROM mastercodes WHERE Id = '$1'"; }
food_code=$(sql "SELECT code FROM fooditems WHERE code IS NOT NULL ORDER BY code LIMIT 1")
food_name=$(sql "SELECT Itemname FROM fooditems WHERE code = '$food_code'")
count() { sql "SELECT COUNT(*) FROM activity WHERE Id = '$female' AND Activity = '$1' AND Date = '$(date +%Y-%m-%d)'"; }

echo "== a scanned evening"
start_program
wait_active NORMAL "main window" >/dev/null
key F5
scan "$(code_of "$female")"
# A scan stored at once adds one record of its kind (the demonstration may have one of today).
stored_once() {
  local kind=$1 code=$2 before
  before=$(count "$kind")
  scan "$code"
  [ "$(count "$kind")" = $((before + 1)) ] || fail "$3"
}
feeds=$(sql "SELECT COUNT(*) FROM activity WHERE Id = '$female' AND Activity = 'Feed' AND FoodType = '$food_name' AND Date = '$(date +%Y-%m-%d)'")
scan "FEED${food_code}"
[ "$(sql "SELECT COUNT(*) FROM activity WHERE Id = '$female' AND Activity = 'Feed' AND FoodType = '$food_name' AND Date = '$(date +%Y-%m-%d)'")" = $((feeds + 1)) ] ||
  fail "the scanned feeding was not stored"
stored_once Shed "SHED^" "the shed scanned after a feeding was not stored"
stored_once Defecate "DEFE^" "the second scan stored at once was lost"
shot after-saved-at-once
scan "PAIR^"
wait_active ANY "Record Activity for the pairing" "Record Activity" >/dev/null
shot pairing-window
scan "$(code_of "$male")"
wait_active NORMAL "main window after the pairing" >/dev/null
[ "$(sql "SELECT COUNT(*) FROM activity WHERE Id = '$female' AND Activity = 'Pairing' AND PairedWith = '$male'")" -ge 1 ] ||
  fail "the pairing with the scanned male was not stored"
scan "WGHT^"
wait_active ANY "Record Activity for the weight" "Record Activity" >/dev/null
scan "1234"
key ctrl+bracketright # Finish Activity Code
wait_active NORMAL "main window after the weight" >/dev/null
[ "$(sql "SELECT COUNT(*) FROM activity WHERE Id = '$female' AND Activity = 'Measurements' AND Weight = 1234 AND Date = '$(date +%Y-%m-%d)'")" = 1 ] ||
  fail "the scanned weight was not stored"
stored_once Urate "URAT^" "a scan after a closed window was lost"
shot evening-done

# Messages and questions in a row, each in front when it comes, each answered with Enter, until the
# window named is active again.
answer_until() {
  local w name
  for _ in $(seq 12); do
    w=$(wait_active_any "$1")
    name=$(xdotool getwindowname "$w" 2>/dev/null || true)
    if [ "$(window_type "$w")" = DIALOG ] && [[ "$name" == "Tovan Husbandry Database"* ]]; then
      shot message
      key Return
    elif [[ "$name" == "$2"* ]]; then
      sleep 0.7 # a next message may still be on its way
      [ "$(active)" = "$w" ] && return 0
    else
      sleep 0.3 # a window on its way out
    fi
  done
  fail "$1: not in front after the messages (active \"$(xdotool getwindowname "$(active)" 2>/dev/null)\")"
}

echo "== a rack feeding"
rack=$(sql "SELECT Rackid FROM tubs WHERE Animalid = '$female'")
fed() { sql "SELECT COUNT(*) FROM activity a JOIN tubs t ON t.Animalid = a.Id WHERE t.Rackid = '$rack' AND a.Activity = 'Feed' AND a.Date = '$(date +%Y-%m-%d)'"; }
housed=$(sql "SELECT COUNT(*) FROM tubs t JOIN master m ON m.Id = t.Animalid WHERE t.Rackid = '$rack'")
fed_before=$(fed)
key ctrl+r
wait_active ANY "rack window" "Rack Operations" >/dev/null
shot rack-window
key alt+a # Select All
key alt+r # Prep. Feedings: a message, and a warning when some animal was never fed
answer_until "rack window after preparing" "Rack Operations"
shot rack-prepared
key alt+o # Post Feedings
wait_active DIALOG "question before posting" >/dev/null
key alt+y
answer_until "main window after posting" "Tovan Husbandry Database"
[ "$(fed)" = $((fed_before + housed)) ] || fail "the rack feeding stored $(($(fed) - fed_before)) feedings for $housed animals"

echo "== a backup and a restore"
key ctrl+b
wait_active ANY "Backup/Restore window" "Backup/Restore" >/dev/null
shot backup-window
key alt+b # Backup Database
answer_until "main window after the backup" "Tovan Husbandry Database"
[ -n "$(find "$HOME" -name 'THD47_*.thd' -size +1k)" ] || fail "no backup archive was written"
sheds=$(count Shed)
stored_once Shed "SHED^" "a shed scanned after the backup was not stored"
key ctrl+b
wait_active ANY "Backup/Restore window with the backup" "Backup/Restore" >/dev/null
key alt+r # Restore Database: the newest backup is chosen
for what in "restore starting" "the backup named"; do # two messages, then the question
  wait_active DIALOG "message: $what" >/dev/null
  key Return
done
wait_active DIALOG "question before the restore" >/dev/null
shot restore-question
key shift+Tab # from No, the default, to Yes
key Return
answer_until "main window after the restore" "Tovan Husbandry Database"
[ "$(count Shed)" = "$sheds" ] || fail "the restore did not bring the store back to the backup"
stored_once Shed "SHED^" "a scan after the restore was lost"

quit_program
"$cli" --base "$base" check >/dev/null || fail "the store is not consistent after the evening"
echo "PASS"
