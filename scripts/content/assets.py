"""What the content scripts share: the puzzle word list (scripts/content/words.tsv), the paths of what they write in
assets/, and their one way of writing it: only when it changed, or, under --check, only saying what would change."""
import argparse
import os
import sys
import re
from dataclasses import dataclass

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WORDS = os.path.join(ROOT, "scripts", "content", "words.tsv")
CATALOGUE = os.path.join(ROOT, "assets", "levels.json")
ORDER = os.path.join(ROOT, "assets", "levels.order.txt")

ARABIC_LETTER = re.compile(r"^[\u0621-\u063A\u0641-\u064A]+$")
SPRITE = re.compile(r"^[a-z_]+$")
TWEMOJI = re.compile(r"^[0-9a-f]{4,5}(-[0-9a-f]{4,5})*$")
PRONOUNS = {"إنه": "m", "إنها": "f"}  # "it is": a message that opens with one names a word of that gender


@dataclass(frozen=True)
class Word:
    sprite: str
    twemoji: str
    answer: str
    gender: str
    common: int
    win: str
    lose: str

    @property
    def emoji(self):
        return "".join(chr(int(code, 16)) for code in self.twemoji.split("-"))


class WordListError(Exception):
    pass


def read_words(path=WORDS):
    """The words in file order; raises WordListError naming the line of the first bad entry."""
    words = []
    seen = {}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, start=1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            where = f"{os.path.relpath(path, ROOT)}:{number}"
            if len(fields) != 7:
                raise WordListError(f"{where}: expected 7 tab-separated fields, found {len(fields)}")
            sprite, twemoji, answer, gender, common, win, lose = fields
            opening = next((pronoun for pronoun in PRONOUNS if lose.startswith(pronoun + " ")), None)
            problems = [
                (SPRITE.match(sprite), f"sprite {sprite!r} must be lower case a-z and _"),
                (TWEMOJI.match(twemoji), f"twemoji {twemoji!r} must be hex code points joined by '-'"),
                (ARABIC_LETTER.match(answer) and 2 <= len(answer) <= 10,
                 f"answer {answer!r} must be 2 to 10 Arabic letters without diacritics"),
                (gender in ("m", "f"), f"gender {gender!r} must be m or f"),
                (common in ("1", "2", "3"), f"common {common!r} must be 1, 2 or 3"),
                (answer in win, f"the win message {win!r} must name the answer {answer!r}"),
                (answer in lose, f"the lose message {lose!r} must tell the answer {answer!r}"),
                (opening is None or PRONOUNS[opening] == gender,
                 f"the lose message opens with {opening}, which does not agree with gender {gender!r}"),
            ]
            for ok, problem in problems:
                if not ok:
                    raise WordListError(f"{where}: {problem}")
            for key in (sprite, answer):
                if key in seen:
                    raise WordListError(f"{where}: {key!r} is already used on line {seen[key]}")
                seen[key] = number
            words.append(Word(sprite, twemoji, answer, gender, int(common), win, lose))
    return words


def write_if_changed(path, data, check, changed):
    """Writes `data` (bytes) to `path` unless it already holds them; under `check` only notes the difference."""
    try:
        with open(path, "rb") as current:
            if current.read() == data:
                return
    except FileNotFoundError:
        pass
    changed.append(os.path.relpath(path, ROOT))
    if not check:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)


def remove_others(folder, wanted, check, changed, why):
    """Removes the files of `folder` not named in `wanted` (under `check` only notes them), so that a folder a script
    owns holds nothing it did not write."""
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name not in wanted:
            changed.append(f"{os.path.relpath(os.path.join(folder, name), ROOT)} ({why})")
            if not check:
                os.remove(os.path.join(folder, name))


def parse_arguments(doc):
    """The command line every content script takes: --check, or nothing."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="change nothing; exit 1 when a file is out of date")
    return parser.parse_args()


def finish(script, check, changed, summary):
    """Reports the run on one line and returns the exit status: 1 when --check found a file out of date."""
    if check and changed:
        print(f"{script}: out of date: {', '.join(changed)} (run scripts/{script})", file=sys.stderr)
        return 1
    print(f"{script}: {summary}" + (f"; wrote {', '.join(changed)}" if changed else "; up to date"))
    return 0
