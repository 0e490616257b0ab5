#!/usr/bin/env bash
# vantaskel beside a minimal Qt tray program over the same 100,000-task
# store, in one private X desktop (Xvfb + openbox + trayer + D-Bus):
#   desktop_start_100k  median exec-to-docked-tray-icon time, ours / peer
#   desktop_idle_rss    PSS after 10 s idle, ours / peer
#   desktop_idle_cpu    our CPU time over an idle minute / wall time
# Usage: bench/desktop/run_desktop_bench.sh [BUILD_DIR] [RUNS] [IDLE_SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=${1:-build}
[[ "$build" = /* ]] || build="$root/$build"
runs=${2:-9}
idle=${3:-60}
for f in app/cli/vantaskel app/cli/vtsk bench/desktop_peer bench/desktop_bench_driver; do
  if [[ ! -x "$build/$f" ]]; then
    echo "run_desktop_bench.sh: $build/$f is not built; build first" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VANTASKEL_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
"$build/app/cli/vtsk" add --description "Seed" --command /bin/true \
  --days mon,fri --date 2070-01-03 --time 09:00 >/dev/null
# 99,999 more from the first by SQL, all due long after the run.
sqlite3 "$VANTASKEL_HOME/VTSK.TPS" <<'SQL'
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO "Schedule"("ID","TaskType","Description","Command","ScheduleType","Monday","Friday",
                       "Every","EveryType","Date","Time","Disabled")
SELECT i, 'Run Program', 'Task ' || i, '/bin/true', 'Day of Week', 1, 1, 1, 'hour(s)',
       98000 + (i * 7919) % 10000, 1 + (i * 104729) % 8640000, (i % 4 = 0)
FROM n;
SQL
"$build/app/cli/vtsk" config StartUpMinimized 1 >/dev/null
probe="$build/tests/desktop/desktop_probe"
args=()
[ -x "$probe" ] && args=(--probe "$probe")
"$root/tests/desktop/desktop-session" "${args[@]}" --limit $((idle + 400)) -- \
  "$build/bench/desktop_bench_driver" "$build/app/cli/vantaskel" "$build/bench/desktop_peer" \
  "$VANTASKEL_HOME/VTSK.TPS" "$runs" "$idle"
