# Sourced by the scripts: `quiet LOG MESSAGE COMMAND...` prints "MESSAGE..." and runs COMMAND with its
# output appended to LOG; it ends the line with "done", or on failure shows the log's last lines and
# ends the script with the command's status.
quiet() {
  local log=$1 message=$2 status=0
  shift 2
  mkdir -p "$(dirname "$log")"
  printf '%s... ' "$message"
  "$@" >>"$log" 2>&1 </dev/null || status=$?
  if ((status == 0)); then
    echo "done"
    return 0
  fi
  echo "failed"
  echo "---- last lines of $log" >&2
  tail -n 40 "$log" >&2
  exit "$status"
}
