#!/usr/bin/env python3
"""F11 pressed as a player presses it, in a real window on an X server of its own shaped like a phone (1080x1920),
with openbox managing the display (--openbox) or with no window manager at all. After each press the game must be
laid out for the size the window really has: the window's log names that size, and a screenshot of the window shows
the frame the headless driver draws for a screen of that size, whole. A frame laid out for another size than the
window's is cut off at the right and the bottom, or leaves a band there, and does not match.

With openbox, F11 makes the window fill the screen and F11 again gives the window back its size. With no manager,
nobody grants full screen: the window keeps its size, the game stays laid out for it, says so, and takes F11 again.
A manager that grants full screen late, or changes the window's size by itself, is played by xdotool resizing the
window.

    window_fullscreen_test.py --kalimor build/dev/kalimor [--openbox] [--out DIR]

The screenshots, the driver's frames and the window's logs stay in DIR for a look.

Exits 77 (ctest's "skipped") with a line saying why when Xvfb, xdotool, ImageMagick or (with --openbox) openbox is
missing.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from x_session import Driver, Failure, Window, Xvfb, laid_out_sizes, missing_tools, wait_for, write_save

NAME = "window_fullscreen"
SCREEN = (1080, 1920)
SEED = "7"
# A player who bought something sees no adverts: the window's house adverts have no counterpart in the driver's
# advertising double, so the two would draw different banners.
SAVE = json.dumps({"coins": 300, "noAds": True})
# Two frames match when, both shrunk to a tenth, they differ by less than this (root mean square, 0 to 1). The
# window's frame and the driver's of the same screen at the same size differ by about 0.01 (colour rounding); laid out
# for a size 10% larger or smaller than the window's, by about 0.26.
LIKENESS = 0.03
REFUSED = "no window manager made the window full screen"
PLAY = "/Canvas/MainMenu/PlayButton"


class Frames:
    """What the driver draws for each screen size, made once per size: the main view, where its play button is, and
    the first round's screen behind the how-to-play card that a new player sees (it holds still)."""

    def __init__(self, kalimor, folder):
        self.kalimor, self.folder, self.made = kalimor, folder, {}

    def of(self, size):
        if size not in self.made:
            name = os.path.join(self.folder, f"expected-{size[0]}x{size[1]}")
            driver = Driver(self.kalimor, ["--render", "--seed", SEED])
            driver.do(**{"do": "boot", "screen": list(size), "prefs": {"SaveData": SAVE}})
            driver.do(**{"do": "frames", "n": 180})
            driver.do(**{"do": "screenshot", "path": f"{name}-main.png"})
            play = driver.rects()[PLAY]
            driver.do(**{"do": "tap", "target": PLAY})
            driver.do(**{"do": "frames", "n": 120})
            driver.do(**{"do": "screenshot", "path": f"{name}-round.png"})
            driver.close()
            self.made[size] = {"main": f"{name}-main.png", "round": f"{name}-round.png", "play": play}
        return self.made[size]


def unlikeness(a, b):
    """How far apart two pictures of the same size are, shrunk to a tenth: 0 (the same) to 1."""
    done = subprocess.run(["compare", "-metric", "RMSE", "(", a, "-resize", "10%", ")", "(", b, "-resize", "10%", ")",
                           "null:"], capture_output=True, text=True)
    if done.returncode > 1:
        raise Failure(f"compare failed: {done.stderr.strip()}")
    return float(done.stderr.split("(")[1].split(")")[0])


class Check:
    """One window of the game, started with `args` on a saved game of its own, and what it must show."""

    def __init__(self, x, kalimor, frames, folder, label, args):
        self.frames, self.folder, self.label, self.shots = frames, folder, label, 0
        self.screen = "main"  # which of the driver's frames the window should show
        data = os.path.join(folder, f"{label}-data")
        write_save(kalimor, data, SAVE)
        self.window = Window(x, kalimor, ["--seed", SEED, "--data-dir", data, *args],
                             os.path.join(folder, f"{label}.log"))
        # The splash, then the main view's entrance.
        opening = os.path.join(folder, f"{label}-opening.png")
        try:
            wait_for(lambda: unlikeness(self.window.screenshot(opening), self.frames.of(self.size())["main"])
                     < LIKENESS, 15, "")
        except Failure:
            pass  # filled says what is wrong

    def size(self):
        return tuple(self.window.size())

    def log(self):
        return self.window.log()

    def key(self, name):
        self.window.key(name)

    def filled(self, what, size):
        """The window is `size` (width, height), the game is laid out for it and the frame shows whole."""
        what = f"{self.label}: {what}"
        if self.size() != size:
            raise Failure(f"{what}: the window is {self.size()[0]}x{self.size()[1]}, not {size[0]}x{size[1]}")
        self.shots += 1
        shot = os.path.join(self.folder, f"{self.label}-{self.shots}.png")
        # A busy machine may show the new size a moment before the first frame drawn at it: look again for a while.
        distance = 1.0
        until = time.monotonic() + 3
        while True:
            distance = unlikeness(self.window.screenshot(shot), self.frames.of(size)[self.screen])
            if distance < LIKENESS or time.monotonic() >= until:
                break
            time.sleep(0.2)
        if distance >= LIKENESS:
            raise Failure(f"{what}: the {size[0]}x{size[1]} window does not show the frame drawn for that size "
                          f"(unlike by {distance:.3f}; see {shot})")
        laid_out = laid_out_sizes(self.log())
        if not laid_out or laid_out[-1] != size:
            raise Failure(f"{what}: the game's log says it is laid out for {laid_out[-1:]}, not {size}:\n{self.log()}")
        print(f"{NAME}: {what}: {size[0]}x{size[1]}, whole (unlike by {distance:.3f})")

    def becomes(self, what, size, seconds=5):
        """As filled, once the window and its log have had `seconds` to get there."""
        try:
            wait_for(lambda: self.size() == size and laid_out_sizes(self.log())[-1:] == [size], seconds, "")
        except Failure:
            pass  # filled says what is wrong
        self.filled(what, size)

    def refused(self, what, size, before):
        """As filled, once the log says (for the time after `before`) that full screen was not made."""
        wait_for(lambda: self.log().count(REFUSED) > before, 5,
                 lambda: f"{self.label}: {what}: the log does not say full screen was not made:\n{self.log()}")
        self.filled(what, size)

    def plays(self, size):
        """The play button, clicked where the window shows it at `size`, starts the round."""
        x, y, w, h = self.frames.of(size)["play"]
        self.window.xdotool("mousemove", "--window", self.window.id, str(int(x + w / 2)), str(int(y + h / 2)),
                            "click", "1")
        self.screen = "round"
        shown = os.path.join(self.folder, f"{self.label}-round.png")
        try:
            wait_for(lambda: unlikeness(self.window.screenshot(shown), self.frames.of(size)["round"]) < LIKENESS,
                     10, "")
        except Failure:
            pass
        self.filled("the play button clicked", size)

    def close(self):
        status = self.window.close()
        if status != 0:
            raise Failure(f"{self.label}: the window exited with status {status}:\n{self.log()}")


