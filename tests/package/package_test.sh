#!/usr/bin/env bash
# The Debian package as a keeper gets it: built by scripts/package.sh from a clean copy of this
# tree (the tracked files and the new ones git does not ignore, no build folders), unpacked into a
# temporary root with dpkg -x and run from there. Checks the file list, the version, that the
# programs find their report files in the unpacked /usr/share/tovan and write nothing under it,
# the man pages, the desktop entry, the metainfo and the two .thd file types.
# Run by `bash scripts/package.sh --test` (it takes the build lock); not part of ctest, since it
# makes a Release build of its own.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/tovan-package-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== the package, built in a clean folder"
mkdir "$work/src"
(cd "$repo" && git ls-files -z --cached --others --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$work/src"
bash "$work/src/scripts/package.sh" >"$work/package.log" 2>&1 || { tail -50 "$work/package.log"; fail "scripts/package.sh failed"; }
grep -E '^[EW]: ' "$work/package.log" | sed 's/^/lintian: /' || true
version=$(sed -n 's/^project(TovanHusbandryDatabase VERSION \([0-9.]*\) .*/\1/p' "$repo/CMakeLists.txt")
deb=$work/src/build/tovan_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb"
[ "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version) $(dpkg-deb -f "$deb" Architecture)" = "tovan $version amd64" ] ||
  fail "control fields: $(dpkg-deb -f "$deb" Package Version Architecture)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libsqlite3-0 libzip4 libzint2.11 pxlib1; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib (dpkg-shlibdeps): $depends"
done

echo "== the file list"
expected=$work/expected.txt
{
  printf '%s\n' ./usr/bin/tovan ./usr/bin/tovan-cli \
    ./usr/share/applications/tovan.desktop ./usr/share/mime/packages/tovan.xml \
    ./usr/share/metainfo/example.tovan.HusbandryDatabase.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/tovan.svg \
    ./usr/share/man/man1/tovan.1.gz ./usr/share/man/man1/tovan-cli.1.gz \
    ./usr/share/doc/tovan/copyright ./usr/share/doc/tovan/changelog.gz
  for s in 16 22 24 32 48 64 128 256 512; do echo "./usr/share/icons/hicolor/${s}x$s/apps/tovan.png"; done
  (cd "$repo/reports" && for f in *.rpt; do echo "./usr/share/tovan/reports/$f"; done)
} | sort >"$expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort >"$work/files.txt"
diff -u "$expected" "$work/files.txt" || fail "the package's files differ from the list above"
dpkg-deb -c "$deb" | awk '{ print $2 }' | grep -qv '^root/root$' && fail "a file not owned by root"
dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print; bad = 1 } END { exit !bad }' && fail "folder modes"

echo "== run from a temporary root"
root=$work/root
dpkg -x "$deb" "$root"
touch "$work/unpacked"
export HOME=$work/home
mkdir -p "$HOME"
unset TOVAN_WORKSTATION XDG_CONFIG_HOME
cli=$root/usr/bin/tovan-cli
build_day=$(date -u +%Y-%m-%d)
for program in tovan tovan-cli; do
  got=$("$root/usr/bin/$program" --version)
  # The build may have been stamped just before midnight.
  [[ "$got" == "Tovan Husbandry Database $version (built "*")" ]] || fail "$program --version: $got"
done
[ "$("$root/usr/bin/tovan" --version)" = "$("$cli" --version)" ] || fail "the two programs' versions differ"
echo "$("$cli" --version) (today $build_day)"
base=$HOME/Tovan
"$cli" init >"$work/init.txt" || { cat "$work/init.txt"; fail "tovan-cli init"; }
"$cli" info >"$work/info.txt" || { cat "$work/info.txt"; fail "tovan-cli info"; }
grep -q 'Master.db' "$work/info.txt" || { cat "$work/info.txt"; fail "info lists no table master"; }
[ -f "$base/Data/hh.sqlite3" ] || fail "init made no store in $base"
diff -r "$root/usr/share/tovan/reports" "$base/Reports" --exclude=.shipped-check >/dev/null ||
  fail "the base folder's Reports are not the packaged report files"
written=$(find "$root" -newer "$work/unpacked" ! -type d)
[ -z "$written" ] || fail "written under the package's root: $written"
# Without its report files the program says so; it finds no others (no build folder's).
mv "$root/usr/share/tovan/reports" "$work/reports.moved"
"$cli" --base "$work/other" init >"$work/noreports.txt" 2>&1 || true
grep -q "report files that come with the program were not found (looked in $root/usr/share/tovan/reports)" \
  "$work/noreports.txt" || { cat "$work/noreports.txt"; fail "no word of the missing report files"; }
[ -z "$(ls "$work/other/Reports" 2>/dev/null)" ] || fail "reports came from somewhere other than the package"
mv "$work/reports.moved" "$root/usr/share/tovan/reports"

echo "== manual pages"
for page in tovan tovan-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
             "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null) || fail "man $page failed"
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
# Every command of the usage is in the page.
for command in init info backup restore export-animal import-animal import-legacy; do
  zcat "$root/usr/share/man/man1/tovan-cli.1.gz" | grep -q "^  ${command//-/\\\\-} " || fail "tovan-cli.1 lacks $command"
done

echo "== desktop entry and metainfo"
desktop-file-validate "$root/usr/share/applications/tovan.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
grep -q '^GenericName=Reptile Husbandry Database$' "$root/usr/share/applications/tovan.desktop" || fail "GenericName"
grep -q "<release version=\"$version\"" "$root"/usr/share/metainfo/*.metainfo.xml || fail "the metainfo's release is not $version"

echo "== the .thd file types"
# A backup and a transfer file of the demonstration, each told by its content whatever its name.
"$cli" demo --animals 5 --seed 3 >/dev/null
"$cli" backup --to "$work/backups" >/dev/null
backup=$(ls "$work"/backups/THD47_*.thd)
cp "$backup" "$work/renamed-backup.thd"
id=$("$cli" sql "SELECT Id FROM master ORDER BY Id LIMIT 1" | sed -n 2p)
"$cli" --yes export-animal "$id" "$work/animal.thd" >/dev/null
mkdir -p "$work/xdg/mime/packages"
cp "$root/usr/share/mime/packages/tovan.xml" "$work/xdg/mime/packages/"
cp /usr/share/mime/packages/freedesktop.org.xml "$work/xdg/mime/packages/"
XDG_DATA_DIRS=$work/xdg update-mime-database "$work/xdg/mime"
type_of() { XDG_DATA_DIRS=$work/xdg XDG_DATA_HOME=$work/xdg gio info -a standard::content-type "$1" | sed -n 's/.*content-type: //p'; }
for case in "$backup application/x-tovan-backup" "$work/renamed-backup.thd application/x-tovan-backup" \
            "$work/animal.thd application/x-tovan-animal-transfer"; do
  set -- $case
  [ "$(type_of "$1")" = "$2" ] || fail "$1 is $(type_of "$1"), not $2"
done
grep -q "^MimeType=.*application/x-tovan-backup;.*application/x-tovan-animal-transfer;" \
  "$root/usr/share/applications/tovan.desktop" || fail "the desktop entry does not open both types"
echo "PASS: $deb"
