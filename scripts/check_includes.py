#!/usr/bin/env python3
"""Checks that every source and every header compiles on its own.

Usage: check_includes.py BUILD_DIR [--jobs N] [--headers-only | --sources-only] [--folders F...]

The unity build compiles sources in batches, where a source that forgets an include
still compiles when an earlier source of its batch includes the header. This check
parses each source of the compilation database alone, and each header under src/,
tests/, bench/ and fuzz/ (but a guardless list of rows) as the only include of an otherwise empty unit, with the
flags of a source of its own folder (-fsyntax-only: nothing is generated, but every
name must be declared). BUILD_DIR is a configured build tree that has
compile_commands.json; in a unity build the database names the batches, so the
sources are found through them.

Exits 1 and names each file that does not compile alone, with the compiler's first
lines about it.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["src", "tests", "bench", "fuzz"]
BATCH_INCLUDE = re.compile(r'^#include "([^"]+)"$')


def database(build):
    path = os.path.join(build, "compile_commands.json")
    with open(path, encoding="utf-8") as handle:
        return json.load(handle)


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def syntax_only(args, source):
    """The compile command of an entry, turned into a parse of `source` alone."""
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ", "-c"):
            skip = arg != "-c"
            continue
        if arg in ("-MD", "-MMD") or arg.endswith((".cpp", ".cc", ".c")):
            continue
        out.append(arg)
    # The compiler launcher (ccache and the environment it runs in) is not needed.
    while out and not re.search(r"(^|/)(c\+\+|g\+\+|clang\+\+)(-[0-9.]+)?$", out[0]):
        out.pop(0)
    return out + ["-fsyntax-only", "-x", "c++", source]


def sources_of(entries):
    """Each real source with the command of the entry (itself or its batch) that compiles it."""
    found = {}
    for entry in entries:
        file = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        args = arguments(entry)
        if os.path.basename(os.path.dirname(file)) == "unity":
            with open(file, encoding="utf-8") as handle:
                for line in handle:
                    match = BATCH_INCLUDE.match(line.strip())
                    if match:
                        real = os.path.normpath(os.path.join(os.path.dirname(file), match.group(1)))
                        found.setdefault(real, (args, entry["directory"]))
        elif file.startswith(ROOT + os.sep):
            found.setdefault(file, (args, entry["directory"]))
    return found


def headers():
    listed = subprocess.run(
        ["git", "ls-files"] + [f"{folder}/*.h" for folder in FOLDERS],
        cwd=ROOT,
        capture_output=True,
        text=True,
        check=True,
    ).stdout.split()
    found = []
    for path in listed:
        if path.startswith("tests/layering/fixture/"):
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8") as handle:
            text = handle.read()
        # A list of rows without a guard is included several times on purpose, each time
        # with its row macro defined by the includer: it is checked where it is included.
        if "#pragma once" not in text and not re.search(r"^#ifndef ", text, re.M):
            continue
        found.append(os.path.join(ROOT, path))
    return found


def command_for_header(header, sources):
    """The flags of a source in the header's folder, failing that of its top folder, failing
    that of the core (a folder the build does not compile, as the benchmarks in the tests'
    build: its headers name what they include by paths the core's flags reach)."""
    folder = os.path.dirname(header)
    top = os.path.relpath(header, ROOT).split(os.sep)[0]
    best = fallback = None
    for source in sorted(sources):
        if os.path.dirname(source) == folder:
            return sources[source]
        source_top = os.path.relpath(source, ROOT).split(os.sep)[0]
        if best is None and source_top == top:
            best = sources[source]
        if fallback is None and source_top == "src":
            fallback = sources[source]
    return best or fallback


def run(job):
    label, args, directory = job
    result = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    if result.returncode == 0:
        return None
    lines = [line for line in result.stderr.splitlines() if "error" in line][:5]
    return label, "\n".join(lines) or result.stderr[:2000]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--headers-only", action="store_true")
    group.add_argument("--sources-only", action="store_true")
    parser.add_argument("--folders", nargs="+", default=FOLDERS, choices=FOLDERS,
                        help="the top folders whose files are checked (all four unless told)")
    options = parser.parse_args()

    def wanted(path):
        return os.path.relpath(path, ROOT).split(os.sep)[0] in options.folders

    sources = sources_of(database(options.build))
    jobs = []
    with tempfile.TemporaryDirectory() as scratch:
        if not options.headers_only:
            for source in sorted(filter(wanted, sources)):
                args, directory = sources[source]
                jobs.append((os.path.relpath(source, ROOT), syntax_only(args, source), directory))
        if not options.sources_only:
            for index, header in enumerate(filter(wanted, headers())):
                chosen = command_for_header(header, sources)
                if chosen is None:
                    continue  # an empty database
                unit = os.path.join(scratch, f"header_{index}.cpp")
                with open(unit, "w", encoding="utf-8") as handle:
                    handle.write(f'#include "{header}"\n')
                args, directory = chosen
                jobs.append((os.path.relpath(header, ROOT), syntax_only(args, unit), directory))
        failures = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
            for failure in pool.map(run, jobs):
                if failure:
                    failures.append(failure)
    for label, text in sorted(failures):
        print(f"{label} does not compile on its own:\n{text}\n", file=sys.stderr)
    print(f"check_includes: {len(jobs) - len(failures)} of {len(jobs)} files compile on their own")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
