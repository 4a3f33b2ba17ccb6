#!/usr/bin/env bash
# Builds the Debian package (Release build in build-package/, cpack -G DEB) and checks it with
# lintian. With --verify it also installs the package on this machine with apt, runs the
# installed kvxchain and kvxprepw --check on a sample installation, removes the package again and
# checks that nothing of it is left but the group tesseladm (which the package never removes).
#   bash scripts/package.sh [--verify]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build="build-package"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${KVX_JOBS:-$(nproc)}"
(cd "$build" && rm -f kvx_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$PWD/$build"/kvx_*.deb)
echo "=== $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

echo "=== lintian"
# Errors fail the build, and so does any hardening tag (several are only informational);
# warnings are listed for the reader.
lintian --display-info --tag-display-limit 0 "$deb" | tee "$build/lintian.txt" || true
if grep -q '^E:' "$build/lintian.txt"; then
  echo "package: lintian reports errors" >&2
  exit 1
fi
if grep -q ' hardening-' "$build/lintian.txt"; then
  echo "package: lintian finds binaries built without hardening" >&2
  exit 1
fi
if command -v hardening-check >/dev/null; then
  echo "=== hardening-check"
  for program in kvxchain kvxprepw kvxstore; do
    hardening-check "$build/bin/$program"
  done
fi

[ "${1:-}" = "--verify" ] || exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
echo "=== apt install $deb"
"${as_root[@]}" apt-get install -y -qq "$deb" >/dev/null
trap '"${as_root[@]}" apt-get purge -y -qq kvx >/dev/null 2>&1 || true' EXIT
getent group tesseladm >/dev/null || { echo "package: no group tesseladm after install" >&2; exit 1; }
for program in kvxchain kvxprepw kvxstore; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] ||
    { echo "package: $program is not /usr/bin/$program" >&2; exit 1; }
done
man -w kvxchain kvxprepw kvxstore >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"; "${as_root[@]}" apt-get purge -y -qq kvx >/dev/null 2>&1 || true' EXIT
registry=$(KVX_BIN_DIR=/usr/bin bash scripts/sample-install.sh "$work/install")
status=0
kvxchain "$work/install/Qmgrs/QM1/ssl/key" >/dev/null || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 2 ] ||
  { echo "package: /usr/bin/kvxchain on a ready store ended with $status" >&2; exit 1; }
echo "kvxchain on a ready store: status $status (0 ready, 2 not authorised for this user)"
status=0
KVX_REGISTRY=$registry kvxprepw --check --use-proposed || status=$?
[ "$status" -le 1 ] || { echo "package: kvxprepw --check ended with $status" >&2; exit 1; }
echo "kvxprepw --check on the sample installation: status $status"

echo "=== apt purge kvx"
files=$(dpkg -L kvx | grep -v '^/\.$')
"${as_root[@]}" apt-get purge -y -qq kvx >/dev/null
trap 'rm -rf "$work"' EXIT
left=()
for file in $files; do
  # Directories the package shares with others stay, as they should.
  if [ -e "$file" ] && ! [ -d "$file" ]; then left+=("$file"); fi
done
[ -d /usr/lib/kvx ] && left+=(/usr/lib/kvx)
[ -d /usr/share/kvx ] && left+=(/usr/share/kvx)
[ "${#left[@]}" -eq 0 ] || { echo "package: left after purge: ${left[*]}" >&2; exit 1; }
getent group tesseladm >/dev/null || { echo "package: the group tesseladm went with the package" >&2; exit 1; }
echo "package: installed, ran, removed; nothing left but the group tesseladm"
