#!/usr/bin/env bash
# The corvane.kvx.check task on one host, as this tree's collection runs it beside the collection
# of another revision: an installation of N queue managers, each with a ready store, checked with
# --use-proposed and --verify over ansible_connection=local, the two collections in turn, and the
# median, least and most seconds of each.
#   bash bench/ansible_check_bench.sh [OLD_REVISION] [QUEUE_MANAGERS] [ROUNDS]
# Defaults: a465f0a (the collection that made a dry run before each run), 40, 10. Needs the
# programs in build/bin and ansible-core.
set -euo pipefail
cd "$(dirname "$0")/.."
old=${1:-a465f0a}
qmgrs=${2:-40}
rounds=${3:-10}
bin=$PWD/build/bin
certs=$PWD/samples/certs
work=$(mktemp -d "${TMPDIR:-/tmp}/kvx-ansible-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The older collection, as that revision had it.
collection=ansible/ansible_collections/corvane/kvx
mkdir -p "$work/old/ansible_collections/corvane"
git archive "$old" "$collection" | tar -x -C "$work/old"
mv "$work/old/$collection" "$work/old/ansible_collections/corvane/kvx"

# The installation: a registry, a data directory and a store per queue manager.
host=$work/host
key='HKEY_LOCAL_MACHINE\Software\Vantrel\Norvale\CurrentVersion'
mkdir -p "$host/data"
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n"WorkPath"="%s"\r\n' "$key" "$host/data"
  for n in $(seq "$qmgrs"); do
    mkdir -p "$host/Qmgrs/QM$n/ssl"
    "$bin/kvxstore" create "$host/Qmgrs/QM$n/ssl/key.sto" "$certs/root-ca.pem" \
      "$certs/issuing-ca.pem" --personal "$certs/qm1.pem" >/dev/null
    printf '\r\n[%s\\Configuration\\QueueManager\\QM%s]\r\n"Name"="QM%s"\r\n"Prefix"="%s"\r\n"Directory"="QM%s"\r\n' \
      "$key" "$n" "$n" "$host" "$n"
  done
} >"$host/registry.reg"

check() {
  ANSIBLE_COLLECTIONS_PATH=$1 ansible -i localhost, -c local localhost -m corvane.kvx.check \
    -a "registry=$host/registry.reg bin_dir=$bin use_proposed=true verify=true" >"$work/out" 2>&1 ||
    { cat "$work/out"; exit 1; }
}

check "$PWD/ansible" # the list file is made once, outside the timing
for _ in $(seq "$rounds"); do
  for side in old new; do
    if [ "$side" = old ]; then path=$work/old; else path=$PWD/ansible; fi
    start=$(date +%s.%N)
    check "$path"
    end=$(date +%s.%N)
    echo "$side $(echo "$end - $start" | bc)" >>"$work/times"
  done
done
for side in old new; do
  grep "^$side " "$work/times" | cut -d' ' -f2 | sort -n |
    awk -v side="$side" -v qmgrs="$qmgrs" '{ t[NR] = $1 }
      END { printf "%s: %d runs of the check task on %d stores: median %.2f s, least %.2f s, most %.2f s\n",
                   side, NR, qmgrs, t[int((NR + 1) / 2)], t[1], t[NR] }'
done
