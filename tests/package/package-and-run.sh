#!/usr/bin/env bash
# Builds the .deb, checks what it declares, unpacks it into a throwaway root and plays the
# unpacked game headless; its launcher entry and software-centre data must pass Debian's
# validators without a single remark.
#   package-and-run.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli file; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing (scripts/bootstrap installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.txt" 2>&1 ||
  { cat "$work/cpack.txt"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/veldane_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || { echo "FAIL: the package does not depend on $lib: $depends"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || { echo "FAIL: section"; exit 1; }
dpkg -x "$deb" "$work/root"
root=$work/root/usr
desktop=$root/share/applications/org.veldane.veldane.desktop
metainfo=$root/share/metainfo/org.veldane.veldane.metainfo.xml
remarks=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$remarks" ] || { echo "FAIL: desktop-file-validate: $remarks"; exit 1; }
remarks=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) ||
  { echo "FAIL: appstreamcli: $remarks"; exit 1; }
grep -Eq '^(I|W|E|P):' <<<"$remarks" && { echo "FAIL: appstreamcli remarks: $remarks"; exit 1; }
for size in 16 32 48 64 128 256 512; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/org.veldane.veldane.png
  file "$png" | grep -q "PNG image data, $size x $size" || { echo "FAIL: icon $size: $(file "$png")"; exit 1; }
done
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset VELDANE_ASSETS
"$root/bin/veldane" --version
"$root/bin/veldane" --headless --data-dir "$work/data" | grep -Eq "level +1:" ||
  { echo "FAIL: the unpacked game did not play"; exit 1; }
"$root/bin/veldane" sim --level 1 --bot greedy --seed 5 --dump - | grep -q '"state"' ||
  { echo "FAIL: the unpacked sim did not play"; exit 1; }
echo "$(basename "$deb") unpacked and played; depends: $depends"
