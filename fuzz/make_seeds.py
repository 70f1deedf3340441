#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz harnesses: small valid data files as
the program writes them, joined by the harnesses' separator. Run from any
directory; rewrites fuzz/corpus/. Seeds are committed; run this again only
to change them."""
import os
import shutil

SEP = b"@@@@"
HERE = os.path.dirname(os.path.abspath(__file__))


def field(text, width):
    data = text.encode("cp437")[:width]
    return data + b"\0" * (width - len(data))


def round_record(date, golfer, course, scores):
    cells = b"".join(field("" if s == " " else s, 3) for s in scores.ljust(18))
    return field(golfer, 35) + field(course, 30) + field(date, 10) + cells + b"\0" * 4


def course_record(name, rating, slope, length, pars):
    return (field(name, 40) + field(rating, 3) + field(slope, 4) + field(length, 5)
            + b"".join(field(p, 2) for p in pars))


def golfer_record(name):
    return field(name, 35)


LAKESIDE = course_record("Lakeside Links", "72", "120", "6500", "443544354443544354")
FRONT = course_record("Front Nine", "70", "113", "3200", "443544354443544354")
LOW = course_record("Par Three Park", "67", "98", "2100", "333333333333333333")
COURSES = LAKESIDE + FRONT + LOW

ROUNDS = (round_record("95/05/12", "John Smith", "Lakeside Links", "544654356554645356")
          + round_record("95/05/19", "John Smith", "Front Nine", "45345445         ")
          + round_record("95/05/26", "Ann Able", "Lakeside Links", "443544354443544354")
          + round_record("95/06/02", "John Smith", "Par Three Park", "333433343334333433")
          + round_record("95/06/09", "John Smith", "Nowhere", "555555555555555555")
          + round_record("95/06/16", "John Smith", "Lakeside Links", "         443544354"))
EIGHT = b"".join(round_record("95/07/%02d" % d, "John Smith", "Lakeside Links", "544654356554645356")
                 for d in range(1, 9))


def seeds():
    yield "readers", "three-files", ROUNDS + SEP + COURSES + SEP + golfer_record("John Smith") + golfer_record("Ann Able")
    yield "readers", "partial-tails", ROUNDS[:200] + SEP + COURSES[:100] + SEP + golfer_record("Cy Coe")[:20]
    yield "readers", "empty", b""
    yield "roundline", "typical", round_record("95/06/14", "A Golfer", "Lakeside", "453445344543454345")
    yield "roundline", "back-nine-only", round_record("95/06/14", "A Golfer", "Lakeside", "         453445344")
    yield "roundline", "brim-full-fields", b"G" * 35 + b"C" * 30 + b"12345678\0\0" + b"-9\0" * 18 + b"\0" * 4
    yield "statistics", "john-smith", b"John Smith" + SEP + b"Lakeside Links" + SEP + ROUNDS + SEP + COURSES
    yield "statistics", "no-course-chosen", b"John Smith" + SEP + b"Course not choosen" + SEP + ROUNDS + SEP + COURSES
    yield "statistics", "eight-rounds", b"John Smith" + SEP + b"Lakeside Links" + SEP + EIGHT + SEP + LAKESIDE
    yield "reports", "john-smith", b"John Smith" + SEP + b"Lakeside Links" + SEP + b"#\x02" + SEP + ROUNDS + SEP + COURSES
    yield "reports", "page-break", b"John Smith" + SEP + b"Lakeside Links" + SEP + b"#\x00" + SEP + EIGHT + SEP + COURSES
    yield "reports", "unknown-courses", b"Ann Able" + SEP + b"Nowhere" + SEP + b"no such line" + SEP + ROUNDS + SEP + LOW


def main():
    corpus = os.path.join(HERE, "corpus")
    shutil.rmtree(corpus, ignore_errors=True)
    for harness, name, data in seeds():
        folder = os.path.join(corpus, harness)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
