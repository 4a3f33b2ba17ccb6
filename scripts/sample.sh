#!/usr/bin/env bash
# Builds kvxchain and kvxstore, makes three store files from the bundled sample certificates
# and checks each: one that passes, one with a missing signer, one with an expired certificate.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target kvxchain kvxstore

bin=$PWD/build/bin
certs=$PWD/samples/certs
out=$PWD/build/samples
mkdir -p "$out"

"$bin/kvxstore" create "$out/passing.sto" \
  "$certs/root-ca.pem" "$certs/issuing-ca.pem" --personal --name "QM1 certificate" "$certs/qm1.pem"
"$bin/kvxstore" create "$out/missing-signer.sto" \
  "$certs/root-ca.pem" "$certs/issuing-ca.pem" --personal "$certs/qm2-partner.pem"
"$bin/kvxstore" create "$out/expired.sto" \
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
