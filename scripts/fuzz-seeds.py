#!/usr/bin/env python3
"""Adds fuzz seeds made from the conversion examples to tests/data/fuzz-seeds.

Each example's postings (cut to the first 3500 bytes at a line end) become
seeds with CR LF and with LF line ends, in each output format, with the
switches of its .options file (--clean: every cleaning switch) and the
separator ========; the output file and the answers to pauses
(tests/support/fuzz_input.h) differ from seed to seed, so that every form
meets every kind of posting. A seed is
named by the SHA-1 of its bytes, as libFuzzer names what it finds."""
import hashlib
import os
import re

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
EXAMPLES = os.path.join(TOP, "tests/data/examples")
SEEDS = os.path.join(TOP, "tests/data/fuzz-seeds")
LIMIT = 3500


def switch_table():
    rows = []
    group = {}
    for line in open(os.path.join(TOP, "engine/port/switches.h"), encoding="utf-8"):
        m = re.match(r"\s*\{option::k(\w+), (true|false),", line)
        if m:
            rows.append([m.group(1), m.group(2) == "true"])
    text = open(os.path.join(TOP, "engine/port/switches.h"), encoding="utf-8").read()
    for key, _ in rows:
        m = re.search(r"\{option::k" + key + r",.*?\},", text, re.S)
        group[key] = "kCleaningGroup" in m.group(0)
    return rows, group


def main():
    rows, cleaning = switch_table()
    form = 0
    for name in sorted(os.listdir(EXAMPLES)):
        if not name.endswith(".txt"):
            continue
        on = {key: default for key, default in rows}
        options = os.path.join(EXAMPLES, name[:-4] + ".options")
        if os.path.exists(options):
            words = open(options, encoding="utf-8").read().split()
            for i, w in enumerate(words):
                if w == "--clean":
                    for key in on:
                        if cleaning[key]:
                            on[key] = True
                elif w == "--set" and i + 1 < len(words):
                    key, _, value = words[i + 1].partition("=")
                    on[key] = value == "1"
        head = bytearray((len(rows) + 7) // 8)
        for i, (key, _) in enumerate(rows):
            if on[key]:
                head[i // 8] |= 1 << (i % 8)
        text = open(os.path.join(EXAMPLES, name), "rb").read()
        if len(text) > LIMIT:
            text = text[: text.rfind(b"\n", 0, LIMIT) + 1]
        for body in (text, text.replace(b"\r\n", b"\n")):
            separator = b"========"
            length = len(separator) | ((form % 16) << 4)
            form += 5  # steps through the output and pause forms together
            for output_format in (0, 1, 2):  # Meal-Master, book, JSON Lines
                seed = bytes(head) + bytes([length, output_format]) + separator + body
                path = os.path.join(SEEDS, hashlib.sha1(seed).hexdigest())
                with open(path, "wb") as f:
                    f.write(seed)


if __name__ == "__main__":
    main()
