#!/usr/bin/env bash
# Checks a built Debian package of the game: it holds the program, the data,
# the desktop entry, the icons, the metainfo and the documents; it depends on
# run-time libraries, not on -dev packages; unpacked into a scratch root (no
# privileges needed), the game starts headless from there and its desktop
# files validate.
# Usage: check_package.sh PACKAGE.deb
set -euo pipefail
deb="$1"
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$deb" ] || fail "no package $deb"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
has() { echo "$listing" | grep -q -E "$1" || fail "the package holds no $2"; }
has '^\./usr/bin/ashen-td2$' "program"
has '^\./usr/share/ashen-td2/manifest$' "data manifest"
has '^\./usr/share/ashen-td2/imgIPadRetina/interface\.png$' "interface pictures"
has '^\./usr/share/ashen-td2/snd/.+\.ogg$' "sounds"
has '^\./usr/share/ashen-td2/fonts/.+\.ttf$' "fonts"
has '^\./usr/share/ashen-td2/Actors\.xml$' "definition files"
has '^\./usr/share/applications/[^/]+\.desktop$' "desktop entry"
has '^\./usr/share/metainfo/[^/]+\.metainfo\.xml$' "metainfo"
has '^\./usr/share/doc/ashen-td2/copyright$' "copyright file"
has '^\./usr/share/doc/ashen-td2/CREDITS\.md$' "credits"
for size in 16 32 48 64 128 256; do
  has "^\./usr/share/icons/hicolor/${size}x${size}/apps/[^/]+\.png$" "${size} px icon"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "$depends" | grep -q 'libsdl2' || fail "no dependency on SDL2"
if echo "$depends" | grep -q -- '-dev'; then fail "depends on development packages"; fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
id=$(basename "$(ls "$root"/usr/share/applications/*.desktop)" .desktop)
bash "$here/run_installed.sh" "$root/usr" bin/ashen-td2
code=0
bash "$here/validate_installed.sh" "$root/usr" "$id" || code=$?
[ "$code" = 0 ] || [ "$code" = 77 ] || exit "$code"
echo "package $(basename "$deb"): $(echo "$listing" | grep -c -v '/$') files, checked"
