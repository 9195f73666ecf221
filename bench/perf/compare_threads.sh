#!/bin/bash
# Shows that analysing files on several threads changes nothing in the results: runs
# "quorvex /H --jobs 1" and "quorvex /H --jobs N" over each set of the corpus and compares
# every report byte for byte (see compare_runs.sh).
#
#   bench/perf/compare_threads.sh [build folder] [N]      (defaults: build, 2)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
echo "1 thread against ${2:-2}:"
exec "$here/compare_runs.sh" "$build" 1 "$build" "${2:-2}"
