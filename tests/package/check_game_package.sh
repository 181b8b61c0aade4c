#!/usr/bin/env bash
# Checks the Debian package `tavrin-script dist` makes of a new game: lintian, the control
# fields, the game's files and what is left out, the launcher, the desktop entry, the metainfo,
# the icons and the manual page.
set -uo pipefail
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" new "$work/Yuuyake Story" --title "ゆうやけ" >/dev/null || { echo "new failed"; exit 1; }
game=$work/Yuuyake\ Story
printf 'draft\n' >"$game/Dat/Scr/notes.txt~"
deb=$("$tool" dist "$game" --format deb --out "$work" | tail -1)
[[ -f $deb ]] || { echo "dist made no package: $deb"; exit 1; }
mkdir "$work/fs" && dpkg-deb -x "$deb" "$work/fs"

passed=0 failed=0
check() {
  local name=$1 out
  shift
  if out=$("$@" 2>&1); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED %s\n%s\n' "$name" "$out"
  fi
}
quiet() {
  local err
  err=$("$@" 2>&1 >/dev/null) || { echo "$err"; return 1; }
  [[ -z "$err" ]] || { echo "$err"; return 1; }
}
field() { dpkg-deb -f "$deb" "$1"; }

lint() {
  lintian --fail-on error,warning --info --display-info --pedantic "$deb" 2>&1 |
    grep -v 'running with root privileges'
  return "${PIPESTATUS[0]}"
}
check lintian lint

controls() {
  [[ $(basename "$deb") == yuuyake-story_1.0_all.deb ]] || { echo "named $(basename "$deb")"; return 1; }
  [[ $(field Package) == yuuyake-story && $(field Version) == 1.0 && $(field Architecture) == all &&
     $(field Section) == games && $(field Depends) == "tavrin (>= "* ]] ||
    { dpkg-deb -f "$deb"; return 1; }
}
check "control fields" controls

# The files the game reads, read-only under /usr/share/games; never the sources, the line
# tables, the saves, game.ini, the note of new or an editor's leftovers.
files() {
  local share=$work/fs/usr/share/games/yuuyake-story listing
  [[ -f $share/Dat/Scr/000.dat && -f $share/Dat/Img/Title.bmp && -f $share/Dat/Sud/Save.wav &&
     -f $share/homepage/index.html ]] || { ls -R "$share"; return 1; }
  listing=$(dpkg-deb -c "$deb")
  ! grep -E '/src/|\.lines$|/Sav/|game\.ini|starter-license|~$' <<<"$listing" || return 1
  ! awk '$1 !~ /^d/ && $6 ~ /usr\/share\/games/ && $1 != "-rw-r--r--"' <<<"$listing" | grep . || return 1
}
check "the game's files" files

launcher() {
  local script=$work/fs/usr/games/yuuyake-story
  [[ -x $script ]] && grep -qx 'exec /usr/games/tavrin "$@" /usr/share/games/yuuyake-story' "$script" ||
    { cat "$script"; return 1; }
}
check launcher launcher

entry() {
  local desktop
  desktop=$(ls "$work"/fs/usr/share/applications/*.desktop) || return 1
  [[ $(basename "$desktop") == org.example.yuuyake_story.desktop ]] || { echo "$desktop"; return 1; }
  quiet desktop-file-validate "$desktop" || return 1
  grep -qx 'Name=ゆうやけ' "$desktop" && grep -qx 'Exec=yuuyake-story' "$desktop" &&
    grep -qx 'Icon=yuuyake-story' "$desktop" || { cat "$desktop"; return 1; }
}
check "desktop entry" entry
check metainfo appstreamcli validate-tree --no-net --pedantic "$work/fs"

# Each size is the title picture's middle, at that size.
icons() {
  local size png error
  for size in 48 64 128 256; do
    png=$work/fs/usr/share/icons/hicolor/${size}x${size}/apps/yuuyake-story.png
    [[ $(identify -format '%w %h' "$png") == "$size $size" ]] || { identify "$png"; return 1; }
  done
  convert "$game/Dat/Img/Title.bmp" -gravity center -crop 480x480+0+0 -resize 256x256 "$work/title.png"
  error=$(compare -metric RMSE "$png" "$work/title.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v e="$error" 'BEGIN { exit !(e < 0.03) }' || { echo "not the title's middle: RMSE $error"; return 1; }
}
check icons icons

page() {
  local file=$work/fs/usr/share/man/man6/yuuyake-story.6.gz
  zcat "$file" | quiet groff -man -ww -z -Tutf8 || return 1
  MANWIDTH=80 quiet man --warnings -l "$file"
}
check "manual page" page

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
