#!/usr/bin/env bash
# Builds the two Debian packages of a build tree and checks what a user would install: each
# package's file list and control fields, that the command line's package reaches no Qt, that
# lintian finds no error or warning, the metainfo, desktop entry and manual pages they ship, the
# installed programs at work, and that a second build of the same source gives the same bytes.
#   check_package.sh CMAKE CPACK BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
cmake=$1 cpack=$2 build=$3 source=$4 version=$5

for tool in dpkg-deb lintian; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed, no Debian package can be built and judged here"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
arch=$(dpkg --print-architecture)
# Both builds pack with the times of the same commit.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi

pack() {  # pack BUILD_DIR OUT_DIR
  (cd "$1" && "$cpack" -G DEB -B "$2" >"$2.log" 2>&1) || { cat "$2.log" >&2; fail "cpack -G DEB failed in $1"; }
}
pack "$build" "$work/out"
colorize_deb=$work/out/tintra-colorize_${version}_${arch}.deb
dialog_deb=$work/out/tintra_${version}_${arch}.deb
for deb in "$colorize_deb" "$dialog_deb"; do
  [ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"
done

# Every file and link of a package, nothing more, nothing less.
check_files() {  # check_files DEB < expected list
  sort >"$work/expected"
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
    sort >"$work/files"
  diff -u "$work/expected" "$work/files" ||
    fail "the files of $(basename "$1") differ (- expected, + packaged)"
}
# Every language's syntax file of the source tree is packaged, and no other.
check_files "$colorize_deb" <<LIST
./usr/bin/tintra-colorize -> ../lib/tintra/tintra-colorize
$(cd "$source/stx" && for f in *.stx; do echo "./usr/lib/tintra/stx/$f"; done)
./usr/lib/tintra/tintra-colorize
./usr/share/bash-completion/completions/tintra-colorize
./usr/share/doc/tintra-colorize/changelog.gz
./usr/share/doc/tintra-colorize/copyright
./usr/share/man/man1/tintra-colorize.1.gz
LIST
check_files "$dialog_deb" <<'LIST'
./usr/bin/tintra -> ../lib/tintra/tintra
./usr/lib/tintra/tintra
./usr/share/applications/tintra.desktop
./usr/share/doc/tintra/changelog.gz
./usr/share/doc/tintra/copyright
./usr/share/icons/hicolor/scalable/apps/tintra.svg
./usr/share/man/man1/tintra.1.gz
./usr/share/metainfo/net.orvel.tintra.metainfo.xml
./usr/share/mime/packages/tintra.xml
LIST

field() { dpkg-deb -f "$1" "$2"; }
# The package names of a relation field, one a line, without their version conditions.
names() { sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$1"; }
for deb in "$colorize_deb" "$dialog_deb"; do
  [ "$(field "$deb" Version)" = "$version" ] || fail "$deb: Version $(field "$deb" Version)"
  [ "$(field "$deb" Architecture)" = "$arch" ] || fail "$deb: Architecture $(field "$deb" Architecture)"
  [ "$(field "$deb" Source)" = tintra ] || fail "$deb: Source $(field "$deb" Source)"
  [ -n "$(field "$deb" Maintainer)" ] || fail "$deb: no Maintainer"
done
[ "$(field "$colorize_deb" Package)" = tintra-colorize ] || fail "Package: $(field "$colorize_deb" Package)"
[ "$(field "$dialog_deb" Package)" = tintra ] || fail "Package: $(field "$dialog_deb" Package)"

# The command line's package, and everything its dependencies pull in, holds no Qt.
colorize_depends=$(field "$colorize_deb" Depends)
grep -qxF libc6 <(names "$colorize_depends") || fail "tintra-colorize does not depend on libc6: $colorize_depends"
if command -v apt-cache >/dev/null 2>&1; then
  # shellcheck disable=SC2046
  reached=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
              --no-replaces --no-enhances $(names "$colorize_depends") 2>/dev/null |
            grep -v '^ ' | sort -u)
  if grep -i 'qt' <<<"$reached"; then fail "tintra-colorize reaches the packages above"; fi
fi
installed_kib=$(field "$colorize_deb" Installed-Size)
[ "$installed_kib" -lt 8192 ] || fail "tintra-colorize installs $installed_kib KiB"

# The dialog needs the command line's package of its own version for stx/, and asks for Qt's
# Wayland plugin only as a recommendation.
dialog_depends=$(field "$dialog_deb" Depends)
grep -qF "tintra-colorize (= $version)" <<<"$dialog_depends" ||
  fail "tintra does not depend on tintra-colorize (= $version): $dialog_depends"
for package in qt6-translations-l10n fonts-arphic-uming libqt6svg6 libqt6widgets6 libqt6core6 \
               libglib2.0-0 libc6 libstdc++6; do
  grep -qxF "$package" <(names "$dialog_depends") || fail "tintra's Depends lacks $package: $dialog_depends"
done
if grep -qxF qt6-wayland <(names "$dialog_depends"); then fail "tintra depends on qt6-wayland"; fi
[ "$(field "$dialog_deb" Recommends)" = qt6-wayland ] ||
  fail "tintra recommends '$(field "$dialog_deb" Recommends)', not qt6-wayland"

# Debian's own judgement: no error and no warning (informational tags may stand).
lintian --fail-on error,warning --no-tag-display-limit "$colorize_deb" "$dialog_deb" \
  >"$work/lintian" 2>&1 || { cat "$work/lintian" >&2; fail "lintian reports errors or warnings"; }
if grep -E '^[EW]: ' "$work/lintian"; then fail "lintian reports the tags above"; fi

root=$work/root
dpkg-deb -x "$colorize_deb" "$root"
dpkg-deb -x "$dialog_deb" "$root"
# The command line links the system's C library and nothing else.
needed=$(readelf -d "$root/usr/lib/tintra/tintra-colorize" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort)
grep -qxF libc.so.6 <<<"$needed" || fail "tintra-colorize does not link libc.so.6: $needed"
if grep -vxE 'libc\.so\.6|libm\.so\.6|ld-linux.*' <<<"$needed"; then
  fail "tintra-colorize links the libraries above"
fi

if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --pedantic --no-net \
    "$root/usr/share/metainfo/net.orvel.tintra.metainfo.xml" >"$work/appstream" 2>&1 ||
    { cat "$work/appstream" >&2; fail "appstreamcli rejects the metainfo"; }
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
  # Hints count too: the validator says nothing about a sound entry.
  said=$(desktop-file-validate "$root/usr/share/applications/tintra.desktop" 2>&1) ||
    { echo "$said" >&2; fail "desktop-file-validate rejects the desktop entry"; }
  [ -z "$said" ] || { echo "$said" >&2; fail "desktop-file-validate has remarks"; }
fi

# A file manager offers the dialog for each kind of source it colours: with the package's MIME
# types and desktop entry beside the system's database, GIO finds it for each file.
# The system's folders are read through their caches, which dpkg's triggers keep up to date.
if command -v update-mime-database >/dev/null 2>&1 && command -v gio >/dev/null 2>&1 &&
   command -v update-desktop-database >/dev/null 2>&1; then
  share=$work/share
  mkdir -p "$share/mime/packages" "$share/applications" "$work/sources"
  cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/tintra.xml" \
     "$share/mime/packages/"
  cp "$root/usr/share/applications/tintra.desktop" "$share/applications/"
  update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database rejects tintra.xml"
  update-desktop-database "$share/applications" || fail "update-desktop-database rejects the entry"
  desktop() {
    env XDG_DATA_DIRS="$share" XDG_DATA_HOME="$work/no-data" XDG_CONFIG_HOME="$work/no-config" \
        XDG_CONFIG_DIRS="$work/no-config" PATH="$root/usr/bin:$PATH" "$@"
  }
  # gio's whole answer is kept before it is searched: a reader that stops at the first match
  # would end gio by SIGPIPE halfway through its answer, which pipefail takes for a failure.
  for name in a.c a.h a.cpp a.cc a.hpp a.asm a.nas a.py a.rs a.sh a.sql a.hs Makefile; do
    printf 'int x;\n' >"$work/sources/$name"
    desktop gio info -a standard::content-type "$work/sources/$name" >"$work/gio" 2>&1 ||
      { cat "$work/gio" >&2; fail "gio info cannot read $name"; }
    type=$(sed -n 's/.*standard::content-type: //p' "$work/gio")
    desktop gio mime "$type" >"$work/gio" 2>&1 ||
      { cat "$work/gio" >&2; fail "gio mime cannot answer for $type"; }
    grep -qx $'\ttintra.desktop' "$work/gio" ||
      { cat "$work/gio" >&2; fail "no offer of tintra for $name ($type)"; }
  done
fi

# Both manual pages render without a complaint, and the index lists both programs.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings" >&2; fail "man complains about $(basename "$page")"; }
done
if command -v mandb >/dev/null 2>&1; then
  MANPATH=$root/usr/share/man mandb -q -u >/dev/null 2>&1 || fail "mandb cannot index the pages"
  listed=$(MANPATH=$root/usr/share/man man -k tintra | awk '{print $1}' | sort)
  [ "$listed" = "$(printf 'tintra\ntintra-colorize')" ] || fail "man -k tintra lists: $listed"
fi

# Started through its link from another folder, the command line finds stx/ beside the real
# program and colours as the built one does.
for sample in hello.cpp hello.asm; do
  (cd "$work" && "$root/usr/bin/tintra-colorize" --line-numbers "$source/samples/$sample") \
    >"$work/installed.out" || fail "the installed tintra-colorize failed on $sample"
  (cd "$work" && "$build/bin/tintra-colorize" --line-numbers "$source/samples/$sample") \
    >"$work/built.out"
  grep -q '<font color=' "$work/installed.out" || fail "no colour runs for $sample"
  cmp -s "$work/built.out" "$work/installed.out" ||
    fail "the installed program colours $sample differently from the built one"
done
# The installed dialog answers on a terminal without any display.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/tintra" --version) ||
  fail "the installed tintra --version failed without a display"
[ "$answer" = "tintra $version" ] || fail "tintra --version says: $answer"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/tintra" --help) ||
  fail "the installed tintra --help failed without a display"
grep -q '^Usage: tintra' <<<"$help" || fail "the installed tintra --help says: $help"

# A second build of the same source in another folder gives byte-identical packages.
again=$work/again
"$cmake" -S "$source" -B "$again" -G Ninja -DTINTRA_BUILD_TESTS=OFF >"$work/again.log" 2>&1 ||
  { cat "$work/again.log" >&2; fail "the second build cannot be configured"; }
"$cmake" --build "$again" --parallel "${TINTRA_JOBS:-6}" \
  >>"$work/again.log" 2>&1 || { tail -30 "$work/again.log" >&2; fail "the second build failed"; }
pack "$again" "$work/out2"
for deb in "$colorize_deb" "$dialog_deb"; do
  cmp "$deb" "$work/out2/$(basename "$deb")" ||
    fail "a second build gives another $(basename "$deb")"
done
echo "packages $(basename "$colorize_deb") and $(basename "$dialog_deb") checked"
