#!/usr/bin/env python3
"""Writes seeded programs of point, segment, circle and displayproperties lines,
part invalid, and the diagnostics the construction model must report for them,
worked out here from the name grammar alone.

usage: model_oracle.py COUNT SEED PROGRAMS_OUT EXPECTED_OUT
PROGRAMS_OUT gets one "#program" line before each program; EXPECTED_OUT a JSON
array with, per program, the list of [line, type, message, command]."""

import json
import random
import sys

INVALID = "invalid_identifier_error"
DUPLICATE = "duplicate_identifier_error"
TYPE = "type_error"
NONEXISTENT = "nonexistent_identifier_error"


def is_point(name):
    if not name:
        return False
    first = name[0]
    if not ("A" <= first <= "Z" or "\u0391" <= first <= "\u03a9"):
        return False
    return all(c.isdigit() and c.isascii() or "a" <= c <= "z" or c == "_" for c in name[1:])


GREEK_NAMES = {"\u0394": "Delta", "\u03a9": "Omega"}


def is_greek(c):
    return "\u0391" <= c <= "\u03a9" or "\u03b1" <= c <= "\u03c9"


def expression_reading(name):
    """How an expression reads a name that starts with Greek letters and goes on: each
    letter of the run, then the rest, joined by "*"; None when it reads the name whole."""
    run = 0
    while run < len(name) and is_greek(name[run]):
        run += 1
    if run == 0 or len(name) == 1:
        return None
    parts = list(name[:run]) + ([name[run:]] if run < len(name) else [])
    return "*".join(parts)


def split_segment(name):
    for i in range(1, len(name)):
        head, tail = name[:i], name[i:]
        if is_point(head) and is_point(tail) and head != tail:
            return head, tail
    return None


def canonical(name):
    parts = split_segment(name)
    if not parts:
        return name
    a, b = parts
    return a + b if a <= b else b + a


class Model:
    def __init__(self):
        self.objects = {}  # name -> kind, in insertion order
        self.errors = []  # this line's (type, message)

    def error(self, kind, message):
        if all(m != message for _, m in self.errors):
            self.errors.append((kind, message))

    def add(self, name, kind):
        # The first element that defines a name answers every lookup of it.
        if not self.errors:
            self.objects.setdefault(name, kind)

    def generates(self, name):
        return self.objects.get(canonical(name))

    def have(self, name):
        return name in self.objects

    def check_point(self, name):
        if not is_point(name):
            self.error(INVALID, f"{name} is not a valid Point identifier.")
        elif expression_reading(name):
            spelled = "".join(GREEK_NAMES.get(c, c) for c in name)
            self.error(INVALID, f"{name} is not a valid Point identifier. Expressions read it as "
                       f"{expression_reading(name)}; write {spelled} instead.")
        if self.have(name):
            self.error(DUPLICATE, f"{name} has already been declared, and is not a legal redeclaration.")

    def check_not_segment(self, name, kind):
        if split_segment(name):
            self.error(INVALID, f"{name} is not a valid {kind} identifier.")
        if self.have(name):
            self.error(DUPLICATE, f"{name} has already been declared, and is not a legal redeclaration.")

    def unique(self, stem):
        if not self.have(stem):
            return stem
        k = 0
        while self.have(f"{stem}{k}"):
            k += 1
        return f"{stem}{k}"

    def point(self, name):
        if self.generates(name) == "Point":
            return
        if self.have(name):
            self.error(TYPE, f"{name} is a {self.generates(name)}. Valid types: Point.")
            return
        self.check_point(name)
        self.add(name, "Point")

    def point_at(self, name):
        self.check_point(name)
        self.add(name, "Point")

    def segment(self, a, b):
        small, large = (a, b) if a <= b else (b, a)
        if not is_point(small):
            self.error(INVALID, f"{small} is not a valid Point identifier.")
        if not is_point(large):
            self.error(INVALID, f"{large} is not a valid Point identifier.")
        if small == large:
            self.error(INVALID, f"{small}{large} is not a valid Segment identifier.")
            return
        name = small + large
        kind = self.generates(name)
        if kind == "Segment":
            return
        if kind:
            self.error(TYPE, f"{name} is a {kind}. Valid types: Segment.")
            return
        self.point(small)
        self.point(large)
        self.add(name, "Segment")

    def segment_from_name(self, name):
        parts = split_segment(canonical(name))
        if parts:
            self.segment(*parts)
        else:
            self.error(INVALID, f"{name} is not a valid Segment identifier.")

    def check_not_among(self, name, points):
        # A name the line also gives to one of its points, or to an end of one of its segments.
        for point in points:
            parts = split_segment(point)
            if point == name or (parts and name in parts):
                self.error(DUPLICATE, f"{name} has already been declared, and is not a legal redeclaration.")
                return

    def circle(self, name, centre, point=None):
        self.check_not_segment(name, "Circle")
        self.check_not_among(name, [centre] if point is None else [centre, point])
        if point is None:
            point = self.unique(centre + "_r")
            k = 0
            while point == name or self.have(point):
                point = f"{centre}_r{k}"
                k += 1
        self.point(centre)
        self.point(point)
        self.add(name, "Circle")

    def display(self, names):
        for given in names:
            n = canonical(given)
            parts = split_segment(n)
            if self.generates(n) is None and parts:
                self.point(parts[0])
                self.point(parts[1])
                self.segment(*parts)
            if n == "all":
                continue
            if not self.have(n):
                self.error(NONEXISTENT, f"{given} does not exist.")

    def end_line(self, option_name):
        if option_name and self.generates(option_name):
            # Appended directly, without the once-per-line test.
            self.errors.append(
                (DUPLICATE, f"{option_name} has already been declared, and is not a legal redeclaration."))
        out = self.errors
        self.errors = []
        return out


