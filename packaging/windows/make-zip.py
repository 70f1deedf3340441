#!/usr/bin/env python3
"""Writes the portable zip so that the same files give the same bytes.

    make-zip.py ZIP EPOCH FOLDER NAME=FILE...

ZIP holds the folder FOLDER/ and in it each FILE as NAME, in the order of
the names; every entry carries the time EPOCH (seconds since 1970, as UTC)
and fixed Unix modes (0755 for .exe files, 0644 for the others), and no
owner, extra field or comment: nothing of the machine, the time or the
folder it was made in."""

import sys
import time
import zipfile


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    path, epoch, folder = argv[1], int(argv[2]), argv[3]
    # The zip format counts from 1980, in two-second steps.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    members = []
    for arg in argv[4:]:
        name, sep, source = arg.partition("=")
        if not sep or not name or "/" in name:
            print(f"make-zip.py: '{arg}' is not NAME=FILE", file=sys.stderr)
            return 2
        members.append((name, source))
    members.sort()

    def entry(name, mode):
        info = zipfile.ZipInfo(name, date_time=stamp)
        info.create_system = 3  # Unix, so that the modes below are read
        info.external_attr = mode << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        return info

    with zipfile.ZipFile(path, "w") as archive:
        directory = entry(folder + "/", 0o040755)
        directory.compress_type = zipfile.ZIP_STORED
        directory.external_attr |= 0x10  # the MS-DOS directory bit
        archive.writestr(directory, b"")
        for name, source in members:
            mode = 0o100755 if name.lower().endswith(".exe") else 0o100644
            with open(source, "rb") as data:
                archive.writestr(entry(f"{folder}/{name}", mode), data.read(), compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