def with_openbox(open_window):
    game = open_window("windowed", [])
    windowed = game.size()
    game.filled("the window as it opens", windowed)
    game.key("F11")
    game.becomes("F11: full screen", SCREEN)
    game.plays(SCREEN)
    game.key("F11")
    game.becomes("F11 again: the window back", windowed)
    said = [line for line in game.log().splitlines() if line.startswith("window: now")]
    if said != [f"window: now {SCREEN[0]}x{SCREEN[1]} pixels, full screen",
                f"window: now {windowed[0]}x{windowed[1]} pixels, in a window"]:
        raise Failure(f"the log does not tell full screen, then the window:\n{game.log()}")
    game.close()

    game = open_window("fullscreen", ["--fullscreen"])
    game.filled("opened full screen", SCREEN)
    game.key("F11")
    game.becomes("F11: a window", windowed)
    game.close()


def without_manager(open_window):
    game = open_window("windowed", [])
    windowed = game.size()
    game.filled("the window as it opens", windowed)
    for press in ("F11", "F11 again"):
        refusals = game.log().count(REFUSED)
        game.key("F11")
        time.sleep(0.3)
        game.filled(f"{press}, unanswered", windowed)
        game.refused(f"{press}, refused", windowed, refusals)

    # A manager that grants full screen a moment late, after SDL has recorded the screen's size for the window.
    game.key("F11")
    time.sleep(0.3)
    game.window.xdotool("windowmove", game.window.id, "0", "0",
                        "windowsize", game.window.id, str(SCREEN[0]), str(SCREEN[1]))
    game.becomes("full screen granted late", SCREEN)
    game.plays(SCREEN)
    # Back to a window that the manager leaves as large as the screen, then resizes long after.
    game.key("F11")
    time.sleep(1.5)
    game.filled("F11 again, the window left full size", SCREEN)
    game.window.xdotool("windowsize", game.window.id, str(windowed[0]), str(windowed[1]))
    game.becomes("the window resized later", windowed)
    game.close()

    # Opened full screen, the window is made at its windowed size and nobody makes it larger.
    game = open_window("fullscreen", ["--fullscreen"])
    game.refused("opened full screen, refused", windowed, 0)
    game.close()


def play(kalimor, folder, openbox):
    x = Xvfb(folder, f"{SCREEN[0]}x{SCREEN[1]}", openbox=openbox)
    frames = Frames(kalimor, folder)
    opened = []

    def open_window(label, args):
        opened.append(Check(x, kalimor, frames, folder, label, args))
        return opened[-1]

    try:
        (with_openbox if openbox else without_manager)(open_window)
    finally:
        for game in opened:
            if game.window.process.poll() is None:
                game.window.close()
        x.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kalimor", required=True)
    parser.add_argument("--openbox", action="store_true", help="with openbox managing the display")
    parser.add_argument("--out", help="folder for the screenshots and the window's log (default: a temporary one)")
    args = parser.parse_args()
    missing = missing_tools("Xvfb", "xdotool", "import", "compare", *(["openbox"] if args.openbox else []))
    if missing:
        print(f"{NAME}: skipped: {' and '.join(missing)} not installed (scripts/setup installs them)")
        return 77
    with tempfile.TemporaryDirectory(prefix="kalimor-fullscreen-") as scratch:
        folder = scratch
        if args.out:
            folder = os.path.abspath(args.out)
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
        try:
            play(os.path.abspath(args.kalimor), folder, args.openbox)
        except Failure as failure:
            print(f"{NAME}: {failure}", file=sys.stderr)
            return 1
    print(f"{NAME}: F11 and F11 again {'under openbox' if args.openbox else 'with no window manager'}: "
          "the game filled the window each time")
    return 0


if __name__ == "__main__":
    sys.exit(main())