GOOD_POINTS = ["A", "B", "C", "D", "P1", "P2", "P10", "A2", "A10", "Q_1", "Pq", "\u0394", "\u03a9x"]
BAD_POINTS = ["p", "ab", "A-1", "AB", "1A", 'q"x', "r\\s", "x<y>", "\u00e9t\u00e9"]
CIRCLES = ["c", "c1", "C1", "circ", "AB", "P1P2", "A", 'k"']
OPTIONS = ["color=red", "color=#3398DB", 'color=red"/><script>', "width=3", "visible=false", "opacity=2"]


def pick_point(rng):
    return rng.choice(GOOD_POINTS) if rng.random() < 0.8 else rng.choice(BAD_POINTS)


def make_line(rng):
    r = rng.random()
    if r < 0.3:
        words = ["point", pick_point(rng)]
        if rng.random() < 0.3:
            words += [str(rng.randint(-9, 9)), str(rng.randint(-9, 9))]
    elif r < 0.55:
        if rng.random() < 0.6:
            words = ["segment", pick_point(rng), pick_point(rng)]
        else:
            words = ["segment", pick_point(rng) + pick_point(rng) if rng.random() < 0.8 else pick_point(rng)]
    elif r < 0.8:
        words = ["circle", rng.choice(CIRCLES), pick_point(rng)]
        if rng.random() < 0.6:
            words.append(pick_point(rng))
    else:
        names = []
        for _ in range(rng.randint(1, 3)):
            s = rng.random()
            names.append("all" if s < 0.1 else rng.choice(CIRCLES) if s < 0.3 else
                         pick_point(rng) + pick_point(rng) if s < 0.6 else pick_point(rng))
        words = ["displayproperties"] + names
    if rng.random() < 0.3:
        words.append(rng.choice(OPTIONS))
    if rng.random() < 0.08:
        words.append("name=" + rng.choice(GOOD_POINTS + ["k", "c"]))
    return " ".join(words)


def run(model, line):
    words = [w for w in line.split(" ") if "=" not in w]
    option_name = ""
    for w in line.split(" "):
        if w.startswith("name="):
            option_name = w[5:]
    word, args = words[0], words[1:]
    if word == "point":
        if len(args) == 3:
            model.point_at(args[0])
        else:
            model.point(args[0])
    elif word == "segment":
        if len(args) == 2:
            model.segment(args[0], args[1])
        else:
            model.segment_from_name(args[0])
    elif word == "circle":
        model.circle(args[0], args[1], args[2] if len(args) > 2 else None)
    elif word == "displayproperties":
        model.display(args)
    return model.end_line(option_name)


def main():
    count, seed, programs_out, expected_out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    rng = random.Random(seed)
    expected = []
    with open(programs_out, "w", encoding="utf-8") as programs:
        for _ in range(count):
            programs.write("#program\n")
            model = Model()
            diagnostics = []
            for number in range(1, rng.randint(20, 60) + 1):
                line = make_line(rng)
                programs.write(line + "\n")
                for kind, message in run(model, line):
                    diagnostics.append([number, kind, message, line])
            expected.append(diagnostics)
    with open(expected_out, "w", encoding="utf-8") as out:
        json.dump(expected, out, ensure_ascii=False)


if __name__ == "__main__":
    main()
