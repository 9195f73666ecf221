#!/bin/bash
# Times quorvex against cloc on the corpus of fetch_corpus.sh, side by side in one run:
# a normal run over each language set and a differential run over two releases, with the
# wall seconds and throughput of each tool, quorvex's CPU seconds (user + system) and peak
# memory, all from /usr/bin/time -v, and the ratio of the wall times.
#
#   bench/perf/compare_cloc.sh [build folder]      (default: build)
#
# quorvex runs hidden (/H) with the shipped templates, with HOME and the documents folder in a
# temporary folder; the reports it writes into the measured folder are removed. While the
# program's hidden run is not available, the script says so and times bench_perf_measure
# instead: the same per-file analysis without the reports.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
corpus=${QVX_CORPUS:-$root/bench/corpus}
quorvex=$build/bin/quorvex
measure=$build/bench/bench_perf_measure

command -v cloc >/dev/null || { echo "cloc is missing: apt-get install cloc" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: apt-get install time" >&2; exit 1; }
[ -d "$corpus/c" ] || { echo "no corpus in $corpus: run bench/perf/fetch_corpus.sh" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home XDG_DOCUMENTS_DIR=$scratch/home/Documents
mkdir -p "$XDG_DOCUMENTS_DIR"

# The hidden run when it works on a one-file project, else the measuring tool.
mkdir -p "$scratch/probe"
echo 'int main(void) { return 0; }' > "$scratch/probe/main.c"
if [ -x "$quorvex" ] && "$quorvex" /H "/P:$scratch/probe/" >/dev/null 2>&1; then
  tool="quorvex /H"
  normal() { cmd=("$quorvex" /H "/P:$1/"); }
  differential() { cmd=("$quorvex" /H "/P:$2/" "/D:$1/"); }
else
  [ -x "$measure" ] || { echo "neither a working $quorvex nor $measure" >&2; exit 1; }
  tool="bench_perf_measure"
  echo "note: quorvex /H is not available in $build; timing $tool (analysis without reports)"
  normal() { cmd=("$measure" "$1"); }
  differential() { cmd=("$measure" "$2" "$1"); }
fi

# timed <command...>: runs the command under /usr/bin/time -v; sets cpu, wall, peak_mb.
timed() {
  local log=$scratch/time.log
  /usr/bin/time -v -o "$log" "$@" >"$scratch/out.txt" 2>&1 || { echo "failed: $*" >&2; cat "$scratch/out.txt" >&2; exit 1; }
  cpu=$(awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} END {printf "%.2f", u + s}' "$log")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2, p, ":"); t=0; for (i=1; i<=n; i++) t=t*60+p[i]; printf "%.2f", t}' "$log")
  peak_mb=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$log")
}

megabytes() { du -sb --apparent-size "$@" | awk '{s += $1} END {printf "%.1f", s / 1048576}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
rate() { awk -v mb="$1" -v s="$2" 'BEGIN {if (s > 0) printf "%.1f", mb / s; else print "-"}'; }

# Throughput is megabytes of source per wall-clock second; the ratio is cloc's wall time over
# quorvex's (above 1: quorvex is faster).
printf '%-10s %6s | %-34s | %-20s | %s\n' "set" "MB" "$tool: wall s, MB/s, cpu s, peak MB" "cloc: wall s, MB/s" "cloc/quorvex"
row() {  # set MB q_wall q_cpu q_peak c_wall
  printf '%-10s %6s | %7s %7s %7s %7s | %7s %8s | %6s\n' "$1" "$2" "$3" "$(rate "$2" "$3")" "$4" "$5" \
    "$6" "$(rate "$2" "$6")" "$(ratio "$6" "$3")"
}

for set in c java php js; do
  dir=$corpus/$set
  [ -d "$dir" ] || continue
  case $set in
    c) ext=c,h ;;
    java) ext=java ;;
    php) ext=php ;;
    js) ext=js ;;
  esac
  mb=$(megabytes "$dir")
  normal "$dir"
  timed "${cmd[@]}"
  rm -rf "$dir/.QVXReports"
  q_cpu=$cpu q_wall=$wall q_peak=$peak_mb
  timed cloc --quiet --include-ext=$ext "$dir"
  row "$set" "$mb" "$q_wall" "$q_cpu" "$q_peak" "$wall"
done

if [ -d "$corpus/diff/old" ]; then
  mb=$(megabytes "$corpus/diff/old" "$corpus/diff/new")
  differential "$corpus/diff/old" "$corpus/diff/new"
  timed "${cmd[@]}"
  rm -rf "$corpus/diff/new/.QVXReports" "$corpus/diff/new/.Previous"
  q_cpu=$cpu q_wall=$wall q_peak=$peak_mb
  timed cloc --quiet --diff --processes=2 --include-ext=js,ts,php,c,h,java "$corpus/diff/old" "$corpus/diff/new"
  row "diff" "$mb" "$q_wall" "$q_cpu" "$q_peak" "$wall"
fi
