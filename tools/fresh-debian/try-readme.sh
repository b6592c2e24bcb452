#!/usr/bin/env bash
# Runs the README's two commands on a fresh Debian, as a newcomer would: a minimal debootstrap chroot
# of the release, the committed tree copied in, first the play command, then the test command.
#   tools/fresh-debian/try-readme.sh RELEASE root|user [CHROOTS_DIR] [REVISION]
# RELEASE is bookworm or trixie. "root" runs the commands as root on a system without sudo; "user"
# installs sudo, makes a user who may use it (without a password, so the run needs nobody at the
# keyboard) and runs the commands as that user. CHROOTS_DIR (default /work/chroots) keeps one
# pristine base per release (made once with debootstrap, copied for every run), the chroot of the
# run and its log. The root run also makes CI's warnings-as-errors build with the release's compiler. Runs as root on a Debian host with debootstrap (apt-get install debootstrap).
# JOBS (default 8) caps the build's parallel jobs; the test preset runs its own 8.
set -euo pipefail

release=${1:?usage: try-readme.sh RELEASE root|user [CHROOTS_DIR] [REVISION]}
who=${2:?usage: try-readme.sh RELEASE root|user [CHROOTS_DIR] [REVISION]}
dir=${3:-/work/chroots}
revision=${4:-HEAD}
jobs=${JOBS:-8}
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
mirror=http://deb.debian.org/debian

case "$who" in root | user) ;; *) echo "try-readme: root or user, not '$who'" >&2; exit 2 ;; esac
[ "$(id -u)" = 0 ] || { echo "try-readme: debootstrap and chroot need root" >&2; exit 2; }

base=$dir/base-$release
root=$dir/$release-$who
log=$dir/$release-$who.log
mkdir -p "$dir"
if [ ! -e "$base/.complete" ]; then
    rm -rf "$base"
    debootstrap --variant=minbase "$release" "$base" "$mirror"
    touch "$base/.complete"
fi

unmount() {
    for m in dev/pts dev proc sys; do
        if mountpoint -q "$root/$m"; then umount -l "$root/$m"; fi
    done
}
trap unmount EXIT
unmount
rm -rf "$root"
cp -a "$base" "$root"
rm -f "$root/.complete"
# What an installed system's apt sees: the release, its updates and its security fixes.
cat > "$root/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb http://deb.debian.org/debian-security $release-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

if [ "$who" = user ]; then
    user=player home=/home/player
    in_root apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -q sudo >/dev/null
    in_root useradd --create-home --uid 1000 --shell /bin/bash player
    echo 'player ALL=(ALL) NOPASSWD: ALL' > "$root/etc/sudoers.d/player"
    chmod 0440 "$root/etc/sudoers.d/player"
    run_as=(chroot --userspec=1000:1000 "$root")
else
    user=root home=/root
    if in_root sh -c 'command -v sudo' >/dev/null; then
        echo "try-readme: the fresh $release has sudo; the root run is meant to go without" >&2
        exit 1
    fi
    run_as=(chroot "$root")
fi
mkdir -p "$root$home/korvalin"
git -C "$repo" archive "$revision" | tar -x -C "$root$home/korvalin"
[ "$who" = user ] && chown -R 1000:1000 "$root$home"

# The two commands as the README writes them: the indented line after each of its two leads.
command_after() { awk -v lead="$1" 'found && /^    [^ ]/ { sub(/^    /, ""); print; exit } index($0, lead) { found = 1 }' \
    "$root$home/korvalin/README.md"; }
play=$(command_after "Build and play")
tests=$(command_after "Build and run every test")
[ -n "$play" ] && [ -n "$tests" ] || { echo "try-readme: the README's commands were not found" >&2; exit 1; }

readme_command() {
    local name=$1 line=$2 start=$SECONDS status=0
    echo "== $release, as $who: $line" | tee -a "$log"
    "${run_as[@]}" /usr/bin/env -i HOME="$home" USER="$user" LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin CMAKE_BUILD_PARALLEL_LEVEL="$jobs" \
        bash -c "cd ~/korvalin && $line" >> "$log" 2>&1 || status=$?
    echo "== $name: exit status $status after $((SECONDS - start)) s" | tee -a "$log"
    return "$status"
}

: > "$log"
echo "== $(git -C "$repo" rev-parse --short "$revision") on $(in_root sh -c '. /etc/os-release; echo "$PRETTY_NAME"')" | tee -a "$log"
failed=0
readme_command play "$play" && readme_command tests "$tests" || failed=1
# And the warnings-as-errors build CI makes, with this release's compiler.
if [ "$failed" = 0 ] && [ "$who" = root ]; then
    readme_command werror "cmake --preset ci && cmake --build --preset ci" || failed=1
fi
# What the newcomer downloaded and installed, with which compiler, and how the tests went.
{
    grep -E '^== ' "$log"
    grep -E '^(Need to get|After this operation)' "$log"
    in_root g++ --version | head -n 1
    grep -E 'tests passed|tests failed' "$log"
} > "$log.summary" || true
cat "$log.summary"
exit "$failed"
