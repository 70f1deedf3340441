"""Writes the data folder the screen reader tests start from.

    a11y_fixture.py DIR

Two golfers, two courses, three rounds of John Smith at Lakeside (par 72,
rating 70): 90, 72 and 90 strokes, so an average of 84.0, 12.0 over par,
the second lowest 90 for the QRA handicap (20), a third of the holes at
par; and in DIR/bin a print command that fails.
"""
import os
import sys


def field(text, width):
    return text.encode("ascii").ljust(width, b"\0")


def main():
    d = sys.argv[1]
    with open(os.path.join(d, "GOLFER.DAT"), "wb") as f:
        for name in ("Ann Lee", "John Smith"):
            f.write(field(name, 35))
    with open(os.path.join(d, "COURSE.DAT"), "wb") as f:
        for name in ("Bayview", "Lakeside"):
            f.write(field(name, 40) + field("70", 3) + field("113", 4) + field("6200", 5) + field("4", 2) * 18)
    with open(os.path.join(d, "ROUNDS.DAT"), "wb") as f:
        for day, score in (("95/06/14", "5"), ("95/06/21", "4"), ("95/06/28", "5")):
            f.write(field("John Smith", 35) + field("Lakeside", 30) + field(day, 10) + field(score, 3) * 18 + bytes(4))
    os.mkdir(os.path.join(d, "bin"))
    with open(os.path.join(d, "bin", "lp"), "w") as f:
        f.write("#!/bin/sh\ncat >/dev/null\nexit 1\n")
    os.chmod(os.path.join(d, "bin", "lp"), 0o755)


if __name__ == "__main__":
    main()
