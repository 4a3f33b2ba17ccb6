#!/usr/bin/env bash
# Installs the build into a staging directory (DESTDIR, prefix /usr), checks the layout, and
# runs the installed programs from there: kvxprepw must find the checker and the help pages
# beside itself through the links.
#   staged_install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/usr

for file in bin/kvxstore lib/kvx/kvxprepw lib/kvx/kvxchain \
            share/applications/kvxprepw.desktop \
            share/icons/hicolor/scalable/apps/kvxprepw.svg \
            share/icons/hicolor/48x48/apps/kvxprepw.png \
            share/icons/hicolor/256x256/apps/kvxprepw.png \
            share/man/man1/kvxchain.1.gz share/man/man1/kvxprepw.1.gz share/man/man1/kvxstore.1.gz \
            share/doc/kvx/copyright share/doc/kvx/changelog.gz; do
  [ -f "$usr/$file" ] || fail "$file is not installed"
done
# The wizard and its checker live together; bin/ links to them, and their doc/ to the help.
for program in kvxprepw kvxchain; do
  [ -L "$usr/bin/$program" ] || fail "bin/$program is no link"
  [ "$(readlink -f "$usr/bin/$program")" = "$(readlink -f "$usr/lib/kvx/$program")" ] ||
    fail "bin/$program does not lead to lib/kvx/$program"
done
[ -L "$usr/lib/kvx/doc" ] || fail "lib/kvx/doc is no link"
for locale in en_US de_DE es_ES it_IT pt_BR ko_KR ja_JP zh_CN zh_TW fr_FR hu_HU ru_RU cs_CZ pl_PL; do
  for page in mi10270_ mi10300_ mi10320_; do
    [ -f "$usr/lib/kvx/doc/$locale/$page.htm" ] || fail "no help page $locale/$page.htm beside the wizard"
  done
done
# Nothing of the build's own tools.
[ -z "$(find "$usr" -name '*test*' -o -name '*bench*' -o -name 'kvx_*')" ] ||
  fail "build tools were installed: $(find "$usr" -name '*test*' -o -name '*bench*' -o -name 'kvx_*')"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$usr/share/applications/kvxprepw.desktop" || fail "the desktop entry is not valid"
fi

# The installed wizard, started through its link, runs the installed checker.
registry=$(KVX_BIN_DIR=$usr/bin bash "$source/scripts/sample-install.sh" "$stage/install")
status=0
report=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM KVX_REGISTRY="$registry" \
         "$usr/bin/kvxprepw" --check --use-proposed --json) || status=$?
[ "$status" -le 1 ] || fail "kvxprepw --check ended with $status"
grep -q '"checkerExitStatus": [0-9]' <<<"$report" ||
  fail "the installed kvxprepw did not run the installed checker: $report"
echo "staged install: layout and installed programs as expected"
