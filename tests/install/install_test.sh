#!/usr/bin/env bash
# The installed programs and the Debian package, from the Release build in
# BUILD (configured from this tree): tests/install/install_test.sh BUILD APP_ID
#  - `cmake --install` into a temporary prefix lays out every file;
#  - the installed ladlewix-convert converts the sample postings, with a fresh
#    home, to the bytes of the conversion example, and both installed programs
#    keep their one database in the per-user data folder;
#  - the manual pages name every option of --help and render without warnings;
#  - desktop-file-validate and appstreamcli validate pass;
#  - `cpack -G DEB` makes a package that lists the same files, depends on the
#    plugins Qt loads, and whose unpacked converter converts the same way.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD APP_ID" >&2; exit 2; }
[ -f "$1/CPackConfig.cmake" ] ||
  { echo "install_test: $1 is no configured build (scripts/test.sh makes it)" >&2; exit 1; }
build=$(cd "$1" && pwd)
app_id=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
gui_pid=""
cleanup() {
  if [ -n "$gui_pid" ]; then kill "$gui_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "install_test: $*" >&2
  exit 1
}
sample="$top/examples/sample-postings.txt"
expected="$top/tests/data/examples/sample-postings.mmf"

# The build is brought up to date first: the test checks this tree's code.
cmake --build "$build" -j"$(nproc)" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the build of $build failed"; }
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# A fresh home: nothing of the user's is read or written.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
database="$XDG_DATA_HOME/LadleWix/LadleWix/Ladlewix.mdb"

installed_files=(
  bin/ladlewix
  bin/ladlewix-convert
  share/applications/"$app_id".desktop
  share/icons/hicolor/scalable/apps/"$app_id".svg
  share/metainfo/"$app_id".metainfo.xml
  share/man/man1/ladlewix.1.gz
  share/man/man1/ladlewix-convert.1.gz
  share/doc/ladlewix/ladlewix.html
  share/doc/ladlewix/book-index.png
  share/doc/ladlewix/book-page.png
  share/ladlewix/reference-rows.txt
)
for f in "${installed_files[@]}"; do
  [ -s "$prefix/$f" ] || fail "cmake --install did not install $f"
done

# Converts the sample with the converter in folder $1 and compares the bytes.
convert_sample() {
  local bin=$1 out="$work/out-$RANDOM.mmf"
  (cd "$work" && "$bin/ladlewix-convert" --quiet "$sample" "$out") ||
    fail "$bin/ladlewix-convert failed on the sample postings"
  cmp "$out" "$expected" || fail "$bin/ladlewix-convert wrote other bytes than $expected"
}
# The only database file anywhere in the test's folders is the per-user one.
check_one_database() {
  [ -s "$database" ] || fail "$1: no database at $database"
  local found
  found=$(find "$work" -name Ladlewix.mdb)
  [ "$found" = "$database" ] || fail "$1: database files found: $found"
}

# The window first: it makes the database where an installed program keeps
# it; it is ended once the file is there (it would wait for the user).
QT_QPA_PLATFORM=offscreen "$prefix/bin/ladlewix" >"$work/gui.log" 2>&1 &
gui_pid=$!
for _ in $(seq 300); do
  [ -s "$database" ] && break
  kill -0 "$gui_pid" 2>/dev/null || { cat "$work/gui.log"; fail "ladlewix ended at start"; }
  sleep 0.1
done
sleep 0.5  # the window has finished its load
kill "$gui_pid" && wait "$gui_pid" 2>/dev/null || true
gui_pid=""
check_one_database "ladlewix"
# The converter then finds the same file.
convert_sample "$prefix/bin"
check_one_database "ladlewix-convert"

# --help and --version need no display.
for program in ladlewix ladlewix-convert; do
  "$prefix/bin/$program" --version >"$work/version.txt" || fail "$program --version failed"
  grep -q "^$program (" "$work/version.txt" || fail "$program --version: $(cat "$work/version.txt")"
  # Every option that --help names has an entry of its own in the manual
  # page: a .TP paragraph whose tag line names it.
  page="$prefix/share/man/man1/$program.1.gz"
  zcat "$page" | sed 's/\\-/-/g' | awk 'previous == ".TP" { print } { previous = $0 }' \
    >"$work/tags.txt"
  "$prefix/bin/$program" --help >"$work/help.txt"
  for option in $(grep -oE -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u); do
    grep -qwF -- "$option" "$work/tags.txt" ||
      fail "the manual page of $program has no entry for $option"
  done
  zcat "$page" | groff -man -Tutf8 -ww -z 2>"$work/groff.log" || fail "groff failed on $page"
  [ ! -s "$work/groff.log" ] || { cat "$work/groff.log"; fail "groff warns about $page"; }
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop" ||
  fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "appstreamcli validate refused the metainfo"; }

# The package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(find "$work/package" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb --contents "$deb" >"$work/contents"
for f in "${installed_files[@]}"; do
  grep -qE " \./usr/$f\$" "$work/contents" || fail "the package does not hold /usr/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6svg6 qt6-qpa-plugins libc6; do
  [[ ", $depends," =~ ", $p"[\ ,] ]] || fail "the package does not depend on $p: $depends"
done
rm -f "$database"
dpkg-deb -x "$deb" "$work/root"
convert_sample "$work/root/usr/bin"
check_one_database "the packaged ladlewix-convert"

echo "install_test: $(basename "$deb") ($(stat -c %s "$deb") bytes) installs and converts"
