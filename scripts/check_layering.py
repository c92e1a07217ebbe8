#!/usr/bin/env python3
"""Fails when a folder includes a folder above it.

Usage: check_layering.py [ROOT]   (ROOT holds src/ and tests/; default: the
repository this script lives in)

src/<folder> may include its own folder, the folders of its tier and every
folder of a lower tier. tests/<folder> obey the same rule, and may also use
the frontend's process runner (tests/frontend/ProcessRunner.h) and its check of
a run's closed forms against its drawing (tests/frontend/PlacementCheck.h). Other
directories under tests/ (the fixtures of this check) are not scanned.
"""

import os
import re
import sys

# Lowest first. Folders of one tier may include each other.
TIERS = [
    ["base"],
    ["algebra", "mathlayout", "codegen"],
    ["numeric"],
    ["parser"],
    ["geometry"],
    ["symgeometry"],
    ["engine", "mechanics"],
    ["model"],
    ["output"],
    ["app"],
    ["frontend"],
]

RANK = {folder: rank for rank, tier in enumerate(TIERS) for folder in tier}

# Files any test may include, whatever its folder.
TEST_SHARED = {
    os.path.join("tests", "frontend", "ProcessRunner.h"),
    os.path.join("tests", "frontend", "PlacementCheck.h"),
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relpath):
    """(tree, folder) of a path relative to the root, e.g. ('src', 'base')."""
    parts = relpath.split(os.sep)
    if len(parts) >= 3 and parts[0] in ("src", "tests"):
        return parts[0], parts[1]
    return None, None


def resolve(root, including, spelled, quoted):
    """The included file relative to root, or None when it is not ours.

    Quoted includes are looked up beside the including file first, as the
    compiler does; then under src/. A path that names a folder of the order
    counts as that folder even when the file does not exist."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(including), spelled))
    candidates.append(os.path.join(root, "src", spelled))
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.relpath(os.path.normpath(candidate), root)
    first = spelled.split("/")[0]
    if first in RANK:
        return os.path.join("src", os.path.normpath(spelled))
    return None


def scan(root):
    problems = []
    files = []
    for tree in ("src", "tests"):
        base = os.path.join(root, tree)
        if not os.path.isdir(base):
            continue
        for folder in sorted(os.listdir(base)):
            path = os.path.join(base, folder)
            if not os.path.isdir(path):
                continue
            if folder not in RANK:
                if tree == "src":
                    problems.append(f"src/{folder}: folder not in the layering order")
                continue
            for dirpath, dirnames, filenames in os.walk(path):
                dirnames.sort()
                for name in sorted(filenames):
                    if name.endswith(SOURCE_SUFFIXES):
                        files.append(os.path.join(dirpath, name))

    for path in files:
        relpath = os.path.relpath(path, root)
        tree, folder = folder_of(relpath)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, path, match.group(2), match.group(1) == '"')
                if target is None:
                    continue
                if tree == "tests" and target in TEST_SHARED:
                    continue
                _, target_folder = folder_of(target)
                if target_folder is None or target_folder not in RANK:
                    continue
                if RANK[target_folder] > RANK[folder]:
                    problems.append(
                        f"{relpath}:{number}: {folder}/ includes {target_folder}/ "
                        f"(\"{match.group(2)}\"), a higher folder")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.abspath(root)
    problems = scan(root)
    for problem in problems:
        print(problem)
    if problems:
        order = " -> ".join("{" + ", ".join(tier) + "}" if len(tier) > 1 else tier[0] for tier in TIERS)
        print(f"layering: {len(problems)} problem(s); the order is {order}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
