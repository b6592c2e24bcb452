#!/usr/bin/env bash
# Builds the browser build's C libraries (FreeType, zlib, pugixml, libjpeg-turbo, SQLite) with
# Debian's emscripten from the source packages fetch-sources.sh unpacks, into a prefix outside the
# source tree: static wasm libraries, headers and pkg-config files that the `web` preset finds.
# Optimised, no debug info; a library already built from the pinned version is not built again.
#   tools/web/build-deps.sh [PREFIX]        (default build/web-deps/prefix; sources in PREFIX/../src)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
prefix="${1:-$here/../../build/web-deps/prefix}"
mkdir -p "$prefix"
prefix="$(cd "$prefix" && pwd)"
src="$(dirname "$prefix")/src"
work="$(dirname "$prefix")/work"
jobs="${JOBS:-$(nproc)}"

bash "$here/fetch-sources.sh" "$src"
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include"

# emcc's JavaScript tools need Debian's node-acorn, which a Node.js from elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# -O2 and no debug info: what the page ships.
export CFLAGS="-O2" CXXFLAGS="-O2"

built() { [ -f "$prefix/.$1" ] && [ "$(cat "$prefix/.$1")" = "$(cat "$src/$1.version")" ]; }
mark() { cp "$src/$1.version" "$prefix/.$1"; echo "build-deps: $1 $(cat "$src/$1.version") built"; }

cmake_build() {  # name, cmake options...
  local name="$1"
  shift
  rm -rf "$work/$name"
  # -Wno-deprecated: newer CMake releases warn about the libraries' old minimum versions.
  emcmake cmake -Wno-deprecated -S "$src/$name" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$work/$name" -j"$jobs" >/dev/null
  cmake --install "$work/$name" >/dev/null
  rm -rf "$prefix/bin" "$prefix/share"  # their programs and manuals are not wanted
}

if ! built zlib; then
  # Its own configure (Debian's tree drops the Windows files its CMake list names), in a copy.
  rm -rf "$work/zlib"
  cp -r "$src/zlib" "$work/zlib"
  (cd "$work/zlib" && emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
    emmake make -j"$jobs" libz.a >/dev/null && emmake make install >/dev/null)
  mark zlib
fi

if ! built freetype; then
  # Its gzip support on the zlib above (its own copy of zlib would clash with it at link time).
  cmake_build freetype -DFT_REQUIRE_ZLIB=ON -DCMAKE_FIND_ROOT_PATH="$prefix" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark freetype
fi

if ! built pugixml; then
  cmake_build pugixml -DPUGIXML_BUILD_TESTS=OFF
  mark pugixml
fi

if ! built libjpeg-turbo; then
  # No SIMD in wasm; only the libjpeg API (the engine's pictures), not the TurboJPEG one. Its type
  # size checks run a test program, which gives nonsense under emcmake: wasm32's sizes are given. It
  # takes a relative library folder from the working directory, so it gets an absolute one.
  cmake_build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DSIZE_T=4 -DUNSIGNED_LONG=4 -DCMAKE_INSTALL_LIBDIR="$prefix/lib"
  mark libjpeg-turbo
fi

if ! built sqlite3; then
  # The one-file source is made by the source tree's own tools, built for this machine (they need
  # tclsh), and then compiled for wasm. One thread, no extensions loaded from files.
  rm -rf "$work/sqlite3"
  mkdir -p "$work/sqlite3"
  (cd "$work/sqlite3" && "$src/sqlite3/configure" --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c >/dev/null)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$work/sqlite3/sqlite3.c" -o "$work/sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/sqlite3.o"
  cp "$work/sqlite3/sqlite3.h" "$src/sqlite3/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$work/sqlite3/sqlite3.h" "$prefix/include/"
  version="$(cat "$src/sqlite3/VERSION")"
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine (wasm, from Debian's source package)
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC
  mark sqlite3
fi
echo "build-deps: libraries in $prefix"
