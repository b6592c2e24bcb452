#!/bin/sh
# The command line as a newcomer meets it: --help, a wrong resources folder, headless runs that say
# what they will do and what they wrote and nothing else, the bridge's calls only with --verbose.
#   cli_test.sh KORVALIN WORK_DIR
set -eu
exe=$1
work=$2
rm -rf "$work"
mkdir -p "$work/empty"
cd "$work"
fail() {
    [ ! -e log.txt ] || cat log.txt
    echo "$*"
    exit 1
}

"$exe" --help > help.txt
head -n 1 help.txt | grep -q "toe-doctor game. Without options it opens a window and plays." ||
    fail "--help opens with: $(head -n 1 help.txt)"
grep -q "Ctrl or Shift" help.txt && grep -q "Escape or Backspace" help.txt || fail "--help lists no controls"

# A folder without the game's files (or no folder at all) stops before the first frame.
for dir in "$work/empty" "$work/missing"; do
    status=0
    "$exe" --headless --resources "$dir" --data-dir data > log.txt 2>&1 || status=$?
    [ "$status" = 2 ] || fail "--resources $dir: exit status $status, not 2"
    grep -q "$dir/* holds none of the game.s files" log.txt || fail "--resources $dir: no message naming it"
    [ ! -e out ] && [ ! -e data ] || fail "--resources $dir: the game started"
done

# Without a display (and without XDG_RUNTIME_DIR, as in a bare container) a script runs headless: one
# line before, one after.
printf 'wait 1.5\nshot main.png\n' > main.txt
env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR \
    "$exe" --size 96x128 --data-dir data --script main.txt > log.txt 2>&1 || fail "the script run failed"
cat > expected.txt <<END
korvalin: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): headless, playing the script main.txt
korvalin: wrote $work/main.png
END
diff expected.txt log.txt || fail "the script run printed more or other lines"

# Headless without a script: 10 s of game time, then a screenshot.
"$exe" --headless --size 96x128 --data-dir data > log.txt 2>&1 || fail "the headless run failed"
cat > expected.txt <<END
korvalin: headless, playing 10 s of game time, then a screenshot to $work/out/korvalin.png
korvalin: wrote $work/out/korvalin.png
END
diff expected.txt log.txt || fail "the headless run printed more or other lines"
[ -s out/korvalin.png ] || fail "no out/korvalin.png"

# The bridge's calls come with --verbose (or KORVALIN_VERBOSE=1).
"$exe" --headless --size 96x128 --data-dir data --script main.txt --verbose > log.txt 2>&1 || fail "--verbose failed"
grep -q "^BRIDGE: " log.txt || fail "--verbose shows no bridge calls"
KORVALIN_VERBOSE=1 "$exe" --headless --size 96x128 --data-dir data --script main.txt > log.txt 2>&1 || fail "verbose run failed"
grep -q "^BRIDGE: " log.txt || fail "KORVALIN_VERBOSE=1 shows no bridge calls"
echo "the command line says what it does"
