#!/usr/bin/env bash
# Checks that a screen reader can use the wizard: builds kvxprepw, kvxchain and kvxstore, sets
# up a sample installation (scripts/sample-install.sh) whose list file already gives QM1 its
# store and, in a virtual X server with a private session bus and AT-SPI bus, walks the running
# wizard's accessibility tree with the walker in devtools/a11y_walk/, once in English and once in
# German.
# Every control must carry a name, every enabled button a press action; More Information on each
# page opens the wizard's help window, whose heading is read; the pages are stepped
# through with those actions from the welcome page to Finish: QM2 is marked as not using SSL,
# the real checker finds QM1's store ready, File Details shows its output, and Finish must end
# the program with status 0 and the completion page's log line. The first language also walks a
# second time to the introduction page and presses Cancel there: status 0 and the Cancel line.
# Prints what a screen reader announces on each page. Exit status 0 when all passes.
#
#   KVX_BUILD_DIR   build directory (default build); the programs are taken from its bin/
#   KVX_A11Y_LANGS  languages to walk (default "en de"); the first one also walks to Cancel
#   KVX_A11Y_STRICT=1  findings (text exposed in a non-text role, ...) fail the check too
#   KVX_A11Y_TIMEOUT   seconds to wait for each change in the wizard (default 20)
# Needs xvfb, xauth, dbus, at-spi2-core and python3-pyatspi (scripts/install-deps.sh); no root.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=${KVX_BUILD_DIR:-build}
langs=${KVX_A11Y_LANGS:-en de}
# pyatspi is Debian's package, bound to Debian's Python rather than whichever is first on PATH.
python=/usr/bin/python3

fail() { echo "check-accessibility: $*" >&2; exit 1; }
since() { awk -v from="$1" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f s", now - from }'; }

missing=()
for tool in xvfb-run Xvfb xauth dbus-run-session; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null || missing+=("python3-pyatspi")
[ "${#missing[@]}" -eq 0 ] ||
  fail "missing ${missing[*]}; install them with: bash scripts/install-deps.sh"

for lang in $langs; do
  case $lang in en | de) ;; *) fail "no texts for the language '$lang' (en, de)" ;; esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kvx-a11y.XXXXXX")
session=
# Ends whatever a session left running: every process of its group (the X server, the session
# and accessibility buses, the walker and the wizard), politely first.
end_session() {
  [ -n "$session" ] || return 0
  local pgid=$session
  session=
  if pgrep -g "$pgid" >/dev/null; then
    kill -TERM -- "-$pgid" 2>/dev/null || true
    for _ in $(seq 50); do pgrep -g "$pgid" >/dev/null || break; sleep 0.1; done
    if pgrep -g "$pgid" >/dev/null; then
      echo "check-accessibility: killing what remains of the session:" \
        "$(pgrep -g "$pgid" -d ' ' -l)" >&2
      kill -KILL -- "-$pgid" 2>/dev/null || true
    fi
  fi
}
cleanup() {
  end_session
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "check-accessibility: interrupted" >&2; exit 130' INT
trap 'echo "check-accessibility: terminated" >&2; exit 143' TERM

started=$(date +%s.%N)
if ! { cmake -S . -B "$build" -G Ninja &&
       cmake --build "$build" -j"${KVX_JOBS:-$(nproc)}" --target kvxprepw kvxchain kvxstore; } \
     >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  fail "the build in $build failed"
fi
bin=$repo/$build
[ "${build:0:1}" = / ] && bin=$build
bin=$bin/bin
build_time=$(since "$started")

# A sample installation: a registry with two queue managers whose store files exist, and a data
# directory for the wizard's log, made with the kvxstore just built. Its list file (8-bit text,
# CR LF line ends) already gives QM1 its store, so that the walk need not drive a file dialog.
# Sets registry, data and store.
make_installation() {
  registry=$(KVX_BIN_DIR=$bin bash "$repo/scripts/sample-install.sh" "$1")
  local root
  root=$(dirname "$registry")
  data=$root/data
  store=$root/Qmgrs/QM1/ssl/key.sto
  # One line of the list file holds a path between commas, in 8 bits: a path with other
  # characters would read back as another one.
  case $store in
    *[!A-Za-z0-9/._+-]*) fail "the sample installation's path $store holds characters the list" \
      "file cannot carry; set TMPDIR to a plain path" ;;
  esac
  printf 'UNKNOWN,%s,QM1\r\n' "$store" >"$data/KVXPREPW.lst"
}

strict=()
[ "${KVX_A11Y_STRICT:-0}" = 1 ] && strict=(--strict)
failed=()
timings=()
first_lang=${langs%% *}
for lang in $langs; do
  scenarios=(--scenario finish)
  [ "$lang" = "$first_lang" ] && scenarios+=(--scenario cancel)
  dir=$work/$lang
  mkdir -p "$dir/walk" "$dir/run"
  chmod 700 "$dir/run"
  make_installation "$dir/install"
  echo
  echo "=== Walking the wizard's accessibility tree [$lang]"
  lang_started=$(date +%s.%N)
  for attempt in 1 2 3; do
    # A session of its own: the process group makes sure nothing of it outlives the walk. The
    # runtime directory keeps its accessibility bus apart from a desktop session's. Display
    # numbers are sought from a random start, away from other virtual servers starting at 99;
    # should one still take the same number at the same moment, the walker says so (75) and
    # the session is made again. No reset when the last client leaves: between the walker's
    # probe of the display and the wizard's connection the server would be starting over.
    status=0
    env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY \
      XDG_RUNTIME_DIR="$dir/run" PYTHONIOENCODING=utf-8 PYTHONDONTWRITEBYTECODE=1 \
      PYTHONPATH="$repo/devtools" \
      setsid xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 1280x1024x24 -noreset" \
      dbus-run-session -- "$python" -m a11y_walk \
        --wizard "$bin/kvxprepw" --registry "$registry" --log "$data/kvxprepw.txt" \
        --store "$store" --work "$dir/walk" --lang "$lang" "${scenarios[@]}" \
        --timeout "${KVX_A11Y_TIMEOUT:-20}" "${strict[@]}" 2>"$dir/session.err" &
    session=$!
    wait "$session" || status=$?
    end_session
    if [ "$status" -ne 75 ] || [ "$attempt" -eq 3 ]; then break; fi
    echo "--- [$lang] the virtual display failed; a new session (attempt $((attempt + 1)))"
    make_installation "$dir/install"
  done
  if [ "$status" -ne 0 ]; then
    failed+=("$lang")
    echo "--- [$lang] failed with status $status; the session's messages:"
    grep -v 'Failed to set fd limit' "$dir/session.err" | tail -n 30 || true
    for file in "$dir/walk/kvxprepw.out" "$dir/walk/at-spi.err"; do
      [ -s "$file" ] && { echo "--- $(basename "$file"):"; tail -n 30 "$file"; }
    done
    [ -s "$data/kvxprepw.txt" ] &&
      { echo "--- the wizard's log (end):"; tr -d '\r' <"$data/kvxprepw.txt" |
          grep -v '^$' | tail -n 10; }
  fi
  timings+=("$lang $(since "$lang_started")")
done

echo
echo "=== Timings: build $build_time; walks: $(IFS=,; echo "${timings[*]}");" \
  "total $(since "$started")"
[ "${#failed[@]}" -eq 0 ] || fail "the accessibility check failed for: ${failed[*]}"
echo "=== The wizard passed the accessibility check (${langs})"
