"""The command line of the real program: a table of invocations.

    commandline_test.py TALLIVAR

Each case runs the built program in a fresh folder with no display (and no
Qt platform named, so nothing could open a window) and checks its exit
status and what it says: --help, --version, wrong options, the window
program without a display, --check on a clean folder and on each kind of
fault planted in one, and --export-csv read back with Python's csv module,
field by field against the records the test wrote.
"""
import csv
import os
import random
import stat
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None

GOLFER, COURSE, ROUND = 35, 88, 133


def field(text, width):
    data = text if isinstance(text, bytes) else text.encode("cp437")
    assert len(data) <= width
    return data.ljust(width, b"\0")


def golfer(name):
    return field(name, GOLFER)


def course(name, rating="70", slope="113", length="6200", pars=None):
    pars = pars or ["4"] * 18
    return field(name, 40) + field(rating, 3) + field(slope, 4) + field(length, 5) + b"".join(field(p, 2) for p in pars)


def round_(name, where, date, scores):
    return field(name, 35) + field(where, 30) + field(date, 10) + b"".join(field(s, 3) for s in scores) + bytes(4)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def clean_folder(folder):
    """Two golfers, two courses, three rounds of John Smith at Lakeside (90,
    72 and 90 on par 72, rating 70): average 84.0, 12.0 over par, QRA 20."""
    write(folder, "GOLFER.DAT", golfer("Ann Lee") + golfer("John Smith"))
    write(folder, "COURSE.DAT", course("Bayview") + course("Lakeside"))
    write(folder, "ROUNDS.DAT", b"".join(round_("John Smith", "Lakeside", d, [s] * 18)
                                         for d, s in (("95/06/14", "5"), ("95/06/21", "4"), ("95/06/28", "5"))))


def run(*args, cwd, env_extra=None):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(env_extra or {})
    p = subprocess.run([PROGRAM, *args], cwd=cwd, env=env, capture_output=True, timeout=120)
    return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")


