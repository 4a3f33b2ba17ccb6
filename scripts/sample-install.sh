#!/usr/bin/env bash
# Sets up a sample installation in the directory given (made afresh): a registry file with two
# queue managers, QM1 and QM2, whose proposed store files exist (QM1's is ready for migration,
# QM2's misses the signer of its personal certificate) and a data directory for the wizard's log
# and list file. Prints the registry file's path.
#
#   KVX_BIN_DIR   the directory of the built programs, where kvxstore is taken from
#                 (default build/bin of this repository)
set -euo pipefail
root=$(realpath -m "${1:?usage: sample-install.sh DIRECTORY}")
repo=$(cd "$(dirname "$0")/.." && pwd)
bin=${KVX_BIN_DIR:-$repo/build/bin}
[ -x "$bin/kvxstore" ] ||
  { echo "sample-install: no kvxstore in $bin; build it first" >&2; exit 1; }
certs=$repo/samples/certs

rm -rf "$root"
mkdir -p "$root/data" "$root/Qmgrs/QM1/ssl" "$root/Qmgrs/QM2/ssl"
"$bin/kvxstore" create "$root/Qmgrs/QM1/ssl/key.sto" \
  "$certs/root-ca.pem" "$certs/issuing-ca.pem" --personal --name "QM1 certificate" "$certs/qm1.pem" >/dev/null
"$bin/kvxstore" create "$root/Qmgrs/QM2/ssl/key.sto" \
  "$certs/root-ca.pem" "$certs/issuing-ca.pem" --personal "$certs/qm2-partner.pem" >/dev/null

key='HKEY_LOCAL_MACHINE\Software\Vantrel\Norvale\CurrentVersion'
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[%s]\r\n"WorkPath"="%s"\r\n\r\n' "$key" "$root/data"
  for qm in QM1 QM2; do
    printf '[%s\\Configuration\\QueueManager\\%s]\r\n' "$key" "$qm"
    printf '"Name"="%s"\r\n"Prefix"="%s"\r\n"Directory"="%s"\r\n\r\n' "$qm" "$root" "$qm"
  done
} >"$root/registry.reg"
echo "$root/registry.reg"
