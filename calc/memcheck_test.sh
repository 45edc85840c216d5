#!/bin/sh
# memcheck of whole runs of the built program, answers piped in: no error and
# no leak of any kind, on each path to an exit status. Exits 77 (skipped) where
# valgrind is not installed.
#   memcheck_test.sh PROGRAM
set -eu
program=$1
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed: skipped"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# A status of its own for memcheck's findings, apart from the program's 0, 1, 2.
memcheck_error=99
failures=0

# check WHAT STATUS ANSWERS: one run, which must end with STATUS.
check() {
  status=0
  printf '%b' "$3" | valgrind -q --error-exitcode=$memcheck_error --leak-check=full \
    --show-leak-kinds=all --errors-for-leak-kinds=all "$program" >console 2>memcheck \
    || status=$?
  if [ "$status" -ne "$2" ]; then
    echo "FAILED: $1: status $status, expected $2"
    cat memcheck
    failures=$((failures + 1))
  else
    echo "ok: $1 (status $status)"
  fi
}

check "a report of six answers" 0 '4\n2\n0.25\n90\n1\n-1\n'
check "overlapping holes, with the tone" 0 '1\n'
check "end of input at once" 0 ''
check "a hole count of 0" 2 '0\n'
rm -f KESTRAMO.DAT && mkdir KESTRAMO.DAT
check "a report that cannot be opened" 1 '\n'
rmdir KESTRAMO.DAT
ln -s /dev/full KESTRAMO.DAT
check "a report that cannot be written" 1 '\n'

[ "$failures" -eq 0 ]
