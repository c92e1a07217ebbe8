#!/usr/bin/env python3
"""Puts the sources of one target into batches for a unity build.

Usage: unity_groups.py BATCH_SIZE SOURCE...

Prints one line "<batch> <source>" a source. Sources of one target often carry
file-local helpers of the same name (in anonymous namespaces, or macros);
compiled in one batch those would clash, and so would a helper of one source
with a name that a header of another source declares, and so would helpers of
the same name that two test helper headers declare in namespaces of their own
once using-directives bring both in. So a source never shares a batch with one
that declares the same name at file scope, or that includes (with quotes,
through any depth) a header declaring one of its names which it does not
include itself, or a test helper header declaring a name that one of its own
helper headers declares too. The names are read from the lines that start in the
first column, as the formatter leaves every file-scope declaration, so the test
is conservative: a shared name keeps two sources apart even where the two would
compile together. Sources are taken in the order given; each goes into the
first batch with room and no clash.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE_DIRS = [os.path.join(ROOT, "src"), os.path.join(ROOT, "tests")]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

DECLARATIONS = [
    re.compile(p)
    for p in [
        # Functions, file-scope variables and constants.
        r"^(?:static |inline |constexpr |const |\[\[nodiscard\]\] |\[\[maybe_unused\]\] )*"
        r"(?:[\w:]+(?:<[^;{}()]*>)?[\s*&]+)+(\w+)\s*(?:\(|=|\{|;|\[)",
        r"^(?:template <[^>]*> )?(?:struct|class|enum class|enum|union)\s+(\w+)\b(?!\s*;)",
        r"^using (\w+)\s*=",
        r"^#\s*define (\w+)",
    ]
]
# Macro calls at file scope and keywords that the patterns above would read as names.
NOT_NAMES = {
    "TEST",
    "TEST_F",
    "TEST_P",
    "TYPED_TEST",
    "TYPED_TEST_SUITE",
    "INSTANTIATE_TEST_SUITE_P",
    "GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST",
    "return",
    "namespace",
    "if",
    "for",
    "while",
    "switch",
    "operator",
}


def read_file(path):
    """The file-scope names of a file and the headers it includes with quotes."""
    names = set()
    headers = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = INCLUDE.match(line)
            if m:
                for base in [os.path.dirname(path)] + INCLUDE_DIRS:
                    header = os.path.abspath(os.path.join(base, m.group(1)))
                    if os.path.isfile(header):
                        headers.append(header)
                        break
                continue
            # A using-directive of a shared helper namespace declares nothing of its own.
            if line.startswith("using namespace"):
                continue
            for pattern in DECLARATIONS:
                m = pattern.match(line)
                if m and m.group(1) not in NOT_NAMES:
                    names.add(m.group(1))
    return names, headers


_read = {}


def read_cached(path):
    if path not in _read:
        _read[path] = read_file(path)
    return _read[path]


def file_scope_names(path):
    return read_cached(path)[0]


def header_names(path):
    """Every name the headers a source includes declare, through any depth."""
    seen = set()
    pending = list(read_cached(path)[1])
    names = set()
    while pending:
        header = pending.pop()
        if header in seen:
            continue
        seen.add(header)
        header_declared, included = read_cached(header)
        names |= header_declared
        pending.extend(included)
    return names


def closure(path):
    """The headers a source includes with quotes, through any depth."""
    seen = set()
    pending = list(read_cached(path)[1])
    while pending:
        header = pending.pop()
        if header not in seen:
            seen.add(header)
            pending.extend(read_cached(header)[1])
    return seen


def helper_names(headers):
    """Names declared by two or more of the test helper headers among headers: helpers of
    the same name in namespaces of their own, which using-directives bring together."""
    seen = {}
    twice = set()
    for header in headers:
        if os.sep + "tests" + os.sep not in header:
            continue
        for name in read_cached(header)[0]:
            if seen.setdefault(name, header) != header:
                twice.add(name)
    return twice


def clash(a, b):
    """Whether sources a and b, each (own names, header names, headers), may not share a batch."""
    if a[0] & b[0] or a[0] & (b[1] - a[1]) or b[0] & (a[1] - b[1]):
        return True
    return bool(helper_names(a[2] | b[2]) - helper_names(a[2]) - helper_names(b[2]))


def main(argv):
    if len(argv) < 2 or not argv[1].isdigit() or int(argv[1]) < 1:
        sys.stderr.write(__doc__)
        return 2
    size = int(argv[1])
    batches = []  # lists of (source, own names, header names)
    for source in argv[2:]:
        entry = (file_scope_names(source), header_names(source), closure(source))
        for index, members in enumerate(batches):
            if len(members) < size and not any(clash(entry, m[1:]) for m in members):
                break
        else:
            index = len(batches)
            batches.append([])
        batches[index].append((source, *entry))
        print(index, source)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
