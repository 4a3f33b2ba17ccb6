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
# The system's Python, which the unprivileged user may run too.
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3)

work=$(mktemp -d)
swapper=
cleanup() {
  if [ -n "$swapper" ]; then
    touch "$work/stop"
    wait "$swapper" 2>/dev/null || true
  fi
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

  # The attacker: the store's directory becomes a link to ours, then the directory again,
  # until the stop file appears.
  rm -f "$work/stop"
  "${as_attacker[@]}" "$python" -c '
import os, sys, time
home, target, stop = sys.argv[1:]
os.chdir(home)
open("swapping", "w").close()
while not os.path.exists(stop):
    try:
        os.rename("qm", "qm.real")
        os.symlink(target, "qm")
        time.sleep(0.0002)
        os.unlink("qm")
        os.rename("qm.real", "qm")
        time.sleep(0.0002)
    except OSError:
        pass
' "$home" "$work/target" "$work/stop" &
  swapper=$!
  # The command starts only once the swapping does.
  until [ -e "$home/swapping" ] || ! kill -0 "$swapper" 2>/dev/null; do sleep 0.01; done
  status=0
  "$bin/kvxstore" complete "$home/qm/key.sto" --from "$work/src" >/dev/null 2>&1 || status=$?
  touch "$work/stop"
  swapped=0
  wait "$swapper" || swapped=$?
  swapper=
  [ "$swapped" = 0 ] || { echo "stress-swap: the swapping process failed ($swapped)" >&2; exit 1; }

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
