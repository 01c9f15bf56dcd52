"""What the desktop tests share: an X server of their own (Xvfb), a window manager on it when a test wants one, the
game's window on it driven through xdotool, and the headless driver beside it.

A helper that meets something wrong raises Failure; the test prints it and exits 1. A test exits 77 (ctest's
"skipped") with a line naming the tools it lacks.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    pass


def missing_tools(*tools):
    return [tool for tool in tools if not shutil.which(tool)]


def wait_for(condition, seconds, message):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        if condition():
            return
        time.sleep(0.1)
    raise Failure(message() if callable(message) else message)


class Xvfb:
    """An X server on a display number it picks itself, so parallel runs never meet; with `openbox`, that window
    manager runs on it too."""

    def __init__(self, folder, screen="1280x1024", openbox=False):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{screen}x24",
                                         "-nolisten", "tcp"],
                                        pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            self.process.kill()
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.manager = None
        if openbox:
            # Openbox runs its start-up command once it manages the screen.
            ready = os.path.join(folder, "openbox-ready")
            self.manager = subprocess.Popen(["openbox", "--startup", f"touch {ready}"], env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(lambda: os.path.exists(ready), 10, "openbox did not start managing the display")

    def run(self, *command, check=True):
        done = subprocess.run(command, env=self.env, check=False, capture_output=True, text=True)
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {done.stderr.strip()}")
        return done.stdout

    def close(self):
        for process in (self.manager, self.process):
            if process:
                process.terminate()
                process.wait(timeout=10)


def run_on_own_server(name, body):
    """Runs body(folder, x) on an X server of its own, with a scratch folder removed afterwards; a Failure is one line
    on stderr. Returns the test's exit status."""
    with tempfile.TemporaryDirectory(prefix=f"kalimor-{name}-") as folder:
        x = Xvfb(folder)
        try:
            body(folder, x)
        except Failure as failure:
            print(f"{name}: {failure}", file=sys.stderr)
            return 1
        finally:
            x.close()
    return 0


class Window:
    """The game's window, started with `args` and its log in the file `log`."""

    def __init__(self, x, kalimor, args, log):
        self.x = x
        self.log_path = log
        self.process = subprocess.Popen([kalimor, *args], env=x.env, stdout=subprocess.DEVNULL,
                                        stderr=open(log, "w"))
        wait_for(lambda: "first frame drawn" in self.log(), 30,
                 lambda: f"the window never drew its first frame:\n{self.log()}")
        found = self.xdotool("search", "--sync", "--name", "Kalimor").split()
        if not found:
            raise Failure("no window named Kalimor on the display")
        self.id = found[0]

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def xdotool(self, *args):
        return self.x.run("xdotool", *args)

    def geometry(self):
        """Where the window is on the screen and its size: (x, y, width, height)."""
        shell = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", self.id).split())
        return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])

    def size(self):
        return self.geometry()[2:]

    def key(self, name):
        self.xdotool("key", "--window", self.id, name)

    def screenshot(self, path):
        self.x.run("import", "-window", self.id, path)
        return path

    def close(self):
        """Closes the window as the desktop does; the exit status."""
        self.process.terminate()
        return self.process.wait(timeout=30)


def laid_out_sizes(log):
    """The sizes the window's log says the game was laid out for, in order: (width, height)."""
    return [(int(w), int(h)) for w, h in re.findall(r"^window: (?:now )?(\d+)x(\d+) pixels", log, re.M)]


class Driver:
    """A headless session answering one command at a time."""

    def __init__(self, kalimor, args):
        self.process = subprocess.Popen([kalimor, "--headless", *args], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)

    def do(self, **command):
        self.process.stdin.write(json.dumps(command, ensure_ascii=False) + "\n")
        self.process.stdin.flush()
        reply = json.loads(self.process.stdout.readline())
        if not reply.get("ok"):
            raise Failure(f"the driver refused {command}: {reply}")
        return reply.get("value")

    def rects(self):
        return {item["path"]: item["rect"] for item in self.do(**{"do": "drawn"}) if item["kind"] == "image"}

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


def write_save(kalimor, data, save):
    """The saved game `save` (a JSON text) in the data folder `data`, written by the game itself."""
    seed = subprocess.run([kalimor, "--headless", "--data-dir", data], check=True, capture_output=True, text=True,
                          input=json.dumps({"do": "boot", "prefs": {"SaveData": save}}) + '\n{"do":"quit"}\n')
    if '"ok":false' in seed.stdout:
        raise Failure(f"the save was not written: {seed.stdout}")
