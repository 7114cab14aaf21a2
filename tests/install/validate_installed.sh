#!/usr/bin/env bash
# The installed desktop entry, metainfo and icons as the desktop reads them:
# both validators pass, the entry's program and icon are installed, each
# icon is a PNG of its folder's size.
# Usage: validate_installed.sh PREFIX APP_ID
set -euo pipefail
prefix="$1"
id="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/deps installs desktop-file-utils and appstream)"
    exit 77
  fi
done

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop"
appstreamcli validate --no-net --pedantic "$metainfo"

exec_line=$(grep '^Exec=' "$desktop" | cut -d= -f2 | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_line" ] || fail "Exec=$exec_line is not an installed program"
icon=$(grep '^Icon=' "$desktop" | cut -d= -f2)
[ "$icon" = "$id" ] || fail "Icon=$icon is not the id $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches no $id.desktop"

# A PNG's width and height are the big-endian numbers at bytes 16 and 20.
sizes=0
for size in 16 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no icon $png"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is $w x $h"
  sizes=$((sizes + 1))
done
echo "desktop entry, metainfo and $sizes icons valid"
