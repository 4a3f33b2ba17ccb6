#!/usr/bin/env bash
# Photographs every page of the wizard under a virtual X server (Debian's xvfb) on the sample
# installation, in English, in three languages with long texts and in one East Asian language;
# the pictures land in docs/screenshots/<locale>/.
#   bash scripts/screenshots.sh [LOCALE...]     default: en_US de_DE hu_HU ru_RU ja_JP
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"${KVX_JOBS:-$(nproc)}" --target kvx_wizard_screenshots kvxstore kvxchain
registry=$(bash scripts/sample-install.sh "$PWD/build/screenshots-install")
# The installation's own checker takes two seconds per store, so that the check page can be
# photographed while its pass runs.
install=$PWD/build/screenshots-install/tessel
mkdir -p "$install/bin"
printf '#!/bin/sh\nsleep 2\nexec "%s" "$@"\n' "$PWD/build/bin/kvxchain" >"$install/bin/kvxchain"
chmod +x "$install/bin/kvxchain"
sed -i "s|^\"WorkPath\"=.*|&\n\"FilePath\"=\"$install\"\r|" "$registry"

locales=("$@")
[ "${#locales[@]}" -gt 0 ] || locales=(en_US de_DE hu_HU ru_RU ja_JP)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
for locale in "${locales[@]}"; do
  out=docs/screenshots/$locale
  rm -rf "$out"
  # A fixed resolution and no desktop settings, so that the pictures are the same on any machine.
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG="$locale.UTF-8" LC_ALL="$locale.UTF-8" \
    KVX_REGISTRY="$registry" XDG_RUNTIME_DIR="$runtime" QT_FONT_DPI=96 \
    xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/kvx_wizard_screenshots "$out"
done
