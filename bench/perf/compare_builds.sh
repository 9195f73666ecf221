#!/bin/bash
# Shows that a change to the program changes nothing in its results: runs two builds (for
# example main before and after a speed change) over each set of the corpus and compares every
# report byte for byte (see compare_runs.sh).
#
#   bench/perf/compare_builds.sh <old build folder> <new build folder>
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <old build folder> <new build folder>" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
echo "$1 against $2:"
exec "$here/compare_runs.sh" "$1" 0 "$2" 0
