#!/usr/bin/env bash
# Installs, from Debian's packages, everything needed to build, test, benchmark and fuzz
# the project, and generates the locales the tests use. Safe to run again: it only installs
# what is missing, as root or through sudo. Without either (no sudo, or no terminal to give
# sudo its password) it installs nothing and says what it would install, so that a build on a
# prepared machine needs no privileges.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libssl-dev openssl
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  fonts-dejavu-core fonts-noto-cjk xvfb xauth at-spi2-core python3-pyatspi dbus-daemon
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format shellcheck
  locales util-linux
  desktop-file-utils lintian dpkg-dev fakeroot man-db
  # The Ansible collection, and its end-to-end test: an sshd of the test's own for one host,
  # a headless browser for the report page.
  ansible-core ansible-lint openssh-server openssh-client chromium
)
# The locales the tests switch to, each checked on its own, and the wizard's fourteen languages,
# so that the checker it starts answers in the same language.
locales=(en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8 ja_JP.UTF-8 de_DE.ISO-8859-1 es_ES.ISO-8859-1
         ja_JP.EUC-JP es_ES.UTF-8 it_IT.UTF-8 pt_BR.UTF-8 ko_KR.UTF-8 zh_CN.UTF-8 zh_TW.UTF-8
         hu_HU.UTF-8 ru_RU.UTF-8 cs_CZ.UTF-8 pl_PL.UTF-8 ru_RU.KOI8-R ru_RU.CP1251
         cs_CZ.ISO-8859-2 hu_HU.ISO-8859-2)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# "de_DE.UTF-8" is listed by `locale -a` as "de_DE.utf8", "ja_JP.EUC-JP" as "ja_JP.eucjp".
normalized() { local code=${1#*.}; code=${code,,}; echo "${1%%.*}.${code//-/}"; }
available=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
missing_locales=()
for l in "${locales[@]}"; do
  n=$(normalized "$l")
  grep -qx "${n,,}" <<<"$available" || missing_locales+=("$l")
done

[ "${#missing[@]}" -gt 0 ] || [ "${#missing_locales[@]}" -gt 0 ] || exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  # sudo may ask for a password at a terminal; without one it must not need to.
  if command -v sudo >/dev/null && { [ -t 0 ] || sudo -n true 2>/dev/null; }; then
    as_root=(sudo)
  else
    [ "${#missing[@]}" -eq 0 ] || echo "install-deps: not root; would install: ${missing[*]}" >&2
    [ "${#missing_locales[@]}" -eq 0 ] ||
      echo "install-deps: not root; would generate the locales: ${missing_locales[*]}" >&2
    exit 0
  fi
fi

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "${#missing_locales[@]}" -gt 0 ]; then
  for l in "${missing_locales[@]}"; do
    "${as_root[@]}" localedef -i "${l%%.*}" -f "${l#*.}" "${l%%.*}.${l#*.}" ||
      echo "install-deps: could not generate the locale $l" >&2
  done
fi
