#!/usr/bin/env python3
"""A long sweep of random figures with known answers.

Usage: sweep_figures.py [LUMBRA] [-n PROGRAMS] [--seeds N] [--nooptimize-seeds N] [-j JOBS]
                        [--first SEED] [--out FOLDER] [--reduce] [--scale S] [--more] [--steps N]
       sweep_figures.py [LUMBRA] --show SEED [--scale S] [--more] [--steps N]
       sweep_figures.py [LUMBRA] --program FILE [--seeds N] [--nooptimize-seeds N]
       sweep_figures.py [LUMBRA] --closed-forms [-n PROGRAMS] [--seeds N] [--nooptimize-seeds N] [-j JOBS]
                        [--more] [--degrees] [--scale S] [--timeouts T,...]

Draws PROGRAMS programs (generator seeds FIRST, FIRST+1, ...), runs each at seeds 1 to N and, with
`nooptimize`, at seeds 1 to the nooptimize count, judges every run (tests/examples/random_figures.py)
and prints the runs, right, refused by word and by size of figure (and by both in each mode),
silent by word, crashes, the seed independence (for every program that some seed builds, the share of its seeds that build it),
each program some run refused with its size, seeds and the lines said, and the time. Each
program with a silent or crashed run is written to FOLDER with what is wrong and, with --reduce,
beside it reduced to the lines that keep its first fault. Exits 1 when any run is silent or crashed.

--scale draws every figure at the size S (1/1000, 1, 1000) instead of its seed's own, the draws
otherwise the same: a figure and its copies at other sizes. --more draws the further words too
(lines of location, conics, function graphs, projections, reflections, cyclic polygons) from a
stream of their own, so that a seed's program without them is the same (and the sides of its
conics from another, so that a program without a conic is the same as before them). --steps draws
every figure in that many steps (a larger figure: more objects that later lines take from earlier ones). --show prints the program
of one generator seed; --program judges the runs of a program of one's own (a finding, a reduced
program) at the seeds, one line a run. --timeouts runs each mode once for each budget given
(timeout=T) instead: a run the budget cuts still writes each closed form as its number, or
"error", or says on its line why not.
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "examples"))
import random_figures  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lumbra", nargs="?", default=os.path.join(HERE, "..", "build-rel", "lumbra"))
    parser.add_argument("-n", "--programs", type=int, default=1000)
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--nooptimize-seeds", type=int, default=None, help="default: as --seeds")
    parser.add_argument("-j", "--jobs", type=int, default=4)
    parser.add_argument("--first", type=int, default=1, help="the generator seed of the first program")
    # The default folder is inside the repository's ignored build folders, so that a sweep run
    # in a clone leaves nothing to commit.
    parser.add_argument("--out", default=os.path.join(HERE, "..", "build-sweep", "figures"),
                        help="folder for the programs of silent or crashed runs (default: build-sweep/figures)")
    parser.add_argument("--reduce", action="store_true", help="reduce each silent program before writing it")
    parser.add_argument("--show", type=int, help="print the program of this generator seed")
    parser.add_argument("--program", help="judge the runs of the program in this file")
    parser.add_argument("--scale", help="draw every figure at this size (a fraction: 1/1000, 1, 1000)")
    parser.add_argument("--more", action="store_true", help="draw the further words too")
    parser.add_argument("--steps", type=int,
                        help="draw every figure in this many steps instead of its seed's own 4 to 10")
    parser.add_argument("--closed-forms", action="store_true",
                        help="judge the closed forms of measures appended to each program")
    parser.add_argument("--degrees", action="store_true", help="with --closed-forms: write each program in degrees")
    parser.add_argument("--notations", action="store_true",
                        help="with --closed-forms: read every notation of the forms judged right back with its reader")
    parser.add_argument("--timeouts", help="run each mode at each of these budgets in seconds (0,1)")
    args = parser.parse_args()
    nooptimize = args.seeds if args.nooptimize_seeds is None else args.nooptimize_seeds
    modes = [((), range(1, args.seeds + 1)), (("nooptimize", ), range(1, nooptimize + 1))]
    if args.timeouts:
        modes = [((*options, f"timeout={t}"), seeds) for options, seeds in modes
                 for t in args.timeouts.split(",")]
    if args.show is not None:
        print(random_figures.generate(args.show, args.steps, scale=args.scale, more=args.more)[0], end="")
        return 0
    if args.program:
        with open(args.program, encoding="utf-8") as f:
            text = f.read()
        program, faults = random_figures.Program(text), 0
        for options, seeds in modes:
            for seed in seeds:
                verdict = random_figures.classify(program, random_figures.run(args.lumbra, text, seed, options))
                faults += verdict.kind in ("silent", "crashed")
                print(f"seed {seed} {random_figures.mode_name(options)}: {verdict}")
        return 1 if faults else 0
    start = time.time()
    if args.closed_forms:
        runs = [(options, seed) for options, seeds in modes for seed in seeds]
        outputs = {} if args.notations else None
        found = random_figures.sweep_closed_forms(args.lumbra, range(args.first, args.first + args.programs), runs,
                                                  args.jobs, args.scale, args.more, args.degrees, outputs)
        columns = ("right", "said", "fixed", "silent", "free", "unjudged")
        table = {}
        for f in found:
            table.setdefault(f[3], dict.fromkeys(columns, 0))[f[4]] += 1
        judged = sum(v for row in table.values() for k, v in row.items() if k != "unjudged")
        print(f"closed forms: {len(found)} measures in {args.programs * len(runs)} runs, {judged} judged")
        print(f"  {'kind':12}" + "".join(f"{c:>9}" for c in columns))
        for kind in sorted(table):
            print(f"  {kind:12}" + "".join(f"{table[kind][c]:>9}" for c in columns))
        print(f"  {'all':12}" + "".join(f"{sum(row[c] for row in table.values()):>9}" for c in columns))
        wrong = [f for f in found if f[4] in ("silent", "said")]
        for g, options, seed, kind, verdict, expression, why in wrong:
            print(f"  {verdict}: figure{g} seed {seed} {random_figures.mode_name(options)}: {expression} {why}")
        misread = 0
        if outputs is not None:
            os.makedirs(args.out, exist_ok=True)
            table = random_figures.judge_notations(found, outputs, args.out, args.lumbra, args.jobs)
            print(f"  {'notation':14}{'read':>7}{'agree':>7}")
            for notation in sorted(table):
                read, agree, faults = table[notation]
                misread += read - agree
                print(f"  {notation:14}{read:>7}{agree:>7}")
                for fault in faults[:5]:
                    print(f"    figure{fault[0]} seed {fault[2]} {random_figures.mode_name(fault[1])}: "
                          f"{fault[3]} {fault[4]}")
        print(f"time: {time.time() - start:.0f} s wall")
        return 1 if misread or any(f[4] == "silent" for f in found) else 0
    sweep = random_figures.Sweep(args.lumbra, range(args.first, args.first + args.programs), modes, args.jobs,
                                 args.scale, args.more, args.steps)
    sweep.run()
    print(sweep.report())
    print(f"time: {time.time() - start:.0f} s wall, {sweep.cpu:.0f} s CPU of the runs, {args.jobs} jobs")
    faults = sweep.faults()
    if faults:
        os.makedirs(args.out, exist_ok=True)
        for label, text, notes in faults:
            # The notes follow the program as comments, so that its lines keep their numbers.
            with open(os.path.join(args.out, f"{label}.lmb"), "w", encoding="utf-8") as f:
                f.write(text + "".join(f"# {line}\n" for line in notes.splitlines()))
            if args.reduce:
                with open(os.path.join(args.out, f"{label}.reduced.lmb"), "w", encoding="utf-8") as f:
                    f.write(sweep.reduce(text))
        print(f"{len(faults)} programs with silent or crashed runs written to {args.out}/")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
