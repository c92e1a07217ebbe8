"""Runs every example program of the user documentation and checks it says what the program does.

Usage: check_docs.py LUMBRA SOURCE_DIR WORK_DIR examples|messages

An example program is a fenced block whose info string is "lumbra". The list right after it
(blank lines may stand anywhere in it) may state what it reports, one per line:

    - line N `type`: `message`          a diagnostic in the "errors" member
    - fatal on line N: `message`        the run ends with exit status 1 and this message

An example without such lines must run without a diagnostic. After a fatal error standard output
holds nothing, or, when an "end" line came before, the document of the first block only. The lines after those may state
results the program shows, one per line:

    - `EXPR` gives `TEXT`               the "string" closed form of the measure EXPR
    - `EXPR` in `FORMAT` gives `TEXT`   its text in another equation format
    - `EXPR` is `NUMBER`                its number ("valueRealAsTex"), or `(X, Y)` for a vector
    - `P` is at `(X, Y)`                the solved point P of the "xml" document
    - standard error says `TEXT`        a line of standard error
    - the `MEMBER` member holds `TEXT`  the output member MEMBER ("svg", "xml", …) contains TEXT
    - the `MEMBER` member does not hold `TEXT`
    - run with `OPTIONS`                options added to the run (blank-separated)

In a TEXT, "…" stands for any run of characters; a NUMBER agrees to the digits shown.

A block that says it runs with `seed=N` shows what that seed gives, and runs at that seed only.
Every other block shows what the program gives at every seed, and runs at the seeds of the
check (1 to 5; a fifth argument such as "1-20" names others).

Every item of the list right after a block must be one of the forms above, and a line that
looks like one (a list item stating an outcome or a result) must stand in such a list: an item
none of the forms reads, or a shown line anywhere else, is a failure, so that no shown line goes
unchecked.

A block whose paragraph above ends "as `NAME`:" is the file NAME of the shell examples of its
document. A shell block ("sh") followed, after prose of its section only, by a "json" or "text" block shows
that output: it runs with bash in a directory holding those files, with this lumbra first on
the PATH, and what it writes must be the block shown: a JSON value of the same shape, strings
matched as a TEXT, or the lines of a text block, each matched as a TEXT.

"examples": every example of docs/language.md and README.md is run with "xml svg"; the result
must be one JSON object whose "xml" and "svg" members are well-formed XML, holding exactly the
stated diagnostics in order, line numbers and messages included.

"messages" also checks the index of command words: every word of the command table, in
alphabetical order, each linking to a heading of the page.

"messages": the diagnostics table of docs/language.md (section "Diagnostics") gives, per row,
a type, an example program (one code span per line, lines joined by <br>) and the message the
program gives; each row is run and its first diagnostic must have that type and message. Every
type the program writes must have a row.

Prints one line per failure and exits 1 when there is any.
"""

import concurrent.futures
import glob
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

OPTIONS = ["xml", "svg", "timeout=30"]
SEEDS = [1, 2, 3, 4, 5]
DOCUMENTS = ["docs/language.md", "README.md"]
EXPECT_DIAGNOSTIC = re.compile(r"^- line (\d+) `([a-z_]+)`: `(.*)`$")
EXPECT_FATAL = re.compile(r"^- fatal on line (\d+): `(.*)`$")
SHOWS_FORM = re.compile(r"^- `(.+?)`(?: in `([a-z]+)`)? gives `(.*)`$")
SHOWS_NUMBER = re.compile(r"^- `(.+?)` is `(.*)`$")
SHOWS_POINT = re.compile(r"^- `(\S+)` is at `(.*)`$")
SHOWS_STDERR = re.compile(r"^- standard error says `(.*)`$")
SHOWS_OPTIONS = re.compile(r"^- run with `(.*)`$")
SHOWS_MEMBER = re.compile(r"^- the `([a-z]+)` member (holds|does not hold) `(.*)`$")
SAVED_AS = re.compile(r"as `([A-Za-z0-9_.-]+)`:$")
NUMBER = re.compile(r"-?\d+(?:\.\d+)?(?:e-?\d+)?")
# What a shown line looks like, read or not: a list item that states an outcome or a result.
LOOKS_SHOWN = re.compile(r"^\s*[-*+] +(line \d|fatal |run with |standard error |the `[a-z]+` member |`[^`]+`.* (gives|is|is at) `)")
LIST_ITEM = re.compile(r"^\s*[-*+] ")
TABLE_ROW = re.compile(r"^\| `([a-z_]+)` \| (.*) \| `(.*)` \|$")


