#!/usr/bin/env bash
# The AppStream screenshots, taken of the real program: tovan under Xvfb with openbox on a
# demonstration collection of 200 animals, each window saved with ImageMagick's import into
# packaging/linux/screenshots/ and listed with its caption in list.txt there. Run it again when
# the windows change, look at every picture, and publish them at the address the metainfo names.
#   bash scripts/screenshots.sh [BUILD_DIR]      (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
out=$PWD/packaging/linux/screenshots
bash scripts/apt-install.sh xvfb openbox xdotool x11-utils imagemagick

work=$(mktemp -d /tmp/tovan-shots.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 150 200); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

export HOME=$work/home
mkdir -p "$HOME/.config/tovan"
unset TOVAN_WORKSTATION XDG_CONFIG_HOME
touch "$HOME/.config/tovan/splash.ini" # no splash over the first picture
cli=$build/src/cli/tovan-cli
"$cli" init >/dev/null
"$cli" demo --animals 200 --seed 11 >/dev/null
# Shown first: a female in her rack, unsold, with both parents.
code=$("$cli" sql "SELECT c.Code FROM master m JOIN mastercodes c ON c.Id = m.Id WHERE m.rackid <> '' AND m.Sold = 0
                   AND m.Sex = 'F' AND m.SireID <> '' AND m.DamID <> '' ORDER BY m.Id LIMIT 1" | sed -n 2p)
[ -n "$code" ] || { echo "no animal to show in the demonstration"; exit 1; }

"$build/src/app/tovan" >"$work/tovan.log" 2>&1 &
app=$!
pids+=("$app")

# The main window: the program's active window of ordinary size; the first start's questions
# (feeder tracking, the default date) are answered with their defaults on the way.
main=
for _ in $(seq 300); do
  kill -0 "$app" 2>/dev/null || { cat "$work/tovan.log"; echo "the program ended"; exit 1; }
  w=$(xdotool getactivewindow 2>/dev/null || true)
  if [ -n "$w" ]; then
    eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(WIDTH|HEIGHT)=')"
    if [ "$HEIGHT" -ge 500 ]; then main=$w; break; fi
    xdotool key Return
    sleep 0.5
  fi
  sleep 0.1
done
[ -n "$main" ] || { echo "no main window"; exit 1; }
sleep 1.5
# Scanned into the Scanning Box, as a keeper finds an animal.
xdotool key --window "$main" F5
sleep 0.5
xdotool type --delay 40 "$code"
sleep 1.5

rm -f "$out"/*.png
mkdir -p "$out"
: >"$out/list.txt"
shot() {
  import -window "$1" "$out/$2"
  printf '%s\t%s\n' "$2" "$3" >>"$out/list.txt"
}
shot "$main" animal-record.png "The record of an animal: species, morph, dates, its place in a rack and its prices"
xdotool key --window "$main" ctrl+Tab
sleep 1
shot "$main" activity-log.png "The husbandry log of an animal: feedings with their cost, measurements, cage maintenance"
xdotool key --window "$main" F8
sleep 1.5
w=$(xdotool getactivewindow)
[ "$w" != "$main" ] && shot "$w" clutch-records.png "The clutches of the last year, each with its hatchlings' records"
xdotool key Escape
sleep 0.5
kill "$app"
echo "Screenshots in $out:"
cat "$out/list.txt"
