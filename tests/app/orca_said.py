"""What Orca said, read from its debug log.

    orca_said.py LOG OFFSET

Prints each utterance Orca wrote to LOG after byte OFFSET, one a line, in
the order spoken.
"""
import re
import sys

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\{| voice=|$)", re.MULTILINE)


def main():
    log, offset = sys.argv[1], int(sys.argv[2])
    with open(log, "rb") as f:
        f.seek(offset)
        text = f.read().decode("utf-8", "replace")
    for match in SPOKEN.finditer(text):
        print(match.group(1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
