#!/usr/bin/env bash
# Starts an installed game headless for 300 frames, from a working folder of
# its own with a HOME of its own, and checks that it read its data from the
# installed tree and holds nothing of the build.
# Usage: run_installed.sh PREFIX PROGRAM (PROGRAM relative to PREFIX)
set -euo pipefail
prefix="$1"
program="$prefix/$2"
data="$prefix/share/ashen-td2"
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$program" ] || fail "no program at $program"
[ -f "$data/manifest" ] || fail "no manifest in $data"

# Only the game, its data, its desktop files and its documents are installed.
stray=$(cd "$prefix" && find . -type f | grep -v -E \
  '^\./(bin/ashen-td2|share/ashen-td2/.+|share/applications/[^/]+\.desktop|share/metainfo/[^/]+\.metainfo\.xml|share/icons/hicolor/[0-9]+x[0-9]+/apps/[^/]+\.png|share/doc/ashen-td2/(copyright|CREDITS\.md))$' || true)
[ -z "$stray" ] || fail "installed files that do not belong: $stray"
leftovers=$(cd "$data" && find . -name '*.a' -o -name 'CMakeFiles' -o -name 'manifest.*.json' -o -name '*.cmake' \
  -o -name 'ashen_td2' -o -name 'veltmark_*' || true)
[ -z "$leftovers" ] || fail "build files among the data: $leftovers"
# Every file the manifest lists is there (the game reads nothing else).
missing=$(cd "$data" && grep -o '"path" *: *"[^"]*"' manifest | sed 's/.*: *"\(.*\)"/\1/' | while read -r f; do
  [ -f "$f" ] || echo "$f"; done)
[ -z "$missing" ] || fail "listed in the manifest but not installed: $missing"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/elsewhere"
cd "$scratch/elsewhere"
# Its own HOME: the per-user folder follows it, as a player's would.
env -u VELTMARK_USER_DIR -u XDG_DATA_HOME -u ASHEN_TD2_DATA HOME="$scratch/home" \
  SDL_AUDIODRIVER=dummy "$program" --headless --frames 300 > "$scratch/out.txt" 2>&1 || {
  cat "$scratch/out.txt"; fail "the installed game ended with $?"; }
cat "$scratch/out.txt"
log="$scratch/home/.local/share/veltmark/Ashen TD2/trace.log"
[ -f "$log" ] || fail "no trace log in the HOME given ($log)"
grep -q -x "Data folder: $data" "$log" || { cat "$log"; fail "the game did not read its data from $data"; }
# A file the manifest lists that does not load is warned about in the log.
if grep -E "failed|cannot|no sound from|not found" "$log"; then fail "the installed game missed some of its data"; fi
[ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the game wrote into its working folder: $(ls -A "$scratch/elsewhere")"
echo "the installed game read $data and ran 300 frames"
