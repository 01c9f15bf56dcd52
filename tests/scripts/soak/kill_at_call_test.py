#!/usr/bin/env python3
"""The kill preload on a small program of known calls: a child that writes, flushes and renames files in a folder
(and beside it) dies by SIGKILL at exactly the counted call asked for, before it, after it or halfway through it;
only files in the folder count, only the kinds asked for count, and the tally names the fatal call.

    kill_at_call_test.py PRELOAD
"""
import os
import signal
import subprocess
import sys
import tempfile

# The child: each call in order, on files in `folder` unless named "outside". It prints the number of each call it
# finished, so the test sees how far it got.
CHILD = r"""
import os, sys
folder, outside = sys.argv[1], sys.argv[2]
def done(n):
    os.write(1, b"%d\n" % n)
a = os.open(os.path.join(folder, "a"), os.O_WRONLY | os.O_CREAT, 0o644)
b = os.open(os.path.join(outside, "b"), os.O_WRONLY | os.O_CREAT, 0o644)
os.write(a, b"0123456789"); done(1)       # counted write 1
os.write(b, b"outside"); done(2)          # not counted: beside the folder
os.pwrite(a, b"ABCDEFGH", 10); done(3)    # counted write 2
os.fsync(a); done(4)                      # counted sync 1
os.fdatasync(a); done(5)                  # counted sync 2
os.chdir(folder)
os.rename("a", "c"); done(6)              # counted rename 1 (a relative name, in the folder)
os.fsync(b); done(7)                      # not counted
os.write(a, b"tail"); done(8)             # counted write 3 (at the descriptor's offset, 10)
"""


def run(preload, folder, outside, **settings):
    env = dict(os.environ, LD_PRELOAD=preload, SOAK_KILL_DIR=folder, SOAK_KILL_TALLY=os.path.join(outside, "tally"),
               **settings)
    child = subprocess.run([sys.executable, "-c", CHILD, folder, outside], env=env, capture_output=True, text=True)
    finished = [int(line) for line in child.stdout.split()]
    with open(os.path.join(outside, "tally"), encoding="utf-8") as f:
        tally = f.read().split()
    return child.returncode, finished[-1] if finished else 0, tally


def file_text(folder):
    for name in ("a", "c"):
        path = os.path.join(folder, name)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                return name, f.read()
    return None, None


def main():
    preload = os.path.realpath(sys.argv[1])
    # settings | the call the child finishes last | died by SIGKILL | tally: count, call, fate | file and its text
    cases = [
        ({}, 8, False, ["6", "write", "-"], ("c", "0123456789tailEFGH")),
        ({"SOAK_KILL_AT": "2"}, 2, True, ["2", "pwrite64", "before"], ("a", "0123456789")),
        ({"SOAK_KILL_AT": "2", "SOAK_KILL_HOW": "after"}, 2, True, ["2", "pwrite64", "after"],
         ("a", "0123456789ABCDEFGH")),
        ({"SOAK_KILL_AT": "2", "SOAK_KILL_HOW": "torn"}, 2, True, ["2", "pwrite64", "torn"], ("a", "0123456789ABCD")),
        ({"SOAK_KILL_AT": "4"}, 4, True, ["4", "fdatasync", "before"], ("a", "0123456789ABCDEFGH")),
        ({"SOAK_KILL_AT": "5", "SOAK_KILL_HOW": "torn"}, 5, True, ["5", "rename", "before"],
         ("a", "0123456789ABCDEFGH")),
        ({"SOAK_KILL_AT": "5", "SOAK_KILL_HOW": "after"}, 5, True, ["5", "rename", "after"],
         ("c", "0123456789ABCDEFGH")),
        ({"SOAK_KILL_AT": "2", "SOAK_KILL_CALLS": "sync"}, 4, True, ["2", "fdatasync", "before"],
         ("a", "0123456789ABCDEFGH")),
        ({"SOAK_KILL_AT": "1", "SOAK_KILL_CALLS": "rename"}, 5, True, ["1", "rename", "before"],
         ("a", "0123456789ABCDEFGH")),
        ({"SOAK_KILL_AT": "3", "SOAK_KILL_CALLS": "write"}, 7, True, ["3", "write", "before"],
         ("c", "0123456789ABCDEFGH")),
    ]
    failures = []
    for settings, last, killed, tally, contents in cases:
        with tempfile.TemporaryDirectory(prefix="kill-at-call-") as scratch:
            # The folder and a sibling whose name it begins: only the folder's own files count.
            folder, outside = os.path.join(scratch, "data"), os.path.join(scratch, "data2")
            os.makedirs(folder)
            os.makedirs(outside)
            status, finished, written = run(preload, folder, outside, **settings)
            got = (finished, status == -signal.SIGKILL, written[:3], file_text(folder))
            want = (last, killed, tally, contents)
            if status not in (0, -signal.SIGKILL):
                failures.append(f"{settings}: the child failed with status {status}")
            elif got != want:
                failures.append(f"{settings}: finished call {got[0]}, killed {got[1]}, tally {got[2]}, file {got[3]};"
                                f" wanted {want[0]}, {want[1]}, {want[2]}, {want[3]}")
    for failure in failures:
        print(failure)
    print(f"kill_at_call: {len(cases) - len(failures)} of {len(cases)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
