#!/usr/bin/env python3
"""Whether a program's outcome depends on where its free points are declared.

Takes the generated figures (as sweep_figures.py draws them, plain or --more) or the rows of
sweep_word_kinds.py, and writes each program again with every bare `point X` line (with its
`sketch=`) moved to the top, and once more with each moved to just before the first line that
names its point. Each order is run at seeds 1 to N and, with `nooptimize`, at seeds 1 to the
nooptimize count; a program whose orders do not agree (one order builds at every seed while
another is refused at some, or the lines said differ) is printed with its orders' counts.

  scripts/sweep_point_order.py [LUMBRA] [-n PROGRAMS] [--first F] [--more] [--seeds 20]
                               [--nooptimize-seeds 10] [-j 3] [--word-kinds [--sample K]] [--out DIR]
"""

import argparse
import collections
import concurrent.futures
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "examples"))
import random_figures  # noqa: E402

BARE_POINT = re.compile(r"^\s*point\s+([A-Za-z_][A-Za-z0-9_']*)(\s+sketch=\S+)?\s*$")
NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_']*")


def bare_points(lines):
    return [(k, m.group(1)) for k, m in ((k, BARE_POINT.match(line)) for k, line in enumerate(lines)) if m]


def names_in(line, point):
    # A segment's or a side's name joins its two points (`IW5`, `P8T5`): a point named inside such
    # a run of capitals and digits counts as named there too.
    for token in NAME.findall(line.split("#")[0]):
        if token == point:
            return True
        if token[:1].isupper() and point in re.findall(r"[A-Z][a-z0-9_']*", token):
            return True
    return False


def orders(text):
    """The program's other orders: ("top", text) and ("first use", text), each only when it differs."""
    lines = text.splitlines()
    points = bare_points(lines)
    if not points:
        return []
    moved = {k for k, _ in points}
    rest = [line for k, line in enumerate(lines) if k not in moved]
    top = [lines[k] for k, _ in points] + rest
    # Each point just before the first other line that names it (or where it stood, if none does).
    use = list(rest)
    for k, name in reversed(points):
        at = next((i for i, line in enumerate(use) if names_in(line, name)), None)
        if at is None:
            at = len(use)
        use.insert(at, lines[k])
    out = []
    for label, version in (("top", top), ("first use", use)):
        joined = "\n".join(version) + "\n"
        if version != lines and all(joined != t for _, t in out):
            out.append((label, joined))
    return out


def outcome(lumbra, text, seed, options, judged):
    result = random_figures.run(lumbra, text, seed, options)
    if "failed" in result:
        return ("crashed", ())
    lines = text.splitlines()
    said = tuple(sorted({lines[int(e["line"]) - 1].strip() for e in result.get("errors", [])
                         if str(e.get("line", "")).isdigit() and 0 < int(e["line"]) <= len(lines)}))
    if not judged:
        return ("said" if said else "built", said)
    return (random_figures.classify(random_figures.Program(text), result).kind, said)


def word_kinds_programs(sample):
    done = subprocess.run([sys.executable, os.path.join(HERE, "sweep_word_kinds.py"), "--programs", "--sample",
                           str(sample)], capture_output=True, check=True)
    parts = done.stdout.decode("utf-8").split("\0")
    return [(parts[i], parts[i + 1]) for i in range(0, len(parts) - 1, 2)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lumbra", nargs="?", default=os.path.join(HERE, "..", "build-rel", "lumbra"))
    parser.add_argument("-n", "--programs", type=int, default=200)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--more", action="store_true")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--nooptimize-seeds", type=int, default=10)
    parser.add_argument("-j", "--jobs", type=int, default=3)
    parser.add_argument("--word-kinds", action="store_true", help="take the rows of sweep_word_kinds.py instead")
    parser.add_argument("--sample", type=int, default=1, help="with --word-kinds: every K-th row")
    parser.add_argument("--out", help="write each program whose orders disagree, with its orders, here")
    args = parser.parse_args()
    if args.word_kinds:
        programs = word_kinds_programs(args.sample)
    else:
        programs = [(f"figure{g}", random_figures.generate(g, more=args.more)[0])
                    for g in range(args.first, args.first + args.programs)]
    runs = [((), s) for s in range(1, args.seeds + 1)] + [(("nooptimize", ), s)
                                                            for s in range(1, args.nooptimize_seeds + 1)]
    tasks = []
    for label, text in programs:
        versions = orders(text)
        if versions:
            for order, version in [("as written", text)] + versions:
                tasks.extend((label, order, version, options, seed) for options, seed in runs)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda t: outcome(args.lumbra, t[2], t[4], t[3], not args.word_kinds), tasks))
    table = collections.OrderedDict()
    for (label, order, version, options, seed), (kind, said) in zip(tasks, results):
        entry = table.setdefault(label, collections.OrderedDict()).setdefault(order, [version, collections.Counter(),
                                                                                      set()])
        entry[1][kind] += 1
        entry[2].update(said)
    differ = 0
    for label, by_order in table.items():
        counts = {order: (tuple(sorted(e[1].items())), frozenset(e[2])) for order, e in by_order.items()}
        if len(set(counts.values())) == 1:
            continue
        differ += 1
        print(label)
        for order, (count, said) in counts.items():
            print(f"  {order:11} " + ", ".join(f"{k} {v}" for k, v in count) +
                  (f"; said: {' | '.join(sorted(said))}" if said else ""))
        if args.out:
            os.makedirs(args.out, exist_ok=True)
            with open(os.path.join(args.out, f"{label.replace(' ', '_')}.txt"), "w", encoding="utf-8") as f:
                for order, e in by_order.items():
                    f.write(f"# {order}\n{e[0]}")
    print(f"programs: {len(programs)}, with free points to move: {len(table)}, whose orders disagree: {differ}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
