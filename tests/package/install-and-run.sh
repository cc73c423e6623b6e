#!/usr/bin/env bash
# Installs the build into a throwaway prefix and plays the installed game from another folder:
# it must find its assets and sounds beside itself and carry no path of the build machine.
#   install-and-run.sh BUILD_DIR SOURCE_DIR [SANITIZED]
# A sanitizer build keeps its checks' source names whole (g++ maps no prefix for them); it is never
# shipped, so its binary is not held to that.
set -euo pipefail
build=$1 source=$2 sanitized=${3:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
game=$work/prefix/bin/veldane
for f in share/veldane/assets/game_configuration.json share/veldane/assets/Levels/1.json \
         share/veldane/sounds/TouchJewel.wav share/applications/org.veldane.veldane.desktop \
         share/metainfo/org.veldane.veldane.metainfo.xml \
         share/icons/hicolor/48x48/apps/org.veldane.veldane.png \
         share/icons/hicolor/scalable/apps/org.veldane.veldane.svg; do
  [ -f "$work/prefix/$f" ] || { echo "FAIL: $f was not installed"; exit 1; }
done
if [ "$sanitized" != 1 ] && grep -qF "$source" "$game"; then
  echo "FAIL: the installed binary names the build machine's folder $source:"
  strings "$game" | grep -F "$source" | head -5
  exit 1
fi
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset VELDANE_ASSETS
"$game" --headless --data-dir "$work/data" > headless.txt
grep -Eq "level +1:" headless.txt || { echo "FAIL: the headless demo did not play level 1:"; cat headless.txt; exit 1; }
"$game" sim --level 1 --bot greedy --seed 3 --dump dump.json > summary.txt
grep -q '"state"' dump.json || { echo "FAIL: sim wrote no dump"; exit 1; }
# A folder of assets given by hand wins over the one beside the program.
if "$game" --assets "$work/nowhere" --headless 2>err.txt; then
  echo "FAIL: a missing --assets folder was accepted"; exit 1
fi
echo "installed game ran from $work/elsewhere"
