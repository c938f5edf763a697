# Shared by the shell tests that run a program as a user would: a temporary folder, removed at exit,
# and checks of what a command prints and how it exits. Sourced; the sourcing script sets -u.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}
# expect EXIT TEXT COMMAND...: the command exits with EXIT and its output holds TEXT.
expect() {
    want=$1 text=$2
    shift 2
    "$@" >"$tmp/out" 2>&1
    got=$?
    [ "$got" = "$want" ] || fail "$*: exit $got, expected $want; output: $(cat "$tmp/out")"
    grep -qF -- "$text" "$tmp/out" || fail "$*: no \"$text\" in the output: $(cat "$tmp/out")"
}
