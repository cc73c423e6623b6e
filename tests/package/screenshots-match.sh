#!/usr/bin/env bash
# The software-centre data shows the README's pictures: every screenshot it names is a picture
# in docs/screenshots of the size it declares, and the README shows each of them.
#   screenshots-match.sh METAINFO SOURCE_DIR
set -euo pipefail
metainfo=$1 source=$2
command -v file >/dev/null || { echo "SKIPPED: file is missing (scripts/bootstrap installs it)"; exit 77; }
images=$(grep -o '<image[^>]*>[^<]*</image>' "$metainfo") || { echo "FAIL: $metainfo names no screenshot"; exit 1; }
count=0
while read -r image; do
  width=$(sed -n 's/.*width="\([0-9]*\)".*/\1/p' <<<"$image")
  height=$(sed -n 's/.*height="\([0-9]*\)".*/\1/p' <<<"$image")
  url=$(sed 's/<image[^>]*>\([^<]*\)<\/image>/\1/' <<<"$image")
  name=$(basename "$url")
  png=$source/docs/screenshots/$name
  [ -f "$png" ] || { echo "FAIL: $url has no picture $png"; exit 1; }
  file "$png" | grep -q "PNG image data, $width x $height" ||
    { echo "FAIL: $name is not the ${width}x$height it is declared: $(file "$png")"; exit 1; }
  grep -qF "docs/screenshots/$name" "$source/README.md" || { echo "FAIL: the README does not show $name"; exit 1; }
  count=$((count + 1))
done <<<"$images"
for shown in $(grep -o 'docs/screenshots/[A-Za-z0-9_-]*\.png' "$source/README.md" | sort -u); do
  grep -qF "/$(basename "$shown")<" "$metainfo" || { echo "FAIL: $shown is in the README but not in $metainfo"; exit 1; }
done
echo "$count screenshots shown in the README and the software-centre data"
