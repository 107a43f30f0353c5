#!/usr/bin/env bash
# Builds the Debian package of a build tree and checks what a user would install: its file list,
# its control fields, the metainfo and desktop entry it ships, and that the installed command
# line finds its word lists and colours a sample as the built one does.
#   check_package.sh CPACK BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
cpack=$1 build=$2 source=$3 version=$4

if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "SKIP: dpkg-deb is not installed, no Debian package can be built here"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
shopt -s nullglob
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found ${#debs[@]}"
deb=${debs[0]}

# Every file and link of the package, nothing more, nothing less.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
  sort >"$work/files"
sort >"$work/expected" <<'LIST'
./usr/bin/tintra -> ../lib/tintra/tintra
./usr/bin/tintra-colorize -> ../lib/tintra/tintra-colorize
./usr/lib/tintra/stx/asm.stx
./usr/lib/tintra/stx/c.stx
./usr/lib/tintra/stx/cpp.stx
./usr/lib/tintra/tintra
./usr/lib/tintra/tintra-colorize
./usr/share/applications/tintra.desktop
./usr/share/bash-completion/completions/tintra-colorize
./usr/share/icons/hicolor/scalable/apps/tintra.svg
./usr/share/man/man1/tintra-colorize.1.gz
./usr/share/metainfo/net.orvel.tintra.metainfo.xml
LIST
diff -u "$work/expected" "$work/files" || fail "the package's files differ (- expected, + packaged)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tintra ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
# The package names alone, one a line, without their version conditions.
depends_names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
# Named ones (used at run time only) and ones dpkg-shlibdeps finds in the programs.
for package in qt6-translations-l10n fonts-arphic-uming libqt6svg6 xdg-utils \
               libqt6widgets6 libqt6core6 libc6 libstdc++6; do
  grep -qxF "$package" <<<"$depends_names" || fail "Depends lacks $package: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/net.orvel.tintra.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$root/usr/share/applications/tintra.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
fi

# Started through its link from another folder, it must find stx/ beside the real program.
for sample in hello.cpp hello.asm; do
  (cd "$work" && "$root/usr/bin/tintra-colorize" --line-numbers "$source/samples/$sample") \
    >"$work/installed.out" || fail "the installed tintra-colorize failed on $sample"
  (cd "$work" && "$build/bin/tintra-colorize" --line-numbers "$source/samples/$sample") \
    >"$work/built.out"
  grep -q '<font color=' "$work/installed.out" || fail "no colour runs for $sample"
  cmp -s "$work/built.out" "$work/installed.out" ||
    fail "the installed program colours $sample differently from the built one"
done
echo "package $(basename "$deb") checked"
