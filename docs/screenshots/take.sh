#!/bin/sh
# Takes the README screenshots from the game itself: headless runs are the same every time for a
# seed, so each shot is one command. Usage: docs/screenshots/take.sh [path to velloway]
set -e
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-"$here/../../build/release/velloway"}
run() { SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --headless "$@" >/dev/null 2>&1; }
cd "$here"

# The bot clears level 7 (yellow), then the next level begins.
run --seed 1 --autoplay --levels 2 --start-level 6 --quit-after 20 \
    --screenshot level-start.png --at 0.5 --screenshot level-run.png --at 7 \
    --screenshot boost.png --at 12 --screenshot goal.png --at 18.5 --screenshot cleared.png --at 19.5
# The bot on level 41 (teal): running, a praise word for a wall, a corner with a jewel.
run --seed 4 --autoplay --levels 1 --start-level 40 --quit-after 12 \
    --screenshot running.png --at 3 --screenshot praise.png --at 5 --screenshot track.png --at 11
# One tap starts level 4 (lilac) and nobody steers: the runner hits the first wall.
run --seed 3 --start-level 3 --input one_tap.jsonl --quit-after 10 \
    --screenshot waiting.png --at 0.5 --screenshot dead.png --at 6.3 --screenshot failed.png --at 9
# The developer panel with the local services: the store sheet, then every service answered.
panel_data=$(mktemp -d)
run --local-services --data-dir "$panel_data" --scene services --input ../../tests/play/scripts/panel_screenshot.jsonl \
    --quit-after 6 --screenshot services-store-sheet.png --at 2 --screenshot services-panel.png --at 5.5
rm -rf "$panel_data"

# Smaller files for the README (optional: needs python3).
if command -v python3 >/dev/null; then python3 shrink_png.py ./*.png; fi
