#!/bin/sh
# Installs the build into a fresh prefix and plays the installed game headless: it must find the
# resources installed beside it (not the source tree's), keep its data under XDG_DATA_HOME apart from
# them even when the prefix is that folder's parent (~/.local), and ship a desktop entry with its
# icon in the sizes desktops use.
#   install_test.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work/run"
cmake --install "$build" --prefix "$prefix" >/dev/null

resources=share/games/korvalin/resources
for f in bin/korvalin $resources/main_screen_bg.jpg $resources/Cheesburger.ttf share/applications/korvalin.desktop; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/korvalin.png
    [ -e "$icon" ] || { echo "no $size px icon"; exit 1; }
    # The PNG's own width (bytes 16-19 of its header) is the folder's size.
    width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    [ "$width" = "$size" ] || { echo "the $size px icon is $width px wide"; exit 1; }
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$prefix/share/applications/korvalin.desktop"
fi
"$prefix/bin/korvalin" --version | grep -Eq '^korvalin [0-9]+\.[0-9]+\.[0-9]+$'

unset KORVALIN_RESOURCES
cd "$work/run"
printf 'wait 1.5\ndump main.json\n' > main.txt
# XDG_DATA_HOME is <prefix>/share, as with the prefix ~/.local.
XDG_DATA_HOME="$prefix/share" "$prefix/bin/korvalin" --headless --script main.txt > log.txt 2>&1 || { cat log.txt; exit 1; }
if grep -q 'TEXTURE: cannot load' log.txt; then cat log.txt; exit 1; fi
grep -q '"screen_class": *"MainScreen"' main.json || { echo "the main screen is not showing"; exit 1; }
[ -e "$prefix/share/korvalin/store.sqlite" ] || { echo "no store under XDG_DATA_HOME"; exit 1; }
# Removing the installed game leaves the player's progress.
[ -z "$(find "$prefix/share/korvalin" -name main_screen_bg.jpg)" ] || { echo "data and resources share a folder"; exit 1; }

# The installed folder is the one in use: without its background the main screen shows a placeholder.
rm "$prefix/$resources/main_screen_bg.jpg"
XDG_DATA_HOME="$prefix/share" "$prefix/bin/korvalin" --headless --script main.txt > log.txt 2>&1 || { cat log.txt; exit 1; }
# One missing file is a placeholder and one line, not an error.
[ "$(grep -c "TEXTURE: cannot load 'main_screen_bg.jpg'" log.txt)" = 1 ] || { cat log.txt; echo "not one line for the missing background (or the source tree's resources were used)"; exit 1; }
echo "installed game runs from $prefix"
