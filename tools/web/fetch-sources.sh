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
# "package version sha256" lines of this release, in the file's order (the preferred version first).
mapfile -t pins < <(awk -v r="$release" '$1 == r { print $2 " " $3 " " $4 }' "$here/sources.txt")
if [ "${#pins[@]}" -eq 0 ]; then
  echo "fetch-sources: no pinned source versions for Debian '$release' in tools/web/sources.txt" >&2
  exit 1
fi
mapfile -t packages < <(printf '%s\n' "${pins[@]}" | awk '!seen[$1]++ { print $1 }')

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

# Downloads PACKAGE at VERSION into an empty folder, checks its .dsc against SHA256 and the other files
# against the .dsc, and unpacks it as $dest/PACKAGE. Returns 1 when the archive does not serve it.
fetch() {  # package version sha256
  local package="$1" version="$2" sha256="$3" dsc="${1}_${2#*:}.dsc" dir="$dest/.fetch-$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  cd "$dir"
  if ! apt-get source -qq --download-only -o APT::Sandbox::User="$(id -un)" "$package=$version"; then
    cd "$dest" && rm -rf "$dir"
    return 1
  fi
  if ! echo "$sha256  $dsc" | sha256sum --quiet -c - 2>/dev/null; then
    echo "fetch-sources: $dsc is not the file pinned in tools/web/sources.txt (sha256 $sha256)" >&2
    exit 1
  fi
  # apt has checked every file against the release's signed index; here they are checked against the
  # pinned .dsc, so a mirror serving other files for the same version is caught too.
  awk '/^Checksums-Sha256:/ { c = 1; next } c && /^ / { print $1 "  " $3; next } { c = 0 }' "$dsc" |
    sha256sum --quiet -c - || { echo "fetch-sources: the files of $dsc do not match it" >&2; exit 1; }
  rm -rf "$dest/$package"
  dpkg-source --no-check -x "$dsc" "$dest/$package" >/dev/null
  cd "$dest"
  rm -rf "$dir"
  echo "$version" >"$package.version"
  echo "fetch-sources: $package $version unpacked in $dest/$package"
}

cd "$dest"
for package in "${packages[@]}"; do
  offered="$(apt-cache showsrc "$package" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -u)"
  have="$(cat "$package.version" 2>/dev/null || true)"
  got=
  for pin in "${pins[@]}"; do
    read -r name version sha256 <<<"$pin"
    [ "$name" = "$package" ] && grep -qxF -- "$version" <<<"$offered" || continue
    if [ "$have" = "$version" ] && [ -d "$package" ]; then
      echo "fetch-sources: $package $version already here"
    elif ! fetch "$package" "$version" "$sha256"; then
      echo "fetch-sources: $package $version is listed but does not download; trying the next pin" >&2
      continue
    fi
    got=$version
    break
  done
  if [ -z "$got" ]; then
    echo "fetch-sources: Debian offers $package in $(echo ${offered:-no version} | tr '\n' ' '), none of the" \
      "versions pinned for $release downloads; update tools/web/sources.txt after checking the new version" >&2
    exit 1
  fi
done
