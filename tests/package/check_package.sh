#!/bin/sh
# Builds the Debian package from a copy of the source tree in
# BUILD_DIR/package/ (dpkg-buildpackage writes its results beside the tree
# it builds, so everything stays inside BUILD_DIR) and checks it without
# installing it:
# - lintian reports no error and no warning;
# - both menu entries pass desktop-file-validate, and the AppStream
#   metainfo appstreamcli validate (strict, pedantic hints included);
# - the package holds the programs in /usr/games, the data in
#   /usr/share/games/dravolinth, the menu entries with the programs and
#   the icon they name, the manual pages in section 6 and the metainfo;
# - the icon comes at every size of the hicolor theme, and each is the
#   game's window icon (the icon cell of Texture1.png);
# - the font is no copy: arial.ttf links to the Liberation Sans of
#   fonts-liberation2, which the package depends on;
# - both programs print the version that debian/changelog and the
#   metainfo name.
# Needs dpkg-dev, debhelper, lintian, desktop-file-utils, appstream and
# ImageMagick.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1
. "$src/tests/scripts/lib/common.sh"
needs_tools "dpkg-dev, debhelper, lintian, desktop-file-utils, appstream, imagemagick" \
  dpkg-buildpackage dh lintian desktop-file-validate appstreamcli identify convert compare

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version) || exit 1
arch=$(dpkg-architecture -qDEB_HOST_ARCH) || exit 1
out="$build/package"
tree="$out/dravolinth-$version"
deb="$out/dravolinth_${version}_$arch.deb"
root="$out/root"

# ---- the build, from a copy of the tree as it is (files git would keep) ----

rm -rf "$out"
mkdir -p "$tree" || exit 1
if git -C "$src" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  (cd "$src" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -xf - -C "$tree"
else
  (cd "$src" && tar --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./run -cf - .) | tar -xf - -C "$tree"
fi || { echo "cannot copy the source tree"; exit 1; }
if ! (cd "$tree" && DEB_BUILD_OPTIONS="nocheck noddebs parallel=$(nproc)" dpkg-buildpackage -b -us -uc) \
  > "$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "FAIL: dpkg-buildpackage failed (log: $out/build.log)"
  exit 1
fi
[ -f "$deb" ] || { ls "$out"; echo "FAIL: no $deb"; exit 1; }

# ---- lintian, the validators ----

if ! lintian --fail-on error,warning "$deb" > "$out/lintian.log" 2>&1; then
  fail "lintian: $(grep -v 'root privileges' "$out/lintian.log" | head -n 20)"
fi

rm -rf "$root"
dpkg-deb -x "$deb" "$root" || exit 1
for f in usr/games/dravolinth usr/games/dravolinth-bot \
  usr/share/games/dravolinth/drav.dat usr/share/games/dravolinth/Texture1.png \
  usr/share/games/dravolinth/Texture2.png usr/share/games/dravolinth/arial.ttf \
  usr/share/man/man6/dravolinth.6.gz usr/share/man/man6/dravolinth-bot.6.gz \
  usr/share/metainfo/org.dravolinth.dravolinth.metainfo.xml; do
  [ -e "$root/$f" ] || [ -L "$root/$f" ] || fail "the package holds no /$f"
done

entries=$(ls "$root"/usr/share/applications/*.desktop 2> /dev/null)
[ "$(echo "$entries" | grep -c .)" -eq 2 ] || fail "two menu entries expected, found: $entries"
for entry in $entries; do
  name=$(basename "$entry")
  said=$(desktop-file-validate "$entry" 2>&1)
  [ $? -eq 0 ] && [ -z "$said" ] || fail "desktop-file-validate $name: $said"
  command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$root$command" ] || fail "$name starts $command, which the package does not hold"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$name shows icon '$icon', which the package does not hold"
done
# The launcher of the game against the computer starts installed programs.
launcher=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.dravolinth.dravolinth.desktop")
for program in $(grep -o '/[^"]*/dravolinth[a-z-]*' "$root$launcher" 2> /dev/null); do
  [ -x "$root$program" ] || fail "the launcher starts $program, which the package does not hold"
done

metainfo="$root/usr/share/metainfo/org.dravolinth.dravolinth.metainfo.xml"
said=$(appstreamcli validate --no-net --strict --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $said"

# ---- the icon: the window icon, at every size ----

convert "$root/usr/share/games/dravolinth/Texture1.png" -crop 32x32+992+550 +repage "$out/icon-cell.png" || exit 1
ground=$(convert "$out/icon-cell.png" -format '%[pixel:p{0,0}]' info:)
convert "$out/icon-cell.png" -resize 16x16 "$out/icon-cell-16.png" || exit 1
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x$size/apps/dravolinth.png"
  [ -f "$icon" ] || { fail "no icon of ${size}x$size"; continue; }
  got=$(identify -format '%wx%h %A' "$icon")
  case "$got" in
    "${size}x$size "[Bb]lend | "${size}x$size "[Tt]rue) ;;
    *) fail "icon ${size}x$size is $got (wanted that size with transparency)" ;;
  esac
  # Laid on the window icon's own background and brought to 16 x 16, at
  # most one pixel in eight differs from the window icon.
  convert "$icon" -background "$ground" -flatten -resize 16x16 "$out/icon-$size.png"
  n=$(compare -metric AE -fuzz 10% "$out/icon-$size.png" "$out/icon-cell-16.png" null: 2>&1 | sed 's/[^0-9].*//')
  [ -n "$n" ] && [ "$n" -le 32 ] || fail "icon ${size}x$size is not the window icon ($n of 256 pixels differ)"
done

# ---- the font: a link, and a dependency ----

font_link="$root/usr/share/games/dravolinth/arial.ttf"
if [ -L "$font_link" ]; then
  target=$(readlink "$font_link")
  case "$target" in /*) ;; *) target="/usr/share/games/dravolinth/$target" ;; esac
  [ "$(realpath -m "$target")" = /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf ] ||
    fail "arial.ttf links to $target, not to Liberation Sans of fonts-liberation2"
else
  fail "arial.ttf is no link"
fi
copies=$(find "$root" -type f \( -iname '*.ttf' -o -iname '*.otf' \))
[ -z "$copies" ] || fail "the package holds font files: $copies"
dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -q -x ' *fonts-liberation2' ||
  fail "the package does not depend on fonts-liberation2: $(dpkg-deb -f "$deb" Depends)"

# ---- one version everywhere ----

for program in dravolinth dravolinth-bot; do
  said=$("$root/usr/games/$program" --version 2>&1)
  [ "$said" = "$program $version" ] || fail "$program --version says '$said', the package is $version"
done
released=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$released" = "$version" ] || fail "the metainfo's latest release is '$released', the package is $version"

if ! ok; then exit 1; fi
echo "package $(basename "$deb"): lintian, menu entries, metainfo, icons, font link and version checked"
