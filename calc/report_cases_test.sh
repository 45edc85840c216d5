#!/bin/sh
# Runs every report case with a reference program and a candidate program and
# fails unless both give the same console bytes, the same exit status and the
# same report bytes. The cases are report_cases.txt beside this script, and
# RANDOM_CASES random circles more.
#   report_cases_test.sh REFERENCE CANDIDATE RANDOM_CASES [EMULATOR ARG...]
# The candidate runs through EMULATOR when one is given (qemu-user, wine).
set -u
if [ $# -lt 3 ]; then
  echo "usage: $0 REFERENCE CANDIDATE RANDOM_CASES [EMULATOR ARG...]" >&2
  exit 2
fi
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
reference=$(absolute "$1") candidate=$(absolute "$2") random_cases=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT

# The random circles: hole counts from -2 to 500, radii, diameters and
# offsets of every magnitude, printed with 17 digits. The same list serves
# both programs.
awk -v n="$random_cases" 'BEGIN {
  srand(20261222)
  for (i = 0; i < n; i++) {
    holes = int(rand() * 503) - 2
    radius = 10 ^ (rand() * 12 - 6)
    diameter = radius * rand() * 3
    offset = (rand() - 0.5) * 1440
    x = (rand() - 0.5) * 10 ^ int(rand() * 8 - 4)
    y = (rand() - 0.5) * 10 ^ int(rand() * 8 - 4)
    printf "%d;%.17g;%.17g;%.17g;%.17g;%.17g\n", holes, radius, diameter, offset, x, y
  }
}' >"$work/random.txt"
grep -v '^#' "$here/report_cases.txt" | cat - "$work/random.txt" >"$work/cases.txt"

# run DIR PROGRAM [EMULATOR...]: one run with ANSWERS in DIR.
run() {
  dir=$1
  shift
  rm -rf "$dir" && mkdir "$dir" || exit 2
  printf '%s\n' "$answers" | tr ';' '\n' >"$dir.in"
  (cd "$dir" && "$@" <"$dir.in" >"$dir.out" 2>"$dir.err")
  echo $? >"$dir.status"
}

cases=0 failed=0
while IFS= read -r answers; do
  cases=$((cases + 1))
  run "$work/reference" "$reference"
  run "$work/candidate" "$@" "$candidate"
  for part in out status; do
    if ! cmp -s "$work/reference.$part" "$work/candidate.$part"; then
      echo "case $cases ($answers): the $part differs"
      failed=$((failed + 1))
      continue 2
    fi
  done
  if [ -f "$work/reference/KESTRAMO.DAT" ] || [ -f "$work/candidate/KESTRAMO.DAT" ]; then
    if ! cmp "$work/reference/KESTRAMO.DAT" "$work/candidate/KESTRAMO.DAT"; then
      echo "case $cases ($answers): the report differs"
      failed=$((failed + 1))
    fi
  fi
done <"$work/cases.txt"
echo "report cases: $((cases - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
