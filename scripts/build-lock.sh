# Sourced by scripts that build: runs the rest of the calling script under the shared build lock
# (/tmp/tovan-build.lock), unless a process that started it already holds that lock (a developer's
# `flock /tmp/tovan-build.lock bash scripts/...`, or package.sh running its test), which would
# otherwise wait for itself.
tovan_build_lock=${TOVAN_BUILD_LOCK:-/tmp/tovan-build.lock} # another lock file for a machine of its own
tovan_lock_held_by_caller() {
  [ -e "$tovan_build_lock" ] || return 1
  local inode holders pid
  inode=$(stat -c %i "$tovan_build_lock")
  # Granted locks only (waiters are shown with "->"): "N: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE ..."
  holders=$(awk -v ino="$inode" '$2 == "FLOCK" { n = split($6, part, ":"); if (part[n] == ino) print $5 }' /proc/locks)
  [ -n "$holders" ] || return 1
  pid=$$
  while [ "$pid" -gt 1 ]; do
    for h in $holders; do [ "$h" = "$pid" ] && return 0; done
    pid=$(awk '/^PPid:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 1)
  done
  return 1
}
if ! tovan_lock_held_by_caller; then
  exec flock "$tovan_build_lock" bash "$(readlink -f "$0")" "$@"
fi
