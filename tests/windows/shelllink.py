#!/usr/bin/env python3
"""Reads a Windows shell link (.lnk) as the Start menu does, and prints
what it starts, one field a line:

    target=C:\\...\\tallivar.exe
    arguments=--data-folder
    workdir=C:\\...
    icon=C:\\...\\tallivar.exe,0
    description=...

    shelllink.py FILE.lnk

The format is the published shell link format: a 76-byte header with the
link's flags, the item list of its target (skipped), the link information
with the target's local path, then the counted strings (description,
relative path, working folder, arguments, icon), UTF-16 when the link says
so. Fails (status 1) on anything that is not such a link.
"""

import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
LINK_CLSID = bytes.fromhex('0114020000000000c000000000000046')


def read_link(data):
    size, clsid, flags = struct.unpack_from('<I16sI', data, 0)
    if size != 0x4C or clsid != LINK_CLSID:
        raise ValueError('not a shell link')
    icon_index = struct.unpack_from('<i', data, 0x38)[0]
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from('<H', data, at)[0]
    fields = {}
    if flags & HAS_LINK_INFO:
        info_size, header_size, info_flags, _, base_offset = struct.unpack_from('<IIIII', data, at)
        if info_flags & 1:  # a local path
            end = data.index(b'\0', at + base_offset)
            fields['target'] = data[at + base_offset:end].decode('latin-1')
        at += info_size
    wide = bool(flags & IS_UNICODE)
    for flag, name in ((HAS_NAME, 'description'), (HAS_RELATIVE_PATH, 'relative'),
                       (HAS_WORKING_DIR, 'workdir'), (HAS_ARGUMENTS, 'arguments'),
                       (HAS_ICON_LOCATION, 'icon')):
        if flags & flag:
            count = struct.unpack_from('<H', data, at)[0]
            at += 2
            length = count * 2 if wide else count
            raw = data[at:at + length]
            # Some writers count the string's ending NUL too.
            fields[name] = (raw.decode('utf-16-le') if wide else raw.decode('latin-1')).rstrip('\0')
            at += length
    if 'icon' in fields:
        fields['icon'] += ',%d' % icon_index
    return fields


def main():
    if len(sys.argv) != 2:
        print('usage: shelllink.py FILE.lnk', file=sys.stderr)
        return 2
    try:
        with open(sys.argv[1], 'rb') as f:
            fields = read_link(f.read())
    except (OSError, ValueError, struct.error) as e:
        print('shelllink.py: %s: %s' % (sys.argv[1], e), file=sys.stderr)
        return 1
    for name in ('target', 'arguments', 'workdir', 'icon', 'description'):
        print('%s=%s' % (name, fields.get(name, '')))
    return 0


if __name__ == '__main__':
    sys.exit(main())
