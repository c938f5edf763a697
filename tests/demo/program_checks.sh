#!/bin/sh
# kaz_demo as a newcomer meets it: the usage, refused values, a wrong data folder, a damaged model
# file, no display, and screenshots written relative to where it was started.
#   program_checks.sh KAZ_DEMO DATA_FOLDER
set -u
demo=$1
data=$2
. "$(dirname "$0")/../support/command_checks.sh"

expect 0 "--frame-ms MS" "$demo" --help
expect 0 "left, right, up, down" "$demo" -h
expect 2 "--frames needs a whole number of frames, not \"abc\"" "$demo" --frames abc
expect 2 "--input needs --headless" "$demo" --input 1:up

expect 1 "the data folder \"$tmp/none\" does not exist" "$demo" --headless --data "$tmp/none"
[ ! -e "$tmp/none" ] || fail "a missing data folder was made"
mkdir "$tmp/empty"
expect 1 "has no \"Demo 1/LowpolyTree.kaz\"" "$demo" --headless --data "$tmp/empty" --shot 1 \
    --screenshot-dir "$tmp/shots-not-made"
[ -z "$(ls -A "$tmp/empty")" ] || fail "something was written into an empty data folder"
[ ! -e "$tmp/shots-not-made" ] || fail "a screenshot folder was made for a run that did not start"

# A model file that does not load stops the program before the game starts, named, whichever demo
# loads it: one cut short, and one of random bytes.
mkdir "$tmp/damaged"
cp -R "$data/." "$tmp/damaged"
head -c 4000 "$data/Demo 6/LevelModel.kaz" >"$tmp/damaged/Demo 6/LevelModel.kaz"
expect 1 "\"Demo 6/LevelModel.kaz\" in the data folder \"$tmp/damaged\" does not load" \
    "$demo" --headless --data "$tmp/damaged" --frames 5 --shot 1 --screenshot-dir "$tmp/shots-not-made"
[ ! -e "$tmp/shots-not-made" ] || fail "a screenshot folder was made for a run that did not start"
cp "$data/Demo 6/LevelModel.kaz" "$tmp/damaged/Demo 6/LevelModel.kaz"
head -c 3000 /dev/urandom >"$tmp/damaged/Demo 3/Light.kaz"
expect 1 "\"Demo 3/Light.kaz\" in the data folder \"$tmp/damaged\" does not load" \
    "$demo" --data "$tmp/damaged" --frames 5

expect 1 "run it with --headless" env -u DISPLAY -u WAYLAND_DISPLAY "$demo" --data "$data" --frames 5

mkdir "$tmp/here"
(cd "$tmp/here" && "$demo" --headless --data "$data" --frames 3 --screenshot-dir shots --shot 2 >/dev/null 2>&1) \
    || fail "the headless run with a screenshot failed"
[ -f "$tmp/here/shots/frame_00002.png" ] || fail "the screenshot is not in shots/ under the starting folder"
echo "kaz_demo: usage, refusals, data folder, damaged files, display and screenshot folder as expected"
