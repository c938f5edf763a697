#!/bin/sh
# The scripts as a newcomer meets them: each answers --help with its opening comment and exit 0, and
# does nothing else (no package, build or test is started). run-demo is left out: it hands --help to
# the demo, once the demo is built. A script that does not source usage.sh is not run at all, since it
# would start its work.
#   script_checks.sh SCRIPTS_FOLDER
set -u
scripts=$1
. "$(dirname "$0")/../support/command_checks.sh"

for script in "$scripts"/*; do
    [ -x "$script" ] && [ "$(basename "$script")" != run-demo ] || continue
    grep -qxF '. "$(dirname "$0")/usage.sh"' "$script" || fail "$script does not answer --help"
    first=$(sed -n '2s/^# //p' "$script")
    expect 0 "$first" "$script" --help
    [ "$(head -n 1 "$tmp/out")" = "$first" ] || fail "$script --help: $(cat "$tmp/out")"
done
expect 2 "takes no arguments" "$scripts/test" --frames
expect 2 "usage: $scripts/fuzz [SECONDS]" "$scripts/fuzz" 1m
expect 2 "no purpose libs" "$scripts/install-deps" libs
echo "scripts: --help and refused arguments as expected"
