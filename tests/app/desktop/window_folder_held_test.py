#!/usr/bin/env python3
"""A second window started on a data folder that a running game holds, as a player who opens the game again from
the menu: no game window opens, the reason is shown in a message box on the display (a desktop player sees no
terminal) and on standard error, and once the player closes the box with Return it exits 2. The running game goes
on and ends cleanly.

    window_folder_held_test.py --kalimor build/dev/kalimor --out DIR   (DIR keeps a screenshot of the box)

Exits 77 (ctest's "skipped") with a line saying why when Xvfb, xdotool, xwininfo or ImageMagick is missing.
"""
import argparse
import os
import re
import subprocess
import sys

from x_session import Driver, Failure, missing_tools, run_on_own_server, wait_for


def top_windows(x):
    """The display's top-level windows, as (id, name)."""
    return re.findall(r"^\s+(0x[0-9a-f]+) \"([^\"]*)\"", x.run("xwininfo", "-root", "-children"), re.M)


def check(kalimor, folder, out, x):
    data = os.path.join(folder, "data")
    first = Driver(kalimor, ["--data-dir", data])
    first.do(**{"do": "boot"})
    second = subprocess.Popen([kalimor, "--data-dir", data], env=x.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
    try:
        boxes = []

        def box_shown():
            boxes[:] = [id for id, name in top_windows(x) if "Kalimor" in name]
            return bool(boxes)

        wait_for(box_shown, 20, "no message box came up for the second start")
        if len(boxes) != 1:
            raise Failure(f"the second start showed {len(boxes)} windows, not one message box")
        x.run("import", "-window", boxes[0], os.path.join(out, "folder_held_box.png"))
        x.run("xdotool", "key", "--window", boxes[0], "Return")
        status = second.wait(timeout=10)
        said = second.stderr.read()
    finally:
        if second.poll() is None:
            second.kill()
            second.wait()
    expected = f"kalimor: the game is already running on the data folder {data} (process {first.process.pid})"
    # The game's own lines; a sanitizer build adds its summary after them.
    lines = [line for line in said.splitlines() if line.startswith("kalimor")]
    if status != 2 or len(lines) != 1 or not lines[0].startswith(expected):
        raise Failure(f"the second start ended with status {status}, saying: {said!r}")
    first.do(**{"do": "frames", "n": 10})
    first.process.stdin.close()
    if first.process.wait(timeout=30) != 0:
        raise Failure("the running game did not end cleanly after the second start was refused")
    print("window_folder_held: the second start showed why in a message box and exited 2; the first played on")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kalimor", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    missing = missing_tools("Xvfb", "xdotool", "xwininfo", "import")
    if missing:
        print(f"window_folder_held: skipped: {' and '.join(missing)} not installed (scripts/setup installs them)")
        return 77
    os.makedirs(args.out, exist_ok=True)
    return run_on_own_server("window_folder_held",
                             lambda folder, x: check(os.path.abspath(args.kalimor), folder, args.out, x))


if __name__ == "__main__":
    sys.exit(main())
