#!/bin/bash
# build-codecs.sh OUT: the codec libraries of the Windows build, cross-built
# as static libraries for i686 MinGW-w64 from Debian's own source packages,
# with Debian's patches applied: libjpeg-turbo with its SIMD code (nasm),
# libpng, giflib, libtiff (with its JPEG, Deflate and WebP codecs) and
# libwebp, of the versions the native build links (its installed -dev
# packages); zlib comes ready made from libz-mingw-w64-dev.
#
# Each library is made once and kept in OUT/<source package>_<version>-<recipe>
# (the recipe key changes with the library's build steps here and with the
# toolchain file), so a second run makes nothing and needs no network; it
# only writes OUT/codecs.cmake, which names the libraries for the build
# (cmake/QuenbyCodecs.cmake), and removes builds no longer named. Sources
# come through a private apt configuration in OUT/apt that lists the
# machine's own archives as source archives; the machine's apt configuration
# is left alone. Where the archive no longer has the exact Debian revision of
# a native package (a security update whose sources the mirror lacks), the
# newest revision of the same upstream version is built, and the versions
# OUT/codecs.cmake names say so.
#
# CODEC_JOBS sets the parallel jobs (default: the number of processors).
set -euo pipefail

out=$(mkdir -p "$1" && cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
toolchain="$root/cmake/mingw-i686.cmake"
jobs=${CODEC_JOBS:-$(nproc)}
sysroot=/usr/i686-w64-mingw32
# The toolchain file's flags (SSE2, floating point in SSE registers, so that
# libtiff's colour conversions round as the native build's do), for giflib,
# which is compiled here without CMake.
cflags="-O2 -msse2 -mfpmath=sse"

say() { echo "codecs: $*" >&2; }

exec 9>"$out/.lock"
flock 9

# The Debian source package and version behind an installed -dev package.
native_source() {
    local package=$1 line
    if ! line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$package" 2>/dev/null) || [ -z "$line" ]; then
        say "$package is not installed (scripts/setup.sh installs it)"
        exit 1
    fi
    echo "$line"
}

upstream_of() {
    local v=${1#*:}
    echo "${v%-*}"
}

apt_options=()
apt_ready=0
# A private apt state that lists every archive the machine uses for binaries
# as a source archive too.
prepare_apt() {
    [ $apt_ready -eq 1 ] && return
    local d="$out/apt"
    rm -rf "$d/parts"
    mkdir -p "$d/parts" "$d/lists/partial" "$d/cache/archives/partial"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$d/parts/$(basename "$f")"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >"$d/parts/$(basename "$f")"
    done
    apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$d/parts" -o "Dir::State::Lists=$d/lists"
        -o "Dir::Cache=$d/cache" -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts=/dev/null)
    # As root apt would hand the downloads to its sandbox user, who cannot
    # write into the build folder.
    [ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
    say "reading the source lists of the machine's archives"
    apt-get "${apt_options[@]}" -qq update >&2
    apt_ready=1
}

# The versions of a source package the source lists know with the same
# upstream version as the one wanted, the wanted one first, then newest first.
candidate_versions() {
    local package=$1 wanted=$2 upstream others=() v
    upstream=$(upstream_of "$wanted")
    echo "$wanted"
    while read -r v; do
        [ "$v" != "$wanted" ] && [ "$(upstream_of "$v")" = "$upstream" ] && others+=("$v")
    done < <(apt-cache "${apt_options[@]}" showsrc --only-source "$package" 2>/dev/null | sed -n 's/^Version: //p')
    # Newest first, by Debian's ordering.
    local i j swap
    for ((i = 0; i < ${#others[@]}; i++)); do
        for ((j = i + 1; j < ${#others[@]}; j++)); do
            if dpkg --compare-versions "${others[j]}" gt "${others[i]}"; then
                swap=${others[i]}
                others[i]=${others[j]}
                others[j]=$swap
            fi
        done
    done
    [ ${#others[@]} -eq 0 ] || printf '%s\n' "${others[@]}"
}

# Unpacks the source package into $2 with Debian's patches applied, and
# sets fetched_version to the version it took.
fetch_source() {
    local package=$1 tree=$2 wanted=$3 downloads="$out/downloads" v
    fetched_version=""
    mkdir -p "$downloads"
    if [ -f "$downloads/${package}_${wanted#*:}.dsc" ]; then
        fetched_version=$wanted
    else
        prepare_apt
        while read -r v; do
            if (cd "$downloads" && apt-get "${apt_options[@]}" -qq source --download-only "$package=$v" >/dev/null 2>&1); then
                fetched_version=$v
                break
            fi
            say "the archive has no source of $package $v"
        done < <(candidate_versions "$package" "$wanted")
    fi
    if [ -z "$fetched_version" ]; then
        say "no source of $package $(upstream_of "$wanted") can be had"
        exit 1
    fi
    rm -rf "$tree"
    dpkg-source --no-copy -x "$downloads/${package}_${fetched_version#*:}.dsc" "$tree" >"$tree.log" 2>&1 ||
        { cat "$tree.log" >&2; exit 1; }
}

cmake_library() {
    local tree=$1 build=$2 prefix=$3
    shift 3
    cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="${library_toolchain:-$toolchain}" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; return 1; }
}

build_libjpeg_turbo() {
    local tree=$1 build=$2 prefix=$3
    # REQUIRE_SIMD: without nasm the build fails rather than decoding slowly.
    cmake_library "$tree" "$build" "$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
        -DREQUIRE_SIMD=ON
    cmake --build "$build" -j "$jobs" --target jpeg-static >>"$build.log" 2>&1 || { tail -30 "$build.log" >&2; return 1; }
    mkdir -p "$prefix/include" "$prefix/lib"
    cp "$tree/jpeglib.h" "$tree/jmorecfg.h" "$tree/jerror.h" "$build/jconfig.h" "$prefix/include/"
    cp "$build/libjpeg.a" "$prefix/lib/"
}

# libpng's SSE2 filters (the same bytes as its plain C ones) are built for
# processors its build names "i86...", and "i686" is not among them.
build_libpng1_6() {
    local tree=$1 build=$2 prefix=$3
    local library_toolchain="$build.toolchain.cmake"
    printf 'include("%s")\nset(CMAKE_SYSTEM_PROCESSOR i86pc)\n' "$toolchain" >"$library_toolchain"
    cmake_library "$tree" "$build" "$prefix" -DPNG_INTEL_SSE=on -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include"
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 && cmake --install "$build" >>"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; return 1; }
}

# giflib has a plain Makefile for Unix; its library is eight C files.
build_giflib() {
    local tree=$1 build=$2 prefix=$3 source objects=()
    mkdir -p "$build" "$prefix/include" "$prefix/lib"
    for source in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
        i686-w64-mingw32-gcc-posix $cflags -std=gnu99 -Wall -c "$tree/$source.c" -o "$build/$source.o" ||
            return 1
        objects+=("$build/$source.o")
    done
    rm -f "$prefix/lib/libgif.a"
    i686-w64-mingw32-ar rcs "$prefix/lib/libgif.a" "${objects[@]}" || return 1
    cp "$tree/gif_lib.h" "$prefix/include/"
}

build_libwebp() {
    local tree=$1 build=$2 prefix=$3 tool options=()
    for tool in ANIM_UTILS CWEBP DWEBP GIF2WEBP IMG2WEBP VWEBP WEBPINFO WEBPMUX EXTRAS; do
        options+=("-DWEBP_BUILD_$tool=OFF")
    done
    cmake_library "$tree" "$build" "$prefix" "${options[@]}" -DWEBP_BUILD_LIBWEBPMUX=OFF
    cmake --build "$build" -j "$jobs" --target webp >>"$build.log" 2>&1 || { tail -30 "$build.log" >&2; return 1; }
    mkdir -p "$prefix/include/webp" "$prefix/lib"
    cp "$tree/src/webp/decode.h" "$tree/src/webp/encode.h" "$tree/src/webp/types.h" "$prefix/include/webp/"
    cp "$build/libwebp.a" "$prefix/lib/"
}

# libtiff with the codecs of its own and those it can have here: JPEG (and
# old JPEG) through the libjpeg-turbo above, Deflate and Pixar log through
# zlib, WebP through the libwebp above. LZMA, Zstandard, JBIG and LERC have no
# MinGW build in Debian.
build_tiff() {
    local tree=$1 build=$2 prefix=$3
    cmake_library "$tree" "$build" "$prefix" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
        -Dcxx=OFF -Dzlib=ON -Dlibdeflate=OFF -Djpeg=ON -Dold-jpeg=ON -Djpeg12=OFF -Dwebp=ON -Dlzma=OFF -Dzstd=OFF \
        -Djbig=OFF -Dlerc=OFF \
        -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include" \
        -DJPEG_LIBRARY="$jpeg_prefix/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$jpeg_prefix/include" \
        -DWebP_LIBRARY="$webp_prefix/lib/libwebp.a" -DWebP_INCLUDE_DIR="$webp_prefix/include"
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 && cmake --install "$build" >>"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; return 1; }
}

# The package names of each library: source package, native -dev package.
libraries=(libjpeg-turbo libpng1.6 giflib libwebp tiff)
declare -A native_package=([libjpeg-turbo]=libjpeg62-turbo-dev [libpng1.6]=libpng-dev [giflib]=libgif-dev
    [libwebp]=libwebp-dev [tiff]=libtiff-dev)
declare -A prefix wanted

# Where each library lives, keyed by the native version and the recipe;
# libtiff's key includes those of the libraries it is built with.
for package in "${libraries[@]}"; do
    read -r source version <<<"$(native_source "${native_package[$package]}")"
    if [ "$source" != "$package" ]; then
        say "${native_package[$package]} comes from $source, not $package"
        exit 1
    fi
    wanted[$package]=$version
    # The recipe: this library's build steps, the common ones and the toolchain.
    recipe=$( (declare -f cmake_library "build_${package//[.-]/_}"; echo "$cflags"; cat "$toolchain") | sha1sum | cut -c1-8)
    key="${package}_${version#*:}-$recipe"
    [ "$package" != tiff ] || key+="-$(echo "${prefix[libjpeg-turbo]} ${prefix[libwebp]}" | sha1sum | cut -c1-8)"
    prefix[$package]="$out/$key"
done

jpeg_prefix=${prefix[libjpeg-turbo]}
webp_prefix=${prefix[libwebp]}

# Makes one library from its unpacked source in work/.
make_library() {
    local package=$1 work="$out/work/$(basename "${prefix[$1]}")" started=$SECONDS
    rm -rf "${prefix[$package]}"
    "build_${package//[.-]/_}" "$work/source" "$work/build" "${prefix[$package]}" ||
        { say "$package failed (see $work/build.log)"; return 1; }
    mv "$work/version" "${prefix[$package]}/built-from"
    [ ! -f "$work/build.log" ] || mv "$work/build.log" "${prefix[$package]}/build.log"
    rm -rf "$work"
    say "$package $(cat "${prefix[$package]}/built-from") made in $((SECONDS - started)) s"
}

# The sources of what is missing, one after the other (apt works alone in
# its folders), then the libraries side by side; libtiff last, with the
# others.
missing=()
for package in "${libraries[@]}"; do
    [ -f "${prefix[$package]}/built-from" ] && continue
    work="$out/work/$(basename "${prefix[$package]}")"
    say "fetching $package ${wanted[$package]}"
    rm -rf "$work"
    mkdir -p "$work"
    fetch_source "$package" "$work/source" "${wanted[$package]}"
    echo "$fetched_version" >"$work/version"
    missing+=("$package")
done
pids=()
for package in "${missing[@]}"; do
    [ "$package" = tiff ] && continue
    make_library "$package" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || exit 1
done
for package in "${missing[@]}"; do
    [ "$package" != tiff ] || make_library tiff || exit 1
done
versions=""
for package in "${libraries[@]}"; do
    versions+=" $package $(cat "${prefix[$package]}/built-from");"
done
cat >"$out/codecs.cmake.new" <<EOF
# Written by cmake/codecs/build-codecs.sh: the codec libraries of the Windows build.
set(QUENBY_CODEC_JPEG_PREFIX "${prefix[libjpeg-turbo]}")
set(QUENBY_CODEC_PNG_PREFIX "${prefix[libpng1.6]}")
set(QUENBY_CODEC_GIF_PREFIX "${prefix[giflib]}")
set(QUENBY_CODEC_TIFF_PREFIX "${prefix[tiff]}")
set(QUENBY_CODEC_WEBP_PREFIX "${prefix[libwebp]}")
set(QUENBY_CODEC_ZLIB_LIBRARY "$sysroot/lib/libz.a")
set(QUENBY_CODEC_VERSIONS "${versions# }")
EOF
mv "$out/codecs.cmake.new" "$out/codecs.cmake"
# Builds of other versions or recipes are no longer named: they go.
for package in "${libraries[@]}"; do
    for old in "$out/${package}"_*; do
        [ ! -d "$old" ] || [ "$old" = "${prefix[$package]}" ] || rm -rf "$old"
    done
done
rmdir "$out/work" 2>/dev/null || true
