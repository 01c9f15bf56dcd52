#!/usr/bin/env python3
"""The game played as a person plays it, in a real window on an X server of its own (Xvfb), with the mouse and the
keyboard through xdotool: a round won with the mouse, a round won from the keyboard (a digit pressed and taken back
with Backspace, then the answer typed in Arabic on the text-input channel), and a round lost to the countdown, which
stands still while the window is minimised. The
saved game on disk is the proof that each round counted; the window's log and its exit status that it ran cleanly.

Where the keys are and what they show comes from the headless driver played beside the window on the same seed,
save and screen size: the letters are drawn from the seeded generator, so both show the same round.

    window_play_test.py --kalimor build/dev/kalimor

Exits 77 (ctest's "skipped") with a line saying why when Xvfb or xdotool is missing.
"""
import argparse
import json
import os
import sqlite3
import sys
import time

from x_session import Driver, Failure, Window, missing_tools, run_on_own_server, wait_for, write_save

SEED = "7"
WIDTH, HEIGHT = 540, 960
# Enough rounds already played that no tutorial covers the board and the countdown is its shortest (30 s).
PLAYED_INDICES = set(range(150, 231))
PLAYED = [{"levelIndex": i, "wonLevel": True} for i in sorted(PLAYED_INDICES)]
# A player who bought something sees no adverts: the window's house adverts (an interstitial card after every second
# round) have no counterpart in the driver's advertising double, so the two sessions would part.
SAVE = json.dumps({"coins": 300, "levelSaveDatas": PLAYED, "noAds": True})
KEYS = [f"/Canvas/Gameplay/Keyboard/Key{i}/Button" for i in range(10)]


class Game(Driver):
    """The headless session played beside the window, on the same seed."""

    def __init__(self, kalimor, data):
        super().__init__(kalimor, ["--seed", SEED, "--data-dir", data])

    def letters(self):
        return [self.do(**{"do": "get", "target": key + "/Label", "component": "Text", "field": "text"}) for key in KEYS]

    def answer(self):
        return self.do(**{"do": "get", "target": "LevelController", "component": "LevelController",
                          "field": "CurrentLevel"})["correctName"]


class PlayedWindow(Window):
    def __init__(self, x, kalimor, data, log):
        super().__init__(x, kalimor, ["--seed", SEED, "--data-dir", data, "--size", f"{WIDTH}x{HEIGHT}"], log)
        self.left, self.top = self.geometry()[:2]

    def click(self, rect):
        x, y = self.left + int(rect[0] + rect[2] / 2), self.top + int(rect[1] + rect[3] / 2)
        self.xdotool("mousemove", str(x), str(y), "click", "1")
        time.sleep(0.3)

    def key(self, name):
        super().key(name)
        time.sleep(0.3)

    def type(self, text):
        # xdotool maps each Arabic letter to a spare key for a moment; the delay lets the game read it first.
        self.xdotool("type", "--window", self.id, "--delay", "250", text)


def saved_records(data):
    try:
        with sqlite3.connect(f"file:{os.path.join(data, 'preferences.sqlite')}?mode=ro", uri=True) as db:
            row = db.execute("SELECT value FROM preferences WHERE key = 'SaveData'").fetchone()
    except sqlite3.Error:
        return []
    return json.loads(row[0])["levelSaveDatas"] if row else []


def play(kalimor, folder, x):
    data, predicted = os.path.join(folder, "data"), os.path.join(folder, "predicted")
    # The save both sessions start from, written by the game itself.
    for where in (data, predicted):
        write_save(kalimor, where, SAVE)

    driver = Game(kalimor, predicted)
    driver.do(**{"do": "boot", "screen": [WIDTH, HEIGHT]})
    driver.do(**{"do": "frames", "n": 5})
    main_view = driver.rects()
    window = PlayedWindow(x, kalimor, data, os.path.join(folder, "window.log"))
    time.sleep(3)  # the splash, which opens the game scene after 2 s, then the main view's entrance

    def start_round(button_rect, target):
        window.click(button_rect)
        driver.do(**{"do": "tap", "target": target})
        # After a win the coins are counted up before the next round starts; the window takes the same time.
        driver.do(**{"do": "frames", "n": 240})
        time.sleep(4)
        letters, answer = driver.letters(), driver.answer()
        used = set()
        keys = []
        for letter in answer:
            index = next(i for i, shown in enumerate(letters) if shown == letter and i not in used)
            used.add(index)
            keys.append(index)
        return answer, keys

    def win_in_driver(keys):
        for index in keys:
            driver.do(**{"do": "tap", "target": KEYS[index]})
            driver.do(**{"do": "frames", "n": 2})
        driver.do(**{"do": "frames", "n": 90})

    def wins():
        return sum(1 for r in saved_records(data) if r["wonLevel"] and r["levelIndex"] not in PLAYED_INDICES)

    # A round won with the mouse.
    answer, keys = start_round(main_view["/Canvas/MainMenu/PlayButton"], "/Canvas/MainMenu/PlayButton")
    rects = driver.rects()
    for index in keys:
        window.click(rects[KEYS[index]])
    wait_for(lambda: wins() == 1, 10, f"the round won with the mouse ({answer}) was not saved: {saved_records(data)}")
    win_in_driver(keys)

    # A round won from the keyboard: the digit 1 presses the first key, Backspace takes it back, then the answer typed.
    next_button = "/Canvas/Gameplay/WinPanel/Box/NextButton"
    answer, keys = start_round(driver.rects()[next_button], next_button)
    window.key("1")
    window.key("BackSpace")
    window.type(answer)
    wait_for(lambda: wins() == 2, 10, f"the round typed ({answer}) was not saved: {saved_records(data)}")
    win_in_driver(keys)

    # A round lost: the countdown runs out with nothing pressed. While the window is minimised (unmapped: there is
    # no window manager here) for longer than the countdown, the game's time stands still.
    answer, _ = start_round(driver.rects()[next_button], next_button)
    analytics = os.path.join(data, "analytics.jsonl")
    lost = lambda: os.path.exists(analytics) and "Level Lost" in open(analytics, encoding="utf-8").read()
    window.xdotool("windowunmap", window.id)
    time.sleep(35)
    window.xdotool("windowmap", window.id)
    time.sleep(1)
    if lost():
        raise Failure("the countdown ran on while the window was minimised")
    wait_for(lost, 45, "the round was not lost when its countdown ran out")
    driver.close()

    # Closing the window quits the game, which saves the loss on the way out.
    status = window.close()
    log = window.log()
    if status != 0:
        raise Failure(f"the window exited with status {status}:\n{log}")
    lost = [r for r in saved_records(data) if not r["wonLevel"]]
    if len(lost) != 1 or wins() != 2:
        raise Failure(f"the saved game does not hold two wins and the loss: {saved_records(data)}")
    if f"window: {WIDTH}x{HEIGHT} pixels" not in log:
        raise Failure(f"the window did not open at its size:\n{log}")
    print("window_play: won with the mouse, won from the keyboard, lost to the countdown (stopped while minimised); "
          "the save holds them")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kalimor", required=True)
    args = parser.parse_args()
    missing = missing_tools("Xvfb", "xdotool")
    if missing:
        print(f"window_play: skipped: {' and '.join(missing)} not installed (scripts/setup installs them)")
        return 77
    return run_on_own_server("window_play", lambda folder, x: play(os.path.abspath(args.kalimor), folder, x))


if __name__ == "__main__":
    sys.exit(main())
