#!/usr/bin/env bash
# Fetches the source packages of the browser build's C libraries from the running Debian release with
# `apt-get source`, at the versions pinned in sources.txt, into DIR (default build/web-deps/src).
# Adds deb-src entries for the release's own archives when there are none (through sudo when not root).
#   tools/web/fetch-sources.sh [DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="${1:-$here/../../build/web-deps/src}"
mkdir -p "$dest"
dest="$(cd "$dest" && pwd)"

. /etc/os-release
release="${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"
mapfile -t pins < <(awk -v r="$release" '$1 == r { print $2 " " $3 }' "$here/sources.txt")
if [ "${#pins[@]}" -eq 0 ]; then
  echo "fetch-sources: no pinned source versions for Debian '$release' in tools/web/sources.txt" >&2
  exit 1
fi

# deb-src entries: the deb822 files' own archives with Types: deb-src, once.
src_list=/etc/apt/sources.list.d/korvalin-web-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  as_root=()
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || { echo "fetch-sources: no deb-src entries for $release; run once as root" >&2; exit 1; }
    echo "fetch-sources: adding deb-src entries for $release (sudo)"
    as_root=(sudo)
  fi
  entries="$(for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
    sed 's/^Types:.*\bdeb\b.*/Types: deb-src/' "$f"
    echo
  done)"
  if [ -n "$entries" ]; then
    printf '%s\n' "$entries" | "${as_root[@]}" tee "$src_list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
      "${as_root[@]}" tee /etc/apt/sources.list.d/korvalin-web-src.list >/dev/null
  fi
  "${as_root[@]}" apt-get update -qq
fi

cd "$dest"
for pin in "${pins[@]}"; do
  package="${pin% *}"
  version="${pin#* }"
  upstream="${version#*:}"
  upstream="${upstream%-*}"
  # The unpacked tree is named <package>-<upstream version with Debian's repack suffix cut>.
  if [ -f "$package.version" ] && [ "$(cat "$package.version")" = "$version" ]; then
    echo "fetch-sources: $package $version already here"
    continue
  fi
  offered="$(apt-cache showsrc "$package" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -u | tr '\n' ' ')"
  if ! grep -qw -- "$version" <<<"$offered"; then
    echo "fetch-sources: Debian offers $package ${offered:-in no version}, not the pinned $version;" \
      "update tools/web/sources.txt after checking the new version" >&2
    exit 1
  fi
  rm -rf "$package" "$package"-[0-9]*/
  apt-get source -qq --download-only -o APT::Sandbox::User="$(id -un)" "$package=$version"
  dsc="$(ls "${package}_"*.dsc | grep -F "_${version#*:}.dsc")"
  # apt has checked every file against the release's signed index; dpkg-source checks them against the .dsc.
  dpkg-source --no-check -x "$dsc" "$package" >/dev/null
  echo "$version" >"$package.version"
  echo "fetch-sources: $package $version unpacked in $dest/$package"
done