class Options(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def test_table(self):
        # args, exit status, a text in standard output, a text in standard error
        cases = [
            (["--help"], 0, "Usage: tallivar", ""),
            (["-h"], 0, "--export-csv OUTDIR [DIR]", ""),
            (["--version"], 0, "Tallivar 5.0", ""),
            (["--check", "--version"], 0, "GNU GPL version 3 or later", ""),
            (["--bogus"], 2, "", "unknown option '--bogus'"),
            (["--export-csv"], 2, "", "needs the folder to write into"),
            (["--check", "a", "b"], 2, "", "one too many"),
            (["--force"], 2, "", "--force goes with --export-csv only"),
            (["--check", "--export-csv", "out"], 2, "", "cannot go with"),
            (["extra"], 2, "", "unexpected argument 'extra'"),
            ([], 1, "", "no display to open the window on (DISPLAY is not set)"),
            (["--data-folder"], 1, "", "tools/run"),
        ]
        for args, status, out, err in cases:
            with self.subTest(args=args):
                code, stdout, stderr = run(*args, cwd=self.dir)
                self.assertEqual(code, status, stdout + stderr)
                self.assertIn(out, stdout)
                self.assertIn(err, stderr)
                if status == 2:
                    self.assertIn("Try 'tallivar --help'", stderr)
        # Nothing was made by any of them, not even the data folder.
        self.assertEqual(os.listdir(self.dir), [])

    def test_refused_display(self):
        # A display named but with no server behind it: a word, no core.
        code, _, stderr = run(cwd=self.dir, env_extra={"DISPLAY": ":79"})
        self.assertEqual(code, 1)
        self.assertIn("the X display :79 cannot be opened", stderr)
        self.assertEqual(stderr.count("\n"), 1)
        # A platform the user named that Qt cannot start: a word, no core.
        code, _, stderr = run(cwd=self.dir, env_extra={"QT_QPA_PLATFORM": "nonesuch"})
        self.assertEqual(code, 1)
        self.assertIn("tallivar: the windows cannot start: ", stderr)


class Check(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        clean_folder(self.dir)

    def tearDown(self):
        os.chmod(self.dir, 0o755)
        self.tmp.cleanup()

    def check(self):
        before = {n: open(os.path.join(self.dir, n), "rb").read() for n in os.listdir(self.dir)
                  if os.path.isfile(os.path.join(self.dir, n))}
        code, out, err = run("--check", self.dir, cwd="/")
        after = {n: open(os.path.join(self.dir, n), "rb").read() for n in os.listdir(self.dir)
                 if os.path.isfile(os.path.join(self.dir, n))}
        self.assertEqual(before, after, "the check changed the folder")
        return code, out, err

    def test_clean_folder(self):
        code, out, _ = self.check()
        self.assertEqual(code, 0, out)
        self.assertIn("2 golfers, 2 courses, 3 rounds", out)
        self.assertIn("Whole and clean.", out)

    def test_empty_folder(self):
        code, out, _ = run("--check", cwd=self.empty())
        self.assertEqual(code, 0, out)
        self.assertIn("No data file at all", out)
        self.assertIn("Whole and clean.", out)

    def empty(self):
        path = os.path.join(self.dir, "empty")
        os.mkdir(path)
        return path

    def test_working_folder_by_default(self):
        code, out, _ = run("--check", cwd=self.dir)
        self.assertEqual((code, out.splitlines()[0]), (0, "Checking " + os.path.realpath(self.dir)))

    def test_each_finding(self):
        def append(name, data):
            with open(os.path.join(self.dir, name), "ab") as f:
                f.write(data)

        def plant_partial():
            append("ROUNDS.DAT", round_("John Smith", "Lakeside", "95/07/01", ["5"] * 18)[:100])

        def plant_zero():
            append("GOLFER.DAT", bytes(GOLFER))

        def plant_unregistered():
            append("ROUNDS.DAT", round_("Zed Ghost", "Lakeside", "95/07/01", ["5"] * 18) * 2 +
                   round_("John Smith", "Nowhere Links", "95/07/01", ["5"] * 18))

        def plant_twice():
            append("GOLFER.DAT", golfer("Ann Lee"))

        def plant_control_byte():
            append("COURSE.DAT", course("Tab\tCourse"))

        def plant_odd_date():
            append("ROUNDS.DAT", round_("John Smith", "Lakeside", "14.6.95", ["5"] * 18))

        def plant_folder():
            os.remove(os.path.join(self.dir, "COURSE.DAT"))
            os.mkdir(os.path.join(self.dir, "COURSE.DAT"))

        def plant_pipe():
            os.remove(os.path.join(self.dir, "GOLFER.DAT"))
            os.mkfifo(os.path.join(self.dir, "GOLFER.DAT"))

        def plant_link():
            os.rename(os.path.join(self.dir, "GOLFER.DAT"), os.path.join(self.dir, "golfers-real"))
            os.symlink("golfers-real", os.path.join(self.dir, "GOLFER.DAT"))

        def plant_read_only():
            os.chmod(os.path.join(self.dir, "ROUNDS.DAT"), 0o444)

        def plant_new_dat():
            write(self.dir, "NEW.DAT", round_("John Smith", "Lakeside", "95/06/14", ["5"] * 18))

        def plant_nbk():
            os.link(os.path.join(self.dir, "GOLFER.DAT"), os.path.join(self.dir, "GOLFER.NBK"))

        def plant_cut_between_renames():
            os.rename(os.path.join(self.dir, "ROUNDS.DAT"), os.path.join(self.dir, "ROUNDS.BAK"))
            write(self.dir, "NEW.DAT", b"")

        # plant, exit status, texts the report holds
        cases = [
            (plant_partial, 1, ["ROUNDS.DAT ends in a partial record: 100 of its 133 bytes",
                                "missing bytes are zero: the round \"95/07/01 -  5",
                                "the next append completes it with zero bytes", "4 rounds"]),
            (plant_zero, 1, ["GOLFER.DAT holds 1 record of zero bytes only"]),
            (plant_unregistered, 1, ["2 rounds of 1 golfer not in GOLFER.DAT: \"Zed Ghost\" (2)",
                                     "add the golfer (Golfer, Add)",
                                     "1 round of 1 course not in COURSE.DAT: \"Nowhere Links\" (1)"]),
            (plant_twice, 1, ["GOLFER.DAT names 1 golfer more than once: \"Ann Lee\" (2 times)"]),
            (plant_control_byte, 1, ["COURSE.DAT holds 1 name with control bytes (1 to 31)"]),
            (plant_odd_date, 1, ["1 round dated otherwise than the form Tallivar proposes", "\"14.6.95\""]),
            (plant_folder, 1, ["COURSE.DAT is a folder, not a file", "3 rounds of 1 course not in COURSE.DAT"]),
            (plant_pipe, 1, ["GOLFER.DAT is a pipe, device or socket, not a file"]),
            (plant_link, 1, ["GOLFER.DAT is a symbolic link", "2 golfers"]),
            (plant_new_dat, 1, ["NEW.DAT is left from a deletion that was cut short", "the next deletion replaces it"]),
            (plant_nbk, 1, ["GOLFER.NBK holds GOLFER.DAT as it was before a deletion",
                            "the next deletion from GOLFER.DAT removes it"]),
            (plant_cut_between_renames, 1, ["ROUNDS.DAT is missing while ROUNDS.BAK and NEW.DAT are there",
                                            "rename NEW.DAT to ROUNDS.DAT"]),
        ]
        if os.geteuid() != 0:  # root may write a read-only file
            cases.append((plant_read_only, 1, ["ROUNDS.DAT may not be written", "refuses to add rounds"]))
        for plant, status, texts in cases:
            with self.subTest(plant=plant.__name__):
                for name in os.listdir(self.dir):
                    path = os.path.join(self.dir, name)
                    os.chmod(path, 0o644, follow_symlinks=False) if not os.path.islink(path) else None
                    os.rmdir(path) if os.path.isdir(path) and not os.path.islink(path) else os.remove(path)
                clean_folder(self.dir)
                plant()
                code, out, _ = self.check()
                self.assertEqual(code, status, out)
                for text in texts:
                    self.assertIn(text, out)
                self.assertNotIn("Whole and clean", out)

    def test_unreadable(self):
        code, _, err = run("--check", os.path.join(self.dir, "missing"), cwd="/")
        self.assertEqual(code, 2)
        self.assertIn("no such folder", err)
        if os.geteuid() != 0:
            os.chmod(os.path.join(self.dir, "ROUNDS.DAT"), 0)
            code, out, _ = self.check()
            self.assertEqual(code, 2, out)
            self.assertIn("ROUNDS.DAT cannot be read", out)


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


# The program shows a control byte as its code page 437 picture, on screen
# and in the export; Python's cp437 codec keeps them as controls.
GLYPHS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def text(raw):
    shown = raw.split(b"\0", 1)[0].decode("cp437")
    return "".join(GLYPHS[ord(c) - 1] if 0 < ord(c) < 32 else "⌂" if c == "\x7f" else c for c in shown)


def iso(date):
    try:
        yy, mm, dd = (int(p) for p in date.split("/")) if len(date) == 8 and date[2] == date[5] == "/" else (None,) * 3
    except ValueError:
        return ""
    if yy is None:
        return ""
    import datetime
    try:
        return datetime.date(1900 + yy if yy >= 69 else 2000 + yy, mm, dd).isoformat()
    except ValueError:
        return ""


def hole_value(cell):
    t = text(cell).lstrip(" \t\n\v\f\r")
    sign, i = 1, 0
    if t[:1] in "+-" and t:
        sign, i = (-1 if t[0] == "-" else 1), 1
    digits = ""
    while i < len(t) and t[i].isdigit() and t[i] in "0123456789":
        digits += t[i]
        i += 1
    return sign * int(digits) if digits else 0


class Export(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = os.path.join(self.tmp.name, "data")
        os.mkdir(self.dir)

    def tearDown(self):
        self.tmp.cleanup()

    def test_random_log_reads_back_field_by_field(self):
        rng = random.Random(33)
        # Names with what CSV must quote and what code page 437 must convert.
        golfers = ["Ann Lee", "Jo \"Ace\" Ray", "Smith, John", "Zoë Müller", "Line\r\nBreak"]
        courses = ["Lakeside", "Bay, North", "Château Vert", "\"Quoted\""]
        write(self.dir, "GOLFER.DAT", b"".join(golfer(g) for g in golfers))
        write(self.dir, "COURSE.DAT", b"".join(
            course(c, str(rng.randint(60, 75)), str(rng.randint(55, 155)), str(rng.randint(5000, 7200)),
                   [str(rng.choice((3, 4, 5))) for _ in range(18)]) for c in courses))
        dates = ["95/06/14", "00/02/29", "68/12/31", "69/01/01", "99/13/01", "14.6.95", "", "1/2/3"]
        cells = ["", "0", "1", "4", "9", "x", " 7"]
        rounds = b"".join(round_(rng.choice(golfers + ["Not Registered"]), rng.choice(courses), rng.choice(dates),
                                 [rng.choice(cells) for _ in range(18)]) for _ in range(500))
        write(self.dir, "ROUNDS.DAT", rounds)
        code, out, err = run("--export-csv", "out", self.dir, cwd=self.tmp.name)
        self.assertEqual(code, 0, err)
        out_dir = os.path.join(self.tmp.name, "out")

        rows = read_csv(os.path.join(out_dir, "rounds.csv"))
        self.assertEqual(rows[0][:5], ["date", "iso_date", "golfer", "course", "hole1"])
        self.assertEqual(rows[0][-1], "total")
        self.assertEqual(len(rows) - 1, len(rounds) // ROUND)
        for i, row in enumerate(rows[1:]):
            r = rounds[i * ROUND:(i + 1) * ROUND]
            scores = [r[75 + 3 * h:78 + 3 * h] for h in range(18)]
            expected = [text(r[65:75]), iso(text(r[65:75])), text(r[0:35]), text(r[35:65])]
            expected += [text(s) for s in scores] + [str(sum(hole_value(s) for s in scores))]
            self.assertEqual(row, expected, f"round {i}")

        rows = read_csv(os.path.join(out_dir, "golfers.csv"))
        self.assertEqual(rows, [["name"]] + [[text(golfer(g))] for g in golfers])
        rows = read_csv(os.path.join(out_dir, "courses.csv"))
        self.assertEqual(len(rows[0]), 22)
        with open(os.path.join(self.dir, "COURSE.DAT"), "rb") as f:
            data = f.read()
        for i, row in enumerate(rows[1:]):
            c = data[i * COURSE:(i + 1) * COURSE]
            expected = [text(c[0:40]), text(c[40:43]), text(c[43:47]), text(c[47:52])]
            expected += [text(c[52 + 2 * h:54 + 2 * h]) for h in range(18)]
            self.assertEqual(row, expected)
        # RFC 4180: every line ends with CR LF; the name that held a CR and
        # an LF holds their pictures.
        with open(os.path.join(out_dir, "golfers.csv"), "rb") as f:
            raw = f.read()
        self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"))
        self.assertIn("Line♪◙Break".encode(), raw)
        self.assertIn(b'"Jo ""Ace"" Ray"\r\n"Smith, John"\r\n', raw)
        stats = read_csv(os.path.join(out_dir, "statistics.csv"))
        self.assertEqual([r[0] for r in stats[1:]], [text(golfer(g)) for g in golfers])

    def test_statistics_are_the_dialogs(self):
        clean_folder(self.dir)
        code, _, err = run("--export-csv", os.path.join(self.tmp.name, "out"), cwd=self.dir)
        self.assertEqual(code, 0, err)
        rows = read_csv(os.path.join(self.tmp.name, "out", "statistics.csv"))
        table = {r[0]: dict(zip(rows[0], r)) for r in rows[1:]}
        self.assertEqual(table["Ann Lee"]["notice"], "Not enough rounds to compute")
        self.assertEqual(table["Ann Lee"]["average_score"], "")
        john = table["John Smith"]
        self.assertEqual((john["notice"], john["average_score"], john["last5_average_score"],
                          john["all_rounds_handicap"], john["last5_handicap"], john["course_average_score"],
                          john["qra_handicap"], john["par_percentage"], john["strokes_per_hole"],
                          john["rounds_played"], john["eighteen_hole_rounds"]),
                         ("", "84.0", "84.0", "12.0", "12.0", "0.0", "20", "33.3", "4.7", "3", "3"))

    def test_existing_files(self):
        clean_folder(self.dir)
        out = os.path.join(self.tmp.name, "out")
        os.mkdir(out)
        write(out, "rounds.csv", b"mine")
        before = sorted(os.listdir(self.dir))
        code, _, err = run("--export-csv", out, self.dir, cwd="/")
        self.assertEqual(code, 1)
        self.assertIn("already holds rounds.csv", err)
        self.assertIn("--force", err)
        self.assertEqual(open(os.path.join(out, "rounds.csv"), "rb").read(), b"mine")
        self.assertEqual(os.listdir(out), ["rounds.csv"])
        code, _, err = run("--export-csv", out, self.dir, "--force", cwd="/")
        self.assertEqual(code, 0, err)
        self.assertEqual(len(read_csv(os.path.join(out, "rounds.csv"))), 4)
        self.assertEqual(sorted(os.listdir(self.dir)), before)

    def test_output_not_a_folder(self):
        write(self.tmp.name, "afile", b"")
        code, _, err = run("--export-csv", "afile", self.dir, cwd=self.tmp.name)
        self.assertEqual(code, 2)
        self.assertIn("is not a folder", err)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
