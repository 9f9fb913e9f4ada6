#!/bin/sh
# Runs one Windows program under Wine: run-under-wine.sh WINE64 PROGRAM [ARGUMENTS...]
#
# Now and then a Wine process dies while it starts, before the program's own code has run,
# when several start at the same moment: it fails at once and prints nothing. Such a start is
# made once more. Every program of ours prints before it can fail (the test programs their
# banner, virevurctl its message), so a failure of the program itself is never run twice.
wine64=$1
shift
out=$(mktemp) || exit 1
err=$(mktemp) || { rm -f "$out"; exit 1; }
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
    "$wine64" "$@" >"$out" 2>"$err"
    status=$?
    if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ]; then
        break
    fi
    [ "$attempt" -eq 1 ] && echo "run-under-wine: $1 ended with $status before printing anything; starting it again" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
