#!/usr/bin/env bash
# Stress run, outside CI: while kvxstore complete rewrites a store in a directory that another
# user owns, that user keeps swapping the store's directory for a link to a directory of ours
# (and back). Each round checks that nothing was made or replaced in that other directory. Run as
# root the swapping runs as nobody, as an attacker would; otherwise as the same user.
#   scripts/stress-swap.sh [ROUNDS]        (default 300)
#   KVX_BIN_DIR   the directory of the built programs (default build/bin of this repository)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-300}
bin=${KVX_BIN_DIR:-$repo/build/bin}
[ -x "$bin/kvxstore" ] || { echo "stress-swap: no kvxstore in $bin; build it first" >&2; exit 1; }
certs=$repo/samples/certs

work=$(mktemp -d)
swapper=
cleanup() {
  [ -n "$swapper" ] && kill "$swapper" 2>/dev/null && wait "$swapper" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
as_attacker=()
if [ "$(id -u)" = 0 ]; then
  as_attacker=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

mkdir "$work/src" "$work/target"
cp "$certs/issuing-ca.pem" "$work/src/"
# A store whose personal certificate misses its issuing CA, which the source holds.
"$bin/kvxstore" create "$work/store.sto" "$certs/root-ca.pem" --personal "$certs/qm1.pem"
printf 'a file of ours that no one else may replace\n' >"$work/target/key.sto"
target_sum=$(sha256sum "$work/target/key.sto")

written=0
refused=0
violations=0
for ((round = 1; round <= rounds; round++)); do
  home=$work/home
  rm -rf "$home"
  mkdir -p "$home/qm"
  cp "$work/store.sto" "$home/qm/key.sto"
  [ "${#as_attacker[@]}" -gt 0 ] && chown -R 65534:65534 "$home"

  # The attacker: the store's directory becomes a link to ours, then the directory again.
  "${as_attacker[@]}" bash -c '
    cd "$1" || exit 0
    while :; do
      mv qm qm.real 2>/dev/null && ln -s "$2" qm 2>/dev/null
      rm -f qm 2>/dev/null; mv qm.real qm 2>/dev/null
    done' swapper "$home" "$work/target" &
  swapper=$!
  status=0
  "$bin/kvxstore" complete "$home/qm/key.sto" --from "$work/src" >/dev/null 2>&1 || status=$?
  kill "$swapper" 2>/dev/null || true
  wait "$swapper" 2>/dev/null || true
  swapper=

  if [ "$status" = 0 ]; then written=$((written + 1)); else refused=$((refused + 1)); fi
  names=$(ls -A "$work/target")
  if [ "$names" != key.sto ] || [ "$(sha256sum "$work/target/key.sto")" != "$target_sum" ]; then
    violations=$((violations + 1))
    echo "round $round: the other directory changed (exit status $status): $names" >&2
    rm -f "$work/target"/key.sto?*
    printf 'a file of ours that no one else may replace\n' >"$work/target/key.sto"
  fi
done
echo "stress-swap: $rounds rounds, $written completed, $refused refused or failed," \
  "$violations wrote into the other directory"
[ "$violations" = 0 ]
