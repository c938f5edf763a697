#!/bin/sh
# The side tools as a newcomer meets them: --help, refused command lines, folders that cannot be
# read or made, missing and damaged model files, and output folders relative to where a tool was
# started. Exit status 0 is success, 1 a failure of the work (named), 2 a wrong command line.
#   tool_checks.sh KAZ_SCENE KAZ_CONTENT KAZ_CONTENT_PREVIEW DATA_FOLDER
set -u
scene=$1
content=$2
preview=$3
data=$4
. "$(dirname "$0")/../support/command_checks.sh"
mkdir "$tmp/here" "$tmp/empty"
touch "$tmp/a file"
cd "$tmp/here"

expect 0 "usage: kaz_scene [OUTPUT.png]" "$scene" --help
expect 2 "unknown option -x" "$scene" -x
expect 2 "give at most one output file" "$scene" one.png two.png
expect 1 "kaz_scene: could not write $tmp/a file/scene.png" "$scene" "$tmp/a file/scene.png"

expect 2 "kaz_content: an argument is empty" "$content" ""
expect 1 "kaz_content: cannot make the folder $tmp/a file/content" "$content" "$tmp/a file/content"

expect 0 "usage: kaz_content_preview DATA_FOLDER PNG_FOLDER" "$preview" -h
expect 2 "give a data folder and a PNG folder" "$preview" "$data"
expect 2 "unknown option --data" "$preview" --data "$data"
expect 1 "the data folder \"$tmp/none\" does not exist" "$preview" "$tmp/none" pictures
expect 1 "the PNG folder \"$tmp/a file/pictures\" cannot be made: Not a directory" \
    "$preview" "$data" "$tmp/a file/pictures"
expect 1 "\"Demo 1/LowpolyTree.kaz\" in \"$tmp/empty\": not found" "$preview" "$tmp/empty" pictures
grep -qF "14 of 14 pictures not written" "$tmp/out" || fail "an empty data folder: $(cat "$tmp/out")"

mkdir "$tmp/damaged"
cp -R "$data/." "$tmp/damaged"
head -c 4000 "$data/Demo 4/Dragon.kaz" >"$tmp/damaged/Demo 4/Dragon.kaz"
expect 1 "\"Demo 4/Dragon.kaz\" in \"$tmp/damaged\": does not load" "$preview" "$tmp/damaged" pictures
grep -qF "1 of 14 pictures not written" "$tmp/out" || fail "a damaged model: $(cat "$tmp/out")"

# Nothing is written under a name that was an option, and relative folders are the starting folder's.
[ -z "$(ls -A "$tmp/here" | grep -v '^pictures$')" ] || fail "files were left in the starting folder: $(ls -A)"
rm -rf pictures
expect 0 "wrote 14 pictures into $tmp/here/pictures" "$preview" "$data" pictures
[ "$(ls pictures | grep -c '\.png$')" = 14 ] || fail "the pictures are not in pictures/ under the starting folder"
echo "kaz_scene, kaz_content and kaz_content_preview: usage, refusals, bad folders and files as expected"
