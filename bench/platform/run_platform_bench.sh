#!/usr/bin/env bash
# Runs platform_bench inside a private headless desktop (it needs X).
# Usage: run_platform_bench.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=${1:-build}
[[ "$build" = /* ]] || build="$root/$build"
probe="$build/tests/desktop/desktop_probe"
args=()
[ -x "$probe" ] && args=(--probe "$probe")
exec "$root/tests/desktop/desktop-session" "${args[@]}" --limit 300 -- \
  "$build/bench/platform_bench" --benchmark_min_time=0.2 --benchmark_color=false
