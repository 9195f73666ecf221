#!/bin/bash
# Shows that analysing files on several threads changes nothing in the results: runs
# "quorvex /H --jobs 1" and "quorvex /H --jobs N" over each set of the corpus of
# fetch_corpus.sh (normal runs, and the differential run of diff/old against diff/new) and
# compares every report byte for byte, with the date and time of the run taken out (chart
# pictures, which carry their creation time, are compared by size only).
#
#   bench/perf/compare_threads.sh [build folder] [N]      (defaults: build, 2)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
threads=${2:-2}
corpus=${QVX_CORPUS:-$root/bench/corpus}
quorvex=$build/bin/quorvex
[ -d "$corpus/c" ] || { echo "no corpus in $corpus: run bench/perf/fetch_corpus.sh" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# run <jobs> <label> <quorvex arguments...>: a run with its own settings; its reports go to
# $scratch/<label>-<jobs>.
run() {
  local jobs=$1 label=$2 project=$3
  shift 3
  rm -rf "$scratch/home"
  mkdir -p "$scratch/home/Documents"
  HOME=$scratch/home XDG_DOCUMENTS_DIR=$scratch/home/Documents "$quorvex" /H --jobs "$jobs" "/P:$project/" "$@" \
    > "$scratch/$label-$jobs.out"
  mv "$project/.QVXReports" "$scratch/$label-$jobs"
  rm -rf "$project/.Previous"
}

# Report text without the run's date and time; UTF-16 reports are read byte by byte.
normalised() {
  tr -d '\000' < "$1" | sed -E 's/[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?( ?[AP]M)?/#/g; s#[0-9]{1,4}[-/.][0-9]{1,2}[-/.][0-9]{1,4}#\##g'
}

status=0
compare() {
  local label=$1 one=$scratch/$1-1 many=$scratch/$1-$threads files=0 differ=0
  if ! diff <(cd "$one" && find . -type f | sort) <(cd "$many" && find . -type f | sort) >/dev/null; then
    echo "$label: the two runs wrote different sets of reports"; status=1; return
  fi
  while IFS= read -r file; do
    files=$((files + 1))
    if [[ $file == *.png ]]; then
      [ "$(stat -c %s "$one/$file")" = "$(stat -c %s "$many/$file")" ] || { echo "  differs: $file"; differ=$((differ + 1)); }
    elif ! cmp -s <(normalised "$one/$file") <(normalised "$many/$file"); then
      echo "  differs: $file"; differ=$((differ + 1))
    fi
  done < <(cd "$one" && find . -type f | sort)
  cmp -s "$scratch/$label-1.out" "$scratch/$label-$threads.out" || { echo "  the printed summaries differ"; differ=$((differ + 1)); }
  echo "$label: $files reports, $differ differ (1 thread against $threads)"
  [ "$differ" = 0 ] || status=1
}

for set in c java php js; do
  [ -d "$corpus/$set" ] || continue
  for jobs in 1 "$threads"; do run "$jobs" "$set" "$corpus/$set"; done
  compare "$set"
done
if [ -d "$corpus/diff/old" ]; then
  for jobs in 1 "$threads"; do run "$jobs" diff "$corpus/diff/new" "/D:$corpus/diff/old/"; done
  compare diff
fi
exit $status
