# Sourced by the scripts first thing: with -h or --help as the first argument, prints the opening
# comment of the script that sourced it (what it does, its arguments and variables) and exits 0.
case "${1:-}" in
    -h | --help)
        sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
        exit 0
        ;;
esac
