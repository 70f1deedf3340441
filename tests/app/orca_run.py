"""Runs Debian's Orca screen reader for a test, as /usr/bin/orca runs it.

    orca_run.py ORCA-ARGUMENTS...

Three things differ, each for the test's sake:
- the check that no other Orca of this user runs is left out: the test's
  Orca lives on a private bus and display of its own and disturbs no other
  one (and is ended by its process id, never by its name);
- its debug log is written line by line, so the test reads what Orca said
  as soon as it said it;
- keys are not echoed, so the log holds what Orca said of the program.
"""
import builtins
import sys

ORCA = "/usr/bin/orca"


def line_buffered_open(file, mode="r", *args, **kwargs):
    if "w" in mode and "b" not in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return builtins.open(file, mode, *args, **kwargs)


def main():
    sys.path.insert(0, "/usr/lib/python3/dist-packages")
    from orca import settings

    settings.enableKeyEcho = False
    with open(ORCA) as f:
        source = f.read()
    script = {"__name__": "orca_launcher", "__file__": ORCA, "open": line_buffered_open}
    exec(compile(source, ORCA, "exec"), script)
    script["otherOrcas"] = lambda: []
    sys.argv = ["orca"] + sys.argv[1:]
    return script["main"]()


if __name__ == "__main__":
    sys.exit(main())