class Example:

    def __init__(self, document, line, program):
        self.document = document
        self.line = line
        self.program = program
        self.diagnostics = []
        self.fatal = None
        self.forms = []  # (expression, format, text)
        self.numbers = []  # (expression, text)
        self.points = []  # (name, text)
        self.stderr = []
        self.options = []
        self.members = []  # (member, holds, text)
        self.saved_as = None

    def formats(self):
        wanted = {"string", "tex"} | {f for _, f, _ in self.forms}
        return ",".join(sorted(wanted))

    def shows_results(self):
        return bool(self.forms or self.numbers)

    def where(self):
        return "%s:%d" % (self.document, self.line)

    def seeds(self, seeds):
        """The seeds it runs at: the one it names, or those of the check."""
        named = [int(o.split("=", 1)[1]) for o in self.options if o.startswith("seed=")]
        return named or seeds

    def options_without_seed(self):
        return [o for o in self.options if not o.startswith("seed=")]


def read_shown(example, line):
    """Adds one shown line to what its example states; False when it is no shown line it can read."""
    diagnostic, fatal = EXPECT_DIAGNOSTIC.match(line), EXPECT_FATAL.match(line)
    point, form = SHOWS_POINT.match(line), SHOWS_FORM.match(line)
    number, stderr = SHOWS_NUMBER.match(line), SHOWS_STDERR.match(line)
    options, member = SHOWS_OPTIONS.match(line), SHOWS_MEMBER.match(line)
    if diagnostic:
        example.diagnostics.append((int(diagnostic.group(1)), diagnostic.group(2), diagnostic.group(3)))
    elif fatal:
        example.fatal = (int(fatal.group(1)), fatal.group(2))
    elif options:
        example.options += options.group(1).split()
    elif member:
        example.members.append((member.group(1), member.group(2) == "holds", member.group(3)))
    elif point:
        example.points.append((point.group(1), point.group(2)))
    elif form:
        example.forms.append((form.group(1), form.group(2) or "string", form.group(3)))
    elif number:
        example.numbers.append((number.group(1), number.group(2)))
    elif stderr:
        example.stderr.append(stderr.group(1))
    else:
        return False
    return True


