#!/usr/bin/env bash
# Checks a built Debian package: lintian, the control fields, the licence, every file and where it
# goes, the desktop entry, the metainfo, the icons, the manual pages, and that its dependencies resolve.
set -uo pipefail
deb=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/fs"

passed=0 failed=0
# check NAME COMMAND...: passes when the command succeeds; its output is shown when it fails.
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
# The command succeeds and prints nothing on standard error.
quiet() {
  local err
  err=$("$@" 2>&1 >/dev/null) || { echo "$err"; return 1; }
  [[ -z "$err" ]] || { echo "$err"; return 1; }
}

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)

lint() {
  lintian --fail-on error,warning --info --display-info --pedantic "$deb" 2>&1 |
    grep -v 'running with root privileges'
  return "${PIPESTATUS[0]}"
}
check lintian lint

controls() {
  [[ $(field Package) == tavrin && $(field Section) == games && $(field Priority) == optional ]] ||
    { echo "package, section or priority: $(field Package) $(field Section) $(field Priority)"; return 1; }
  local depends=$(field Depends) need
  # The run-time data files, and what shlibdeps found in the programs.
  for need in fonts-ipafont-gothic timgm6mb-soundfont libsdl2-2.0-0 libmpv2 libfluidsynth3 \
      libsndfile1 libfreetype6 libfontconfig1; do
    [[ ", $depends," == *", $need"[\ ,]* ]] || { echo "Depends lacks $need: $depends"; return 1; }
  done
  [[ $(field Recommends) == *xdg-utils* ]] || { echo "Recommends lacks xdg-utils"; return 1; }
}
check "control fields" controls

# One version everywhere: the package, its changelog and the metainfo's latest release.
versions() {
  local changelog metainfo
  changelog=$(zcat "$root/fs/usr/share/doc/tavrin/changelog.gz" | sed -n '1s/^tavrin (\([^)]*\)).*/\1/p')
  metainfo=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
    "$root/fs/usr/share/metainfo/org.tavrin.tavrin.metainfo.xml" | head -1)
  [[ $changelog == "$version" && $metainfo == "$version" ]] ||
    { echo "package $version, changelog $changelog, metainfo $metainfo"; return 1; }
}
check versions versions

# The project's code is under the MIT (Expat) licence, and the package says so.
licence() {
  grep -qx 'License: Expat' "$root/fs/usr/share/doc/tavrin/copyright" &&
    grep -q 'Permission is hereby granted, free of charge' "$root/fs/usr/share/doc/tavrin/copyright" &&
    grep -q '<project_license>MIT</project_license>' \
      "$root/fs/usr/share/metainfo/org.tavrin.tavrin.metainfo.xml" ||
    { cat "$root/fs/usr/share/doc/tavrin/copyright"; return 1; }
}
check licence licence

# Every file with its mode and owner, and nothing else.
contents() {
  diff -u <(cat <<'LIST'
-rwxr-xr-x root/root ./usr/bin/tavrin-script
-rwxr-xr-x root/root ./usr/games/tavrin
-rw-r--r-- root/root ./usr/share/applications/tavrin.desktop
-rw-r--r-- root/root ./usr/share/doc/tavrin/README.md
-rw-r--r-- root/root ./usr/share/doc/tavrin/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/tavrin/copyright
-rw-r--r-- root/root ./usr/share/doc/tavrin/script-language.md
-rw-r--r-- root/root ./usr/share/icons/hicolor/128x128/apps/tavrin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/apps/tavrin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/tavrin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/tavrin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/tavrin.svg
-rw-r--r-- root/root ./usr/share/lintian/overrides/tavrin
-rw-r--r-- root/root ./usr/share/locale/en/LC_MESSAGES/tavrin.mo
-rw-r--r-- root/root ./usr/share/man/man1/tavrin-script.1.gz
-rw-r--r-- root/root ./usr/share/man/man6/tavrin.6.gz
-rw-r--r-- root/root ./usr/share/metainfo/org.tavrin.tavrin.metainfo.xml
LIST
  ) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' | sort -k3)
}
check contents contents

check "desktop entry" quiet desktop-file-validate "$root/fs/usr/share/applications/tavrin.desktop"
check metainfo appstreamcli validate-tree --no-net --pedantic "$root/fs"

# Each PNG at its folder's size with an alpha channel; the SVG draws the same picture.
icons() {
  local size png
  for size in 48 64 128 256; do
    png=$root/fs/usr/share/icons/hicolor/${size}x${size}/apps/tavrin.png
    [[ $(identify -format '%w %h %[channels]' "$png") == "$size $size srgba"* ]] ||
      { echo "$png: $(identify -format '%w %h %[channels]' "$png")"; return 1; }
  done
  rsvg-convert -w 256 -h 256 "$root/fs/usr/share/icons/hicolor/scalable/apps/tavrin.svg" \
    -o "$root/svg.png" || return 1
  # Only the edges' antialiasing may differ.
  local error
  error=$(compare -metric RMSE "$png" "$root/svg.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v e="$error" 'BEGIN { exit !(e < 0.02) }' || { echo "SVG and PNG differ: RMSE $error"; return 1; }
}
check icons icons

# The pages render through groff and man without a warning, and are the tree's pages.
page() {
  local file=$1 name=$2 source=$3
  cmp <(zcat "$file") "$source" || return 1
  zcat "$file" | quiet groff -man -ww -z -Tutf8 || return 1
  MANWIDTH=80 quiet man --warnings -l "$file" || return 1
  MANWIDTH=80 man -l "$file" | grep -A1 '^NAME' | grep -q "^ *$name " ||
    { echo "no NAME line for $name"; return 1; }
}
check "tavrin(6)" page "$root/fs/usr/share/man/man6/tavrin.6.gz" tavrin "$source_dir/docs/man/tavrin.6"
check "tavrin-script(1)" page "$root/fs/usr/share/man/man1/tavrin-script.1.gz" tavrin-script \
  "$source_dir/docs/man/tavrin-script.1"

# The programs find every library, and apt can satisfy the Depends line (only simulated).
libraries() {
  local program
  for program in "$root/fs/usr/games/tavrin" "$root/fs/usr/bin/tavrin-script"; do
    ! ldd "$program" | grep 'not found' || return 1
  done
}
check libraries libraries
check "apt resolves the dependencies" apt-get install --simulate --no-install-recommends "$deb"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
