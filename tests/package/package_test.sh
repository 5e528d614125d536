#!/usr/bin/env bash
# The Debian package as a user, and a distribution, gets it: built by
# tools/package.sh, checked by lintian, unpacked into a scratch root, and its
# programs, desktop entry, man pages, licence, changelog, MIME type and
# AppStream metadata tried there. The installed tumble runs under a virtual X
# server and ends on Escape.
#
#   package_test.sh SOURCE_DIR WORK_DIR VERSION
set -uo pipefail
source_dir=$1
work=$2
version=$3

for tool in dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file desktop-file-validate \
  update-desktop-database groff lintian appstreamcli update-mime-database gio Xvfb xdotool xdpyinfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-packages.sh installs it)"
    # In CI the tools are installed by .ci/run: a missing one is a failure there.
    [ "${CI:-}" = true ] && exit 1
    exit 77
  fi
done

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$work/root" "$work/run"
mkdir -p "$work/run"

# --- The package and what it says about itself.
"$source_dir/tools/package.sh" --build-dir "$work/package-build" --output-dir "$work/package" ||
  fail "tools/package.sh failed"
shopt -s nullglob
debs=("$work/package"/tumble_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package in $work/package, found ${#debs[@]}"
deb=${debs[0]}
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "the package's section is not games"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libc6; do
  [[ ", $depends," == *", $library "* ]] || fail "Depends does not name $library"
done

homepage=$(dpkg-deb --field "$deb" Homepage)
maintainer=$(dpkg-deb --field "$deb" Maintainer)
[[ $homepage == https://* ]] || fail "the package names no https Homepage: '$homepage'"

# --- lintian, as a distribution runs it: no error (warnings are printed).
lintian --fail-on error --display-level '>=pedantic' --tag-display-limit 0 "$deb" ||
  fail "lintian reports errors"
echo "ok: lintian"

# --- Unpacked into a scratch root: every file where it belongs, the
# programs in /usr/games (Debian's place for games), nothing in /usr/bin.
dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"
usr=$work/root/usr
doc=$usr/share/doc/tumble
metainfo=$usr/share/metainfo/io.github.tumble.tumble.metainfo.xml
for path in games/tumble games/tumble-sim share/applications/tumble.desktop \
  share/icons/hicolor/256x256/apps/tumble.png share/man/man6/tumble.6.gz share/man/man6/tumble-sim.6.gz \
  share/doc/tumble/copyright share/doc/tumble/changelog.gz share/mime/packages/tumble-scene.xml \
  share/metainfo/io.github.tumble.tumble.metainfo.xml; do
  [ -f "$usr/$path" ] || fail "the package has no /usr/$path"
done
[ ! -e "$usr/bin" ] || fail "the package puts files in /usr/bin: $(ls "$usr/bin")"
[ -x "$usr/games/tumble" ] && [ -x "$usr/games/tumble-sim" ] || fail "the programs are not executable"
file "$usr/share/icons/hicolor/256x256/apps/tumble.png" | grep -q 'PNG image data, 256 x 256' ||
  fail "the icon is not a 256 x 256 PNG picture"

# Compressed files as gzip -9n makes them: no name and no time in the header
# (flags and time zero), so the same sources make the same package.
for gz in "$usr/share/man/man6/tumble.6.gz" "$usr/share/man/man6/tumble-sim.6.gz" "$doc/changelog.gz"; do
  gzip -t "$gz" || fail "$gz is not a sound gzip file"
  [ "$(od -An -tx1 -j3 -N5 "$gz" | tr -d ' \n')" = 0000000000 ] ||
    fail "$gz carries a name or a time (not made by gzip -n)"
done

# --- The man pages, each ending with the licence.
for page in tumble tumble-sim; do
  zcat "$usr/share/man/man6/$page.6.gz" >"$work/run/$page.6"
  warnings=$(groff -man -ww -z "$work/run/$page.6" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $page.6: $warnings"
  grep -q "^\.TH .*\"tumble $version\"" "$work/run/$page.6" ||
    fail "$page.6 does not carry the version $version"
  [ "$(grep '^\.SH' "$work/run/$page.6" | tail -n 1)" = ".SH COPYRIGHT" ] ||
    fail "$page.6 does not end with its COPYRIGHT section"
  sed -n '/^\.SH COPYRIGHT/,$p' "$work/run/$page.6" | grep -q 'MIT licence' ||
    fail "$page.6 does not name the MIT licence"
  sed -n '/^\.SH COPYRIGHT/,$p' "$work/run/$page.6" | grep -q '/usr/share/doc/tumble/copyright' ||
    fail "$page.6 does not point at the copyright file"
done
echo "ok: man pages"

# --- The licence: LICENSE in the source, and the copyright file in Debian's
# machine-readable form whose Expat terms are LICENSE's word for word.
notice=$(grep -m 1 '^Copyright (c) ' "$source_dir/LICENSE")
[ "$notice" = "Copyright (c) 2026 the tumble developers" ] ||
  fail "LICENSE does not hold the line 'Copyright (c) 2026 the tumble developers'"
grep -q '^MIT License$' "$source_dir/LICENSE" || fail "LICENSE is not the MIT licence"
copyright=$doc/copyright
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
[ "$(sed -n 's/^Source: //p' "$copyright")" = "$homepage" ] ||
  fail "the copyright file's Source is not the package's Homepage $homepage"
# The paragraph of every file: the holders of LICENSE's notice, under Expat.
sed -n '/^Files: \*$/,/^$/p' "$copyright" >"$work/run/files-all"
grep -qx "Copyright: ${notice#Copyright (c) }" "$work/run/files-all" ||
  fail "the copyright file's Files: * does not name LICENSE's holders"
grep -qx "License: Expat" "$work/run/files-all" || fail "the copyright file's Files: * is not under Expat"
# The terms of the standalone Expat paragraph, unfolded, against LICENSE's.
awk '/^License: Expat$/ { inside = 1; next }
     inside && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; found = 1; next }
     inside { if (found) exit; inside = 0 }' "$copyright" >"$work/run/expat-terms"
sed -n '/^Copyright (c) /,$p' "$source_dir/LICENSE" | tail -n +3 >"$work/run/license-terms"
[ -s "$work/run/expat-terms" ] || fail "the copyright file holds no Expat terms"
diff -u "$work/run/license-terms" "$work/run/expat-terms" ||
  fail "the copyright file's Expat terms are not LICENSE's"
echo "ok: licence and copyright file"

# --- The changelog: Debian's format, its last entry this version, from the
# package's maintainer.
zcat "$doc/changelog.gz" >"$work/run/changelog"
[ "$(dpkg-parsechangelog -l "$work/run/changelog" -S Source)" = tumble ] ||
  fail "the changelog is not tumble's"
[ "$(dpkg-parsechangelog -l "$work/run/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's last entry is not $version: add one to data/changelog"
[ "$(dpkg-parsechangelog -l "$work/run/changelog" -S Maintainer)" = "$maintainer" ] ||
  fail "the changelog's last entry is not signed by the package's maintainer $maintainer"
echo "ok: changelog"

# --- The desktop entry opens scene files, with a program the package has.
entry=$usr/share/applications/tumble.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Exec=tumble %f' "$entry" || fail "the desktop entry does not run 'tumble %f'"
grep -qx 'MimeType=application/x-tumble-scene;' "$entry" ||
  fail "the desktop entry does not open application/x-tumble-scene"
mkdir -p "$work/run/applications"
cp "$entry" "$work/run/applications/"
update-desktop-database "$work/run/applications" || fail "update-desktop-database failed"
grep -qx 'application/x-tumble-scene=tumble.desktop;' "$work/run/applications/mimeinfo.cache" ||
  fail "the desktop database does not open scene files with tumble.desktop"

# --- The MIME type, in a database of its own: a scene file is known by its
# name (*.tumble) and, named anything, by its first bytes "tumble scene ".
mime=$work/run/share/mime
mkdir -p "$mime/packages"
cp "$usr/share/mime/packages/tumble-scene.xml" "$mime/packages/"
# (It reports a file it cannot read on standard error, and still succeeds.)
XDG_DATA_HOME=$work/run/share update-mime-database "$mime" >/dev/null 2>"$work/run/mime.err" ||
  fail "update-mime-database failed"
[ ! -s "$work/run/mime.err" ] || fail "update-mime-database complains: $(cat "$work/run/mime.err")"
grep -q '<comment>tumble scene</comment>' "$mime/application/x-tumble-scene.xml" ||
  fail "the MIME type application/x-tumble-scene is not 'tumble scene'"
printf 'tumble scene 1\n' >"$work/run/garden"
printf 'tumble scene 1\n' >"$work/run/garden.tumble"
printf 'anything\n' >"$work/run/named.tumble"
printf 'tumble scenery\n' >"$work/run/notes"
mime_type() {
  XDG_DATA_HOME=$work/run/share XDG_DATA_DIRS=/usr/share GIO_USE_VFS=local \
    gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/^ *standard::content-type: //p'
}
for name in garden garden.tumble named.tumble; do
  [ "$(mime_type "$work/run/$name")" = application/x-tumble-scene ] ||
    fail "$name is $(mime_type "$work/run/$name"), not application/x-tumble-scene"
done
[ "$(mime_type "$work/run/notes")" != application/x-tumble-scene ] ||
  fail "a text that starts with 'tumble scenery' is taken for a scene"
echo "ok: desktop entry and MIME type"

# --- The AppStream metadata: valid (offline), this version's release, the
# package's homepage, the desktop entry it launches, and screenshots that are
# the project's pictures.
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli rejects the metainfo"
release=$(grep -o '<release [^>]*version="[^"]*"' "$metainfo" | head -n 1 | sed 's/.*version="//; s/"$//')
[ "$release" = "$version" ] ||
  fail "the metainfo's newest release is '$release', not $version: add one"
grep -q "<url type=\"homepage\">$homepage</url>" "$metainfo" ||
  fail "the metainfo's homepage is not the package's $homepage"
launchable=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
[ -f "$usr/share/applications/$launchable" ] || fail "the metainfo launches '$launchable', which the package lacks"
screenshots=$(sed -n 's/.*<image>\(.*\)<\/image>.*/\1/p' "$metainfo")
[ -n "$screenshots" ] || fail "the metainfo has no screenshot"
for url in $screenshots; do
  picture=${url#https://raw.githubusercontent.com/"${homepage#https://github.com/}"/main/}
  [ "$picture" != "$url" ] || fail "the screenshot $url is not in the project's repository $homepage"
  [ -f "$source_dir/$picture" ] || fail "the screenshot $url names $picture, which the project lacks"
done
echo "ok: AppStream metadata"

# --- The installed programs: their version, then the copyright and licence,
# pointing at the copyright file the package holds.
for program in tumble tumble-sim; do
  "$usr/games/$program" --version >"$work/run/version" || fail "$program --version failed"
  [ "$(sed -n 1p "$work/run/version")" = "$program $version" ] || fail "$program --version: $(cat "$work/run/version")"
  [ "$(sed -n 2p "$work/run/version")" = "$notice" ] || fail "$program --version does not give LICENSE's notice"
  licence=$(sed -n 3p "$work/run/version")
  [[ $licence == *MIT* ]] || fail "$program --version does not name the MIT licence"
  path=$(grep -o '/usr/share/doc/tumble/copyright' <<<"$licence")
  if [ -z "$path" ] || [ ! -f "$work/root$path" ]; then
    fail "$program --version names no copyright file of the package"
  fi
  [ "$(wc -l <"$work/run/version")" -eq 3 ] || fail "$program --version prints more than three lines"
done
"$usr/games/tumble" --help | grep -q '^usage: tumble' || fail "tumble --help"

# The README's example, and a picture from the same world.
(cd "$work/run" && "$usr/games/tumble-sim" >dump.out 2>sim.err <<'END'
box 320 240
mouse 320 40
step 2
dump
shot frame.png
END
) || fail "the installed tumble-sim failed: $(cat "$work/run/sim.err")"
expected='{"pass": 2, "light": [320, 40], "particles": [[300, 220], [340, 220], [340, 260], [300, 260]], "bodies": [[320, 240, 300, 220, 340, 260]], "shadows": [[320, 240, 300, 220, 340, 220], [320, 240, 340, 220, 340, 260], [320, 240, 340, 260, 300, 260], [320, 240, 300, 260, 300, 220], [173, 1360, 340, 220, 300, 220], [340, 220, 173, 1360, 467, 1360]]}'
[ "$(cat "$work/run/dump.out")" = "$expected" ] ||
  fail "the installed tumble-sim dumped something else: $(cat "$work/run/dump.out")"
file "$work/run/frame.png" | grep -q 'PNG image data, 640 x 480' ||
  fail "the installed tumble-sim wrote no 640 x 480 picture"
echo "ok: the installed tumble-sim"

# The gallery: nine scenes, each of which the installed tumble-sim opens,
# steps on from and saves again.
for n in 1 2 3 4 5 6 7 8 9; do
  scenes=("$usr/share/tumble/gallery/$n-"*.tumble)
  [ ${#scenes[@]} -eq 1 ] || fail "the package has no gallery scene $n"
  printf 'step 2\nsave %s\n' "$work/run/again.tumble" |
    "$usr/games/tumble-sim" "${scenes[0]}" >/dev/null 2>"$work/run/gallery.err" ||
    fail "the installed tumble-sim cannot open ${scenes[0]}: $(cat "$work/run/gallery.err")"
  head -n 1 "$work/run/again.tumble" | grep -qx 'tumble scene 1' || fail "no scene saved from gallery scene $n"
done
echo "ok: the gallery"

# --- The installed tumble in a virtual X server, ended by Escape.
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/run/xvfb.log" 2>&1 &
xvfb=$!
wm=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || fail "the X server did not start"
if command -v openbox >/dev/null; then
  openbox >"$work/run/openbox.log" 2>&1 &
  wm=$!
  sleep 0.5
fi

"$usr/games/tumble" >"$work/run/tumble.out" 2>&1 &
pid=$!
window=$(timeout 10 xdotool search --sync --name '^tumble$' | head -n 1)
[ -n "$window" ] || fail "no window titled tumble appeared: $(cat "$work/run/tumble.out")"
sleep 0.5
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window"
# A tap inside one snapshot is no key press: hold Escape a while.
xdotool keydown Escape
sleep 0.3
xdotool keyup Escape
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the installed tumble did not end on Escape"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "the installed tumble ended with status $status: $(cat "$work/run/tumble.out")"
echo "ok: the installed tumble opens its window and ends on Escape"
echo "PASS"
