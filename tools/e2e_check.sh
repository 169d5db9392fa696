#!/usr/bin/env bash
# End to end: runs the README's first command (install, build, demo copy, viewer) on an X display of its own,
# waits for the main window, checks a screenshot of it and ends the viewer.
# Usage: tools/e2e_check.sh [SCREENSHOT.png]; the display is an Xvfb server this script starts and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
shot=${1:-build/e2e-screenshot.png}

# The first sh block of the README, as a user would paste it.
first=$(awk '/^```sh$/ {inside = 1; next} /^```$/ && inside {exit} inside' README.md)
[ -n "$first" ] || { echo "e2e: no command in README.md" >&2; exit 1; }

if ! command -v Xvfb >/dev/null; then
    $(command -v sudo) apt-get update
    $(command -v sudo) env DEBIAN_FRONTEND=noninteractive apt-get install -y xvfb
fi
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -br 3>"$fdfile" &
xvfb=$!
viewer=
job=
cleanup() {
    [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
    [ -n "$job" ] && wait "$job" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -f "$fdfile"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
[ -s "$fdfile" ] || { echo "e2e: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$fdfile")"
unset QT_QPA_PLATFORM

# The command in a process group of its own, so that its viewer is found among its processes only.
setsid bash -c "$first" </dev/null &
job=$!
while [ -z "$viewer" ]; do
    if ! kill -0 "$job" 2>/dev/null; then
        wait "$job" && status=0 || status=$?
        job=
        echo "e2e: the README's first command ended ($status) before the viewer started" >&2
        exit 1
    fi
    viewer=$(pgrep -g "$job" -x zelmorin || true)
    sleep 1
done
echo "e2e: viewer $viewer on $DISPLAY"

if build/zelmorin_grab "$shot" 60 forumA; then result=0; else result=1; fi
kill -0 "$viewer" 2>/dev/null || { echo "e2e: the viewer ended by itself" >&2; result=1; }
kill "$viewer" 2>/dev/null || true
wait "$job" 2>/dev/null || true
job=
viewer=
echo "e2e: screenshot $shot"
exit "$result"
