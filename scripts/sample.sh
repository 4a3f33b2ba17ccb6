#!/usr/bin/env bash
# Builds the programs, makes three store files from the bundled sample certificates and checks
# each with kvxchain: one that passes, one with a missing signer, one with an expired
# certificate. Then it sets up a small sample installation in build/sample-install (a registry
# with two queue managers, their store files, one ready and one with a missing signer, and a data
# directory) and opens the wizard on it; without a display it says so and stops there.
# The wizard's language follows the locale variables: LANG=de_DE.UTF-8 bash scripts/sample.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"${KVX_JOBS:-$(nproc)}" --target kvxchain kvxstore kvxprepw

bin=$PWD/build/bin
certs=$PWD/samples/certs
out=$PWD/build/samples
mkdir -p "$out"

"$bin/kvxstore" create --force "$out/passing.sto" \
  "$certs/root-ca.pem" "$certs/issuing-ca.pem" --personal --name "QM1 certificate" "$certs/qm1.pem"
"$bin/kvxstore" create --force "$out/missing-signer.sto" \
  "$certs/root-ca.pem" "$certs/issuing-ca.pem" --personal "$certs/qm2-partner.pem"
"$bin/kvxstore" create --force "$out/expired.sto" \
  "$certs/root-ca.pem" "$certs/issuing-ca.pem" --personal "$certs/qm1.pem" --personal "$certs/qm3-expired.pem"

for store in passing missing-signer expired; do
  echo
  echo "=== kvxstore list $store.sto"
  "$bin/kvxstore" list "$out/$store.sto"
  echo
  echo "=== kvxchain $out/$store"
  status=0
  "$bin/kvxchain" "$out/$store" || status=$?
  echo "=== exit code: $status"
done

bash scripts/sample-install.sh "$PWD/build/sample-install" >/dev/null
echo
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "=== No display: the wizard needs a desktop session (or ssh -X). The sample installation"
  echo "    is ready in build/sample-install; start it there with:"
  echo "    KVX_REGISTRY=$PWD/build/sample-install/registry.reg $bin/kvxprepw"
  exit 0
fi
echo "=== Opening the wizard on the sample installation (its log: build/sample-install/data/kvxprepw.txt)"
KVX_REGISTRY="$PWD/build/sample-install/registry.reg" "$bin/kvxprepw"
