#!/bin/bash
# Runs two configurations of quorvex over each set of the corpus of fetch_corpus.sh (normal
# runs, and the differential run of diff/old against diff/new) and compares every report byte
# for byte, with the date and time of the run taken out (chart pictures, which carry their
# creation time, are compared by size only), and the printed summaries.
#
#   bench/perf/compare_runs.sh <build A> <jobs A> <build B> <jobs B>
#
# jobs 0 leaves the number of threads to the program. compare_threads.sh (one build, 1 thread
# against N) and compare_builds.sh (two builds) call this.
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: $0 <build A> <jobs A> <build B> <jobs B>" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
corpus=${QVX_CORPUS:-$root/bench/corpus}
quorvex_a=$(cd "$1" && pwd)/bin/quorvex jobs_a=$2
quorvex_b=$(cd "$3" && pwd)/bin/quorvex jobs_b=$4
[ -d "$corpus/c" ] || { echo "no corpus in $corpus: run bench/perf/fetch_corpus.sh" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# run <A|B> <label> <project> <quorvex arguments...>: a run with its own settings; its reports
# go to $scratch/<label>-<A|B>.
run() {
  local side=$1 label=$2 project=$3 quorvex jobs
  shift 3
  if [ "$side" = A ]; then quorvex=$quorvex_a jobs=$jobs_a; else quorvex=$quorvex_b jobs=$jobs_b; fi
  local options=()
  [ "$jobs" = 0 ] || options=(--jobs "$jobs")
  rm -rf "$scratch/home"
  mkdir -p "$scratch/home/Documents"
  HOME=$scratch/home XDG_DOCUMENTS_DIR=$scratch/home/Documents "$quorvex" /H "${options[@]}" "/P:$project/" "$@" \
    > "$scratch/$label-$side.out"
  mv "$project/.QVXReports" "$scratch/$label-$side"
  rm -rf "$project/.Previous"
}

# Report text without the run's date and time; UTF-16 reports are read byte by byte.
normalised() {
  tr -d '\000' < "$1" | sed -E 's/[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?( ?[AP]M)?/#/g; s#[0-9]{1,4}[-/.][0-9]{1,2}[-/.][0-9]{1,4}#\##g'
}

status=0
compare() {
  local label=$1 one=$scratch/$1-A other=$scratch/$1-B files=0 differ=0
  if ! diff <(cd "$one" && find . -type f | sort) <(cd "$other" && find . -type f | sort) >/dev/null; then
    echo "$label: the two runs wrote different sets of reports"; status=1; return
  fi
  while IFS= read -r file; do
    files=$((files + 1))
    if [[ $file == *.png ]]; then
      [ "$(stat -c %s "$one/$file")" = "$(stat -c %s "$other/$file")" ] || { echo "  differs: $file"; differ=$((differ + 1)); }
    elif ! cmp -s <(normalised "$one/$file") <(normalised "$other/$file"); then
      echo "  differs: $file"; differ=$((differ + 1))
    fi
  done < <(cd "$one" && find . -type f | sort)
  cmp -s "$scratch/$label-A.out" "$scratch/$label-B.out" || { echo "  the printed summaries differ"; differ=$((differ + 1)); }
  echo "$label: $files reports, $differ differ"
  [ "$differ" = 0 ] || status=1
}

for set in c java php js; do
  [ -d "$corpus/$set" ] || continue
  for side in A B; do run "$side" "$set" "$corpus/$set"; done
  compare "$set"
done
if [ -d "$corpus/diff/old" ]; then
  for side in A B; do run "$side" diff "$corpus/diff/new" "/D:$corpus/diff/old/"; done
  compare diff
fi
exit $status
