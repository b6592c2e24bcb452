#!/bin/sh
# Installs the build into a fresh prefix and plays the installed game headless: it must find the
# resources installed beside it (not the source tree's), keep its data under XDG_DATA_HOME, and
# ship a desktop entry with its icon.
#   install_test.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work/run"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/korvalin share/korvalin/resources/main_screen_bg.jpg share/korvalin/resources/Cheesburger.ttf \
         share/applications/korvalin.desktop share/pixmaps/korvalin.png; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$prefix/share/applications/korvalin.desktop"
fi
"$prefix/bin/korvalin" --version | grep -Eq '^korvalin [0-9]+\.[0-9]+\.[0-9]+$'

unset KORVALIN_RESOURCES
cd "$work/run"
printf 'wait 1.5\ndump main.json\n' > main.txt
XDG_DATA_HOME="$work/xdg" "$prefix/bin/korvalin" --headless --script main.txt > log.txt 2>&1 || { cat log.txt; exit 1; }
if grep -q 'TEXTURE: cannot load' log.txt; then cat log.txt; exit 1; fi
grep -q '"screen_class": *"MainScreen"' main.json || { echo "the main screen is not showing"; exit 1; }
[ -d "$work/xdg/korvalin" ] || { echo "no data folder under XDG_DATA_HOME"; exit 1; }

# The installed folder is the one in use: without its background the main screen shows a placeholder.
rm "$prefix/share/korvalin/resources/main_screen_bg.jpg"
XDG_DATA_HOME="$work/xdg" "$prefix/bin/korvalin" --headless --script main.txt > log.txt 2>&1 || { cat log.txt; exit 1; }
grep -q "TEXTURE: cannot load 'main_screen_bg.jpg'" log.txt || { echo "the source tree's resources were used"; exit 1; }
echo "installed game runs from $prefix"