def read_examples(path, document):
    """The example blocks of one Markdown file, with the outcome each states. The list right
    after a block, blank lines anywhere in it, is what the block shows: each of its items must
    read as a shown line. A line elsewhere that looks like one belongs to no block: a problem."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    examples, problems = [], []
    attached = set()
    k = 0
    while k < len(lines):
        if lines[k].strip() != "```lumbra":
            k += 1
            continue
        start = k + 1
        end = start
        while end < len(lines) and lines[end].strip() != "```":
            end += 1
        example = Example(document, start, "\n".join(lines[start:end]) + "\n")
        above = start - 2
        while above >= 0 and not lines[above].strip():
            above -= 1
        saved = SAVED_AS.search(lines[above].strip()) if above >= 0 else None
        example.saved_as = saved.group(1) if saved else None
        k = end + 1
        while k < len(lines) and (not lines[k].strip() or LIST_ITEM.match(lines[k])):
            if lines[k].strip():
                attached.add(k)
                if not read_shown(example, lines[k]):
                    problems.append("%s:%d: unreadable shown line: %s" % (document, k + 1, lines[k]))
            k += 1
        examples.append(example)
    fenced = False
    for k, line in enumerate(lines):
        if line.strip().startswith("```"):
            fenced = not fenced
        elif not fenced and k not in attached and LOOKS_SHOWN.match(line):
            problems.append("%s:%d: a shown line that follows no example block: %s" % (document, k + 1, line))
    return examples, problems


def run_program(lumbra, program, work, extra=()):
    """Runs one program in a directory of its own; the result of a program with self-test blocks
    is in its last test file. Also gives what standard output itself holds."""
    os.makedirs(work, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=work) as here:
        r = subprocess.run([lumbra] + OPTIONS + list(extra), input=program, capture_output=True, text=True, cwd=here, timeout=600)
        out = r.stdout
        files = sorted(glob.glob(os.path.join(here, "**", "*.xml"), recursive=True),
                       key=lambda p: int(re.search(r"(\d+)\.xml$", p).group(1)))
        blocks = []
        if files:
            with open(files[-1], encoding="utf-8") as f:
                out = f.read()
            for name in files[:-1]:
                with open(name, encoding="utf-8") as f:
                    blocks.append(f.read())
        return r.returncode, out, r.stderr, blocks, r.stdout


def check_example(lumbra, work, example, seed):
    failures = []

    def fail(message):
        failures.append("%s (seed %d): %s" % (example.where(), seed, message))

    extra = example.options_without_seed() + ["seed=%d" % seed]
    if example.shows_results():
        extra += ["equationformats=" + example.formats(), "timeout=600"]
    code, out, err, blocks, stdout = run_program(lumbra, example.program, work, extra)
    for text in example.stderr:
        if text not in err.split("\n"):
            fail("standard error has no line %r: %r" % (text, err[-300:]))
    if example.fatal is not None:
        line, message = example.fatal
        if example.forms or example.numbers or example.points or example.members:
            fail("it shows results of a run that ends fatally")
        want = "Error:\n(Line %d) " % line
        if code != 1 or not err.startswith(want) or not err.rstrip("\n").endswith(": " + message):
            fail("expected the fatal error %r on line %d, got status %d, stderr %r" % (message, line, code, err[-300:]))
        # Standard output keeps what an "end" line before the fatal one wrote there, and only that.
        ended = "end" in (text.strip() for text in example.program.split("\n")[:line - 1])
        if not ended and stdout:
            fail("a fatal error wrote to standard output: %r" % stdout[:300])
        if ended:
            try:
                ET.fromstring(stdout.encode("utf-8"))
            except ET.ParseError as e:
                fail("standard output does not hold the first block's document: %s" % e)
        return failures
    if code != 0:
        fail("exit status %d: %s" % (code, err.strip()[-300:]))
        return failures
    try:
        answer = json.loads(out)
    except ValueError as e:
        fail("the result is not JSON: %s" % e)
        return failures
    for block in blocks:
        try:
            ET.fromstring(block.encode("utf-8"))
        except ET.ParseError as e:
            fail("a self-test file is not XML: %s" % e)
    for member in ("xml", "svg"):
        try:
            ET.fromstring(answer[member].encode("utf-8"))
        except (KeyError, ET.ParseError) as e:
            fail("member %s: %s" % (member, e))
    got = [(e.get("line"), e.get("type"), e.get("message")) for e in answer.get("errors", [])]
    if got != example.diagnostics:
        fail("diagnostics differ from the text:\n    said %s\n    got  %s" % (example.diagnostics, got))
    failures += ["%s (seed %d): %s" % (example.where(), seed, f) for f in check_results(example, answer)]
    return failures


def matches(shown, text):
    """The shown text, where "…" stands for any run of characters, is the whole text."""
    pattern = ".*".join(re.escape(part) for part in shown.split("…"))
    return re.fullmatch(pattern, text, re.S) is not None


def agrees(shown, value):
    """A number as the text shows it agrees with the value to the digits shown."""
    mantissa, _, exponent = shown.partition("e")
    places = len(mantissa.partition(".")[2])
    return abs(float(shown) - value) <= 0.5 * 10.0 ** (int(exponent or 0) - places) * (1 + 1e-9)


def numbers_of(text):
    return [float(x) for x in NUMBER.findall(text)]


def check_results(example, answer):
    failures = []
    fail = failures.append

    measures = {}
    for entry in answer.get("equations", []):
        measures.setdefault(entry["expression"], entry)
    for expression, form, shown in example.forms:
        entry = measures.get(expression)
        if entry is None:
            fail("no measure %r" % expression)
        elif not matches(shown, entry.get(form, "")):
            fail("%s of %s: the text shows %r, the program gives %r" % (form, expression, shown, entry.get(form, "")[:300]))
    for expression, shown in example.numbers:
        entry = measures.get(expression)
        if entry is None:
            fail("no measure %r" % expression)
            continue
        want, got = NUMBER.findall(shown), numbers_of(entry.get("valueRealAsTex", ""))
        if len(want) != len(got) or not all(agrees(w, g) for w, g in zip(want, got)):
            fail("the number of %s: the text shows %s, the program gives %r" % (expression, shown, entry.get("valueRealAsTex")))
    for member, holds, shown in example.members:
        pattern = ".*".join(re.escape(part) for part in shown.split("…"))
        if member not in answer:
            fail("the result has no %s member" % member)
        elif bool(re.search(pattern, answer[member], re.S)) != holds:
            fail("the %s member %s %r" % (member, "does not hold" if holds else "holds", shown))
    if example.points:
        figure = {p.get("id"): (float(p.get("x")), float(p.get("y")))
                  for p in ET.fromstring(answer["xml"].encode("utf-8")).iter("point")}
        for name, shown in example.points:
            want = NUMBER.findall(shown)
            if name not in figure:
                fail("no point %s in the xml" % name)
            elif len(want) != 2 or not all(agrees(w, g) for w, g in zip(want, figure[name])):
                fail("point %s: the text shows %s, the program places it at %r" % (name, shown, figure[name]))
    return failures


class ShellExample:

    def __init__(self, document, line, command, kind, shown):
        self.document = document
        self.line = line
        self.command = command
        self.kind = kind  # "json" or "text"
        self.shown = shown

    def where(self):
        return "%s:%d" % (self.document, self.line)


def read_shell_examples(path, document):
    """The shell blocks of one Markdown file that show what they write: each is followed, after
    prose of the same section only, by a json or text block."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    fences = [(k, line.strip()[3:]) for k, line in enumerate(lines) if line.strip().startswith("```")]
    # Pairs of opening and closing fences, in order.
    blocks = [(fences[i][0], fences[i + 1][0], fences[i][1]) for i in range(0, len(fences) - 1, 2)]
    shells = []
    for (start, end, kind), (after, after_end, after_kind) in zip(blocks, blocks[1:]):
        heading = any(line.startswith("#") for line in lines[end + 1:after])
        if kind == "sh" and after_kind in ("json", "text") and not heading:
            shells.append(ShellExample(document, start + 2, "\n".join(lines[start + 1:end]), after_kind,
                                       "\n".join(lines[after + 1:after_end])))
    return shells


def same_shape(shown, got, where="the result"):
    """The differences of a JSON value from the one shown, where a shown string is a TEXT."""
    if isinstance(shown, dict):
        if not isinstance(got, dict) or list(got) != list(shown):
            return ["%s has the members %s, the text shows %s" % (where, list(got) if isinstance(got, dict) else got,
                                                                    list(shown))]
        return [d for key in shown for d in same_shape(shown[key], got[key], "%s.%s" % (where, key))]
    if isinstance(shown, list):
        if not isinstance(got, list) or len(got) != len(shown):
            return ["%s is %r, the text shows %r" % (where, got, shown)]
        return [d for i, (a, b) in enumerate(zip(shown, got)) for d in same_shape(a, b, "%s[%d]" % (where, i))]
    if isinstance(shown, str):
        return [] if isinstance(got, str) and matches(shown, got) else ["%s is %r, the text shows %r" % (where, got, shown)]
    return [] if shown == got else ["%s is %r, the text shows %r" % (where, got, shown)]


def check_shell(lumbra, work, shell, files):
    """Runs a shell block where the document's files and this lumbra are, and compares what it
    writes with the block shown after it."""
    def fail(message):
        return ["%s: %s" % (shell.where(), message)]

    os.makedirs(work, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=work) as here:
        for name, text in files.items():
            with open(os.path.join(here, name), "w", encoding="utf-8") as f:
                f.write(text)
        bin_dir = os.path.join(here, ".bin")
        os.makedirs(bin_dir)
        os.symlink(lumbra, os.path.join(bin_dir, "lumbra"))
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""))
        r = subprocess.run(["bash", "-c", "set -eo pipefail\n" + shell.command], capture_output=True, text=True,
                           cwd=here, env=env, timeout=600)
    if r.returncode != 0:
        return fail("exit status %d: %s" % (r.returncode, r.stderr.strip()[-300:]))
    if shell.kind == "json":
        try:
            got = json.loads(r.stdout)
        except ValueError as e:
            return fail("what it writes is not JSON: %s" % e)
        return ["%s: %s" % (shell.where(), d) for d in same_shape(json.loads(shell.shown), got)]
    want, got = shell.shown.split("\n"), r.stdout.rstrip("\n").split("\n")
    if len(want) != len(got) or not all(matches(w, g) for w, g in zip(want, got)):
        return fail("it writes %r, the text shows %r" % (r.stdout[-500:], shell.shown))
    return []


def parse_seeds(text):
    """Seeds written as "1-20" or "1,2,5"."""
    seeds = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        seeds += list(range(int(low), int(high or low) + 1))
    return seeds


def read_table(path):
    """The rows of the diagnostics table: type, program and message."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    section = text.split("\n## Diagnostics\n", 1)[1].split("\n## ", 1)[0]
    rows = []
    for number, line in enumerate(section.split("\n")):
        row = TABLE_ROW.match(line)
        if row:
            cell, _, options = row.group(2).partition(" (run with ")
            program = "\n".join(re.findall(r"`([^`]*)`", cell)) + "\n"
            rows.append((row.group(1), program, row.group(3), re.findall(r"`([^`]*)`", options)))
    return rows


def diagnostic_types(source):
    """The type names the program writes in "errors", from the table of its diagnostics."""
    with open(os.path.join(source, "src", "base", "CFError.cpp"), encoding="utf-8") as f:
        text = f.read()
    table = text.split("kTypeNames[] = {", 1)[1].split("};", 1)[0]
    return re.findall(r'L"([a-z_]+)"', table)


def command_words(source):
    """The words of the command table."""
    with open(os.path.join(source, "src", "frontend", "CommandHandlerTable.cpp"), encoding="utf-8") as f:
        return sorted(set(re.findall(r'X\("([a-z_]+)"', f.read())))


def anchor(heading):
    return re.sub(r"[^a-z0-9 -]", "", heading.strip().lower()).replace(" ", "-")


def check_index(path, words):
    """The index lists every command word once, in order, each linking to a heading."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    anchors = {anchor(h) for h in re.findall(r"(?m)^#+ (.*)$", text)}
    section = text.split("\n## Index of command words\n", 1)[1].split("\n## ", 1)[0]
    links = re.findall(r"\[([a-z_]+)\]\(#([a-z0-9-]+)\)", section)
    failures = ["the index links %s to #%s, which is no heading" % (w, a) for w, a in links if a not in anchors]
    if [w for w, _ in links] != words:
        failures.append("the index lists %s, the command table has %s" % ([w for w, _ in links], words))
    return failures


def check_row(lumbra, work, row):
    kind, program, message, options = row
    # A row shows the message of one run: seed 1 unless it names another.
    seeded = options if any(o.startswith("seed=") for o in options) else options + ["seed=1"]
    code, out, err, _, _ = run_program(lumbra, program, work, seeded)
    if code != 0:
        return ["%s: exit status %d: %s" % (kind, code, err.strip()[-300:])]
    errors = json.loads(out)["errors"]
    if not errors or errors[0]["type"] != kind or errors[0]["message"] != message:
        return ["%s: the table says %r, the program gives %s" % (kind, message, json.dumps(errors)[:400])]
    return []


def main():
    lumbra, source, work, what = sys.argv[1:5]
    seeds = parse_seeds(sys.argv[5]) if len(sys.argv) > 5 else SEEDS
    lumbra = os.path.abspath(lumbra)
    failures = []
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        if what == "examples":
            count = 0
            for document in DOCUMENTS:
                examples, problems = read_examples(os.path.join(source, document), document)
                failures += problems
                count += len(examples)
                jobs += [pool.submit(check_example, lumbra, work, e, seed) for e in examples for seed in e.seeds(seeds)]
                files = {e.saved_as: e.program for e in examples if e.saved_as}
                shells = read_shell_examples(os.path.join(source, document), document)
                jobs += [pool.submit(check_shell, lumbra, work, shell, files) for shell in shells]
            if not count:
                failures.append("no example programs found")
        else:
            failures += check_index(os.path.join(source, DOCUMENTS[0]), command_words(source))
            rows = read_table(os.path.join(source, DOCUMENTS[0]))
            documented = {row[0] for row in rows}
            for kind in diagnostic_types(source):
                if kind not in documented:
                    failures.append("the diagnostics table has no row for %s" % kind)
            jobs += [pool.submit(check_row, lumbra, work, r) for r in rows]
        for job in jobs:
            failures += job.result()
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
