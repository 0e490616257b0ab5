#!/usr/bin/env bash
# vtsk as whole processes, timed with hyperfine beside a peer:
#   cli_next_100k_weekly  "vtsk next ID -n 100000" for a Mon/Fri 09:00 task
#                         vs systemd-analyze calendar --iterations=100000
#   cli_first_due_100k    cold start of "vtsk list -n 1" on 100,000 tasks
#                         vs a minimal C program running the raw first-due query
# Prints "RATIO <case> <ours/peer>" from the median times (the machine is
# shared: a few slow outliers move the mean far more than the median).
# Tasks end on 31 December 2099, so "vtsk next -n 100000" of a Mon/Fri task
# yields only the moments up to then (about 7,600 from 2027); the extra case
# cli_next_weekly_to_2099 gives systemd-analyze that same number of
# iterations, for a comparison of equal work.
# Usage: bench/app/run_cli.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
vtsk="$build/app/cli/vtsk"
raw="$build/bench/first_due_raw"
for f in "$vtsk" "$raw"; do
  if [[ ! -x $f ]]; then
    echo "run_cli.sh: $f is not built; build first" >&2
    exit 1
  fi
done
if ! command -v hyperfine >/dev/null; then
  echo "run_cli.sh: hyperfine is not installed (apt-get install hyperfine)" >&2
  exit 1
fi
vtsk=$(realpath "$vtsk")
raw=$(realpath "$raw")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

median_of() {   # the median of result $2 (0-based) in hyperfine's JSON file $1
  if command -v jq >/dev/null; then
    jq -r ".results[$2].median" "$1"
  else
    grep -o '"median": *[0-9.e+-]*' "$1" | sed -n "$(($2 + 1))p" | sed 's/.*: *//'
  fi
}
ratio() {   # RATIO line from two medians
  awk -v a="$2" -v b="$3" -v name="$1" 'BEGIN { printf "RATIO %s %.4f\n", name, a / b }'
}

# --- next: 100,000 moments of a weekly task
weekly="$work/weekly"
"$vtsk" add --data "$weekly" --description "Weekly" --command /bin/true \
  --days mon,fri --date 2027-01-04 --time 09:00 >/dev/null
if command -v systemd-analyze >/dev/null; then
  hyperfine -N --warmup 3 --min-runs 10 --export-json "$work/next.json" \
    "$vtsk next 1 -n 100000 --data $weekly" \
    "env TZ=:/etc/localtime systemd-analyze calendar --iterations=100000 'Mon,Fri *-*-* 09:00'"
  ratio cli_next_100k_weekly "$(median_of "$work/next.json" 0)" "$(median_of "$work/next.json" 1)"
  moments=$("$vtsk" next 1 -n 100000 --data "$weekly" | wc -l)
  echo "vtsk next printed $moments moments (the last: $("$vtsk" next 1 -n 100000 --data "$weekly" | tail -1))"
  hyperfine -N --warmup 3 --min-runs 10 --export-json "$work/next_equal.json" \
    "$vtsk next 1 -n 100000 --data $weekly" \
    "env TZ=:/etc/localtime systemd-analyze calendar --iterations=$moments 'Mon,Fri *-*-* 09:00'"
  ratio cli_next_weekly_to_2099 "$(median_of "$work/next_equal.json" 0)" \
    "$(median_of "$work/next_equal.json" 1)"
else
  echo "run_cli.sh: systemd-analyze is not installed (Debian package systemd);" \
       "cli_next_100k_weekly skipped" >&2
fi

# --- first due task of 100,000
big="$work/big"
"$vtsk" add --data "$big" --description "Seed" --command /bin/true \
  --days mon,fri --date 2030-01-04 --time 09:00 >/dev/null
# 99,999 more rows made from the first by SQL (adding them one process at a
# time would take minutes); dates spread over the years, a quarter disabled.
sqlite3 "$big/VTSK.TPS" <<'SQL'
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO "Schedule"("ID","TaskType","Description","Command","ScheduleType","Monday","Friday",
                       "Every","EveryType","Date","Time","Disabled")
SELECT i, 'Run Program', 'Task ' || i, '/bin/true', 'Day of Week', 1, 1, 1, 'hour(s)',
       82000 + (i * 7919) % 20000, 1 + (i * 104729) % 8640000, (i % 4 = 0)
FROM n;
SQL
hyperfine -N --warmup 5 --min-runs 30 --export-json "$work/first.json" \
  "$vtsk list -n 1 --data $big" \
  "$raw $big/VTSK.TPS"
ratio cli_first_due_100k "$(median_of "$work/first.json" 0)" "$(median_of "$work/first.json" 1)"
