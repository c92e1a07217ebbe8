#!/usr/bin/env python3
"""A sweep of images under chains of maps with a direction given to the last image, each checked on the solved figure.

Usage: sweep_image_maps.py [LUMBRA] [-n N] [--first F] [--seeds S] [--nooptimize-seeds N] [-j JOBS]
                           [--show K] [--scale S] [--out FOLDER]
                           [--by-class] [--free-parts]

Program K draws a segment (or vector) AB, A at (1, 0) and B at 2 from it, its direction given or
free, and carries it through one to three maps: rotations by given angles (odd ones among them)
or by a given variable about a free centre, reflections in a line of given coefficients, in a
segment of given direction or in a free mirror, translations by free vectors, dilations by given
factors, and glides. The last image is then given a direction, a slope, is made parallel or
perpendicular to a line of given coefficients, or at an angle to a segment between given points; or a second segment CD (C at (0, 2),
D at 1 from it) is carried through maps of its own and the two images are made parallel,
perpendicular or at an angle. With --free-parts the maps take rotations by a free angle (a
variable without a value) about O or a free centre too, a free line may be the source, and the
image of A may be given its place instead (its coordinates, or a given line and its distance from
O), where a free centre, vector, mirror or angle of the chain can put it anywhere; and of two images,
where such a map of CD's chain can put its image anywhere, the first's start may be put on the second,
or a given point on both where the first's chain can put it anywhere too. Every such
figure exists. The judge rebuilds each map from the
solved figure's own objects (the centre, the mirror, the vector it reads), checks that every
image is where its map puts it and that the given relation holds. A run is said when it reports
an error, and wrong when it reports none but the figure misses its lines. --scale puts every
length of the figure at that size. Prints the count of
each and one line a program with wrong runs; exits 1 when any run is wrong or crashed.
"""

import argparse
import concurrent.futures
import fractions
import json
import math
import os
import random
import re
import subprocess
import sys

PI = math.pi
TOLERANCE = 1e-6


def turn(angle, about):
    c, s = math.cos(angle), math.sin(angle)
    return lambda p: (about[0] + c * (p[0] - about[0]) - s * (p[1] - about[1]),
                      about[1] + s * (p[0] - about[0]) + c * (p[1] - about[1]))


def free_turn(centre, source, image):
    """A turn by a free angle about the centre, read from the figure: the angle that takes the source point
    to its image."""
    def read(f):
        c = f[centre]
        a = math.atan2(f[image][1] - c[1], f[image][0] - c[0]) - math.atan2(f[source][1] - c[1], f[source][0] - c[0])
        return turn(a, c)

    return read


def mirror(p0, p1):
    """The reflection in the line through two points."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    n = dx * dx + dy * dy

    def image(p):
        t = ((p[0] - p0[0]) * dx + (p[1] - p0[1]) * dy) / n
        fx, fy = p0[0] + t * dx, p0[1] + t * dy
        return (2 * fx - p[0], 2 * fy - p[1])

    return image


def line_mirror(a, b, c):
    """The reflection in the line a x + b y + c = 0."""
    n = a * a + b * b

    def image(p):
        d = (a * p[0] + b * p[1] + c) / n
        return (p[0] - 2 * a * d, p[1] - 2 * b * d)

    return image


class Program:
    """One program: its lines, in the program's angle unit, and how to judge its figure."""

    def __init__(self, seed, size, free_parts=False):
        self.rng = random.Random(seed)
        self.size = size
        self.free_parts = free_parts
        self.degrees = self.rng.random() < 0.25
        self.lines = ["anglemode degrees"] if self.degrees else []
        self.count = 0
        # Each step: (the map as read from the figure, the source's point names, the image's).
        self.steps = []
        # The kinds of map and of demand the program holds, for the counts by class.
        self.tags = set()

    def n(self, length):
        """A length of the unit-size figure at the program's size."""
        return repr(length * self.size)

    def unit(self, radians):
        return repr(round(radians * 180 / PI, 9)) if self.degrees else repr(radians)

    def fresh(self, stem):
        self.count += 1
        return "%s%d" % (stem, self.count)

    def add_map(self, free_mirror, line=False):
        """Writes one map's lines; returns its name and its point map read from the solved figure."""
        rng = self.rng
        t = self.fresh("T")
        kinds = ["rot", "rotodd", "rotv", "refl", "refld", "trans", "dil", "glide"]
        if self.free_parts and not line:
            kinds += ["rotfree", "rotfreez"]
        kind = rng.choice(["reflfree", "reflfree", "reflline"] if free_mirror else kinds)
        if kind in ("rot", "rotodd"):
            angle = rng.choice([PI / 2, PI / 3, 1.0, -0.7] if kind == "rot" else
                               [25 * PI / 180, 40 * PI / 180, 70 * PI / 180, -0.3, 2.5])
            self.lines.append("rotationtransform %s O %s" % (t, self.unit(angle)))
            return t, kind, lambda f: turn(angle, (0, 0))
        if kind in ("rotfree", "rotfreez"):
            # The angle is read from the figure: the turn that takes the first source point to its
            # image about the centre (see chain).
            z, w = ("O", self.fresh("w")) if kind == "rotfree" else (self.fresh("Z"), self.fresh("w"))
            if kind == "rotfreez":
                self.lines.append("point %s" % z)
            self.lines.append("rotationtransform %s %s %s" % (t, z, w))
            return t, kind, ("turn about", z)
        if kind == "rotv":
            angle, z, w = rng.choice([0.5, 1.2, 40 * PI / 180]), self.fresh("Z"), self.fresh("w")
            self.lines += ["value %s %s" % (w, self.unit(angle)), "point %s" % z,
                           "rotationtransform %s %s %s" % (t, z, w)]
            return t, kind, lambda f: turn(angle, f[z])
        if kind in ("refl", "glide"):
            m = self.fresh("m")
            a, b, c = rng.choice([(1, -1, 0), (0, 1, 0), (1, 2, -1), (2, -1, 3)])
            self.lines += ["line %s" % m, "coefficients %s %d %d %s" % (m, a, b, self.n(c)), "reflectiontransform %s %s" % (t, m)]
            if kind == "refl":
                return t, kind, lambda f: line_mirror(a, b, c * self.size)
            # A glide: the reflection, then a translation along the mirror.
            g, u, w, v = self.fresh("T"), self.fresh("U"), self.fresh("W"), self.fresh("v")
            self.lines += ["coordinates %s %s %s" % (u, self.n(5), self.n(4)),
                           "coordinates %s %s %s" % (w, self.n(5 - b), self.n(4 + a)),
                           "vector %s %s %s" % (v, u, w), "translationtransform %s %s" % (g, v)]
            self.glide = g, u, w
            return t, kind, lambda f: line_mirror(a, b, c * self.size)
        if kind == "refld":
            g, h = self.fresh("G"), self.fresh("H")
            self.lines += ["point %s" % g, "point %s" % h, "segment %s %s" % (g, h),
                           "direction %s%s %s" % (g, h, self.unit(rng.choice([PI / 5, 2.0, 100 * PI / 180]))),
                           "reflectiontransform %s %s%s" % (t, g, h)]
            return t, kind, lambda f: mirror(f[g], f[h])
        if kind == "reflfree":
            g, h = self.fresh("G"), self.fresh("H")
            self.lines += ["point %s" % g, "point %s" % h, "segment %s %s" % (g, h), "reflectiontransform %s %s%s" % (t, g, h)]
            return t, kind, lambda f: mirror(f[g], f[h])
        if kind == "reflline":
            m = self.fresh("m")
            self.lines += ["line %s" % m, "reflectiontransform %s %s" % (t, m)]
            return t, kind, lambda f: line_mirror(*f.lines[m])
        if kind == "trans":
            e, h = self.fresh("E"), self.fresh("F")
            self.lines += ["point %s" % e, "point %s" % h, "vector %s %s %s" % (t + "v", e, h),
                           "translationtransform %s %s" % (t, t + "v")]
            return t, kind, lambda f: (lambda p, d=(f[h][0] - f[e][0], f[h][1] - f[e][1]): (p[0] + d[0], p[1] + d[1]))
        k = rng.choice([2.0, -1.0, -0.5, 3.0])
        self.lines.append("dilationtransform %s O %r" % (t, k))
        return t, kind, lambda f: (lambda p: (k * p[0], k * p[1]))

    def chain(self, first, second, length, vector, free_mirror, line=False):
        """Carries the segment first-second (or a free line, whose points are then its name twice) through
        `length` maps, one of them a reflection in a free mirror where asked; returns the last image's name and
        point names."""
        kinds = []
        if line:
            name = self.fresh("n")
            self.lines.append("line %s" % name)
            points = (name, name)
        elif vector:
            name = self.fresh("u")
            self.lines.append("vector %s %s %s" % (name, first, second))
            points = (first, second)
        else:
            name = first + second
            self.lines.append("segment %s %s" % (first, second))
            points = (first, second)
        free_step = self.rng.randrange(length) if free_mirror else -1
        for step in range(length):
            self.glide = None
            t, kind, read = self.add_map(step == free_step, line)
            kinds.append("free" if kind in ("reflfree", "reflline") else kind)
            self.tags.add(kinds[-1])
            steps = [(t, read)]
            if self.glide:
                g, gu, gw = self.glide
                steps.append((g, lambda f, gu=gu, gw=gw: (
                    lambda p, d=(f[gw][0] - f[gu][0], f[gw][1] - f[gu][1]): (p[0] + d[0], p[1] + d[1]))))
            for t, read in steps:
                if line:
                    image = self.fresh("n")
                    image_points = (image, image)
                elif vector:
                    image = self.fresh("z")
                    image_points = (points[0] + "0", points[1] + "0")
                else:
                    image_points = (self.fresh("J"), self.fresh("K"))
                    image = image_points[0] + image_points[1]
                if isinstance(read, tuple):
                    read = free_turn(read[1], points[0], image_points[0])
                self.lines.append("transformimage %s %s %s" % (image, t, name))
                self.steps.append((read, points, image_points))
                name, points = image, image_points
        self.chain_kinds = kinds
        return name, points

    def given_line(self, angle):
        name = self.fresh("l")
        self.lines += ["line %s" % name, "coefficients %s %r %r %s" % (name, -math.sin(angle), math.cos(angle), self.n(1))]
        return name


class Figure(dict):
    lines = {}


def line_points(f, name):
    """Two points of a line of the figure, a unit apart along it."""
    a, b, c = f.lines[name]
    n = a * a + b * b
    foot = (-a * c / n, -b * c / n)
    return foot, (foot[0] + b / math.sqrt(n), foot[1] - a / math.sqrt(n))


def direction(f, points):
    if points[0] == points[1]:
        p, q = line_points(f, points[0])
        return math.atan2(q[1] - p[1], q[0] - p[0])
    p, q = f[points[0]], f[points[1]]
    return math.atan2(q[1] - p[1], q[0] - p[0])


def off(angle, period):
    return abs(math.remainder(angle, period)) > TOLERANCE


def off_line(f, point, ends, size):
    """Whether the point misses the line through the ends (a point incident to a segment lies on its line)."""
    p, a, b = f[point], f[ends[0]], f[ends[1]]
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    if not n > TOLERANCE * size:
        return True
    return abs(dx * (p[1] - a[1]) - dy * (p[0] - a[0])) / n > TOLERANCE * (size + math.hypot(*p))


def angle_off(first, second, value, quadrant):
    """Whether lines of these directions miss the angle of lines in that quadrant: the angle
    between their directions, or its supplement in quadrants 0 and 3."""
    apart = abs(math.remainder(second - first, 2 * PI))
    return abs((PI - apart if quadrant in (0, 3) else apart) - value) > TOLERANCE


def build(seed, size=1.0, free_parts=False):
    """The program of a seed at a size and its judge."""
    p = Program(seed, size, free_parts)
    rng = p.rng
    p.lines += ["coordinates O 0 0", "coordinates A %s 0" % p.n(1), "point B", "distance A B %s" % p.n(2)]
    # A given direction of AB (and of CD) leaves the figure one free mirror to meet the image's: the chain
    # has one.
    source_given = rng.random() < 0.4
    if source_given:
        p.lines.append("direction AB %s" % p.unit(rng.choice([0.4, -1.1, 2.0])))
    vector = rng.random() < 0.2
    pair = rng.random() < 0.35
    # A free line carried instead of AB, its image's direction given: a free mirror among its maps half the time.
    line = free_parts and not pair and rng.random() < 0.25
    length = rng.randint(1, 3)
    if line:
        name, points = p.chain("A", "B", length, False, rng.random() < 0.5, True)
        p.tags.add("line source")
    else:
        name, points = p.chain("A", "B", length, vector, source_given or rng.random() < 0.2)
    # The image of A given its place, where a map of the chain can put it anywhere.
    anywhere = {"rotv", "rotfreez", "trans", "free"} & p.tags
    place = free_parts and not pair and not line and not vector and anywhere and rng.random() < 0.5
    checks = []
    if pair:
        p.lines += ["coordinates C 0 %s" % p.n(2), "point D", "distance C D %s" % p.n(1)]
        if source_given:
            p.lines.append("direction CD %s" % p.unit(rng.choice([0.9, -2.5])))
        first_kinds = set(p.chain_kinds)
        other, other_points = p.chain("C", "D", rng.randint(1, 2), False, False)
        # Where a map of CD's chain can put its image anywhere, the images may share a point: the first's
        # start on the second, or a given point on both where the first's chain can put it anywhere too.
        places = {"rotv", "rotfreez", "trans", "free"}
        meets = ["incident"] + (["meet"] if places & first_kinds else [])
        if free_parts and places & set(p.chain_kinds) and rng.random() < 0.5:
            demand = rng.choice(meets)
        else:
            demand = rng.choice(["parallel", "perpendicular", "angle"])
        if demand == "incident":
            p.lines.append("incident %s %s" % (points[0], other))
            checks.append(lambda f: off_line(f, points[0], other_points, size))
        elif demand == "meet":
            x, y = rng.choice([(3, 1), (-1, 2.5), (0.5, -2)])
            p.lines += ["coordinates P %s %s" % (p.n(x), p.n(y)), "incident P %s" % name, "incident P %s" % other]
            checks.append(lambda f: off_line(f, "P", points, size) or off_line(f, "P", other_points, size))
        elif demand == "angle":
            between = rng.choice([PI / 6, 40 * PI / 180, 1.0])
            quadrant = rng.randrange(4)
            p.lines.append("angle %s %s %s quadrant=%d" % (name, other, p.unit(between), quadrant))
            checks.append(lambda f: angle_off(direction(f, points), direction(f, other_points), between, quadrant))
        else:
            p.lines.append("%s %s %s" % (demand, name, other))
            between = 0 if demand == "parallel" else PI / 2
            checks.append(lambda f: off(direction(f, other_points) - direction(f, points) - between, PI))
    elif place:
        demand = rng.choice(["coordinates", "on a line"])
        image = points[0]
        if demand == "coordinates":
            x, y = rng.choice([(3, 4), (-2, 1), (0.5, -2.5)])
            p.lines.append("coordinates %s %s %s" % (image, p.n(x), p.n(y)))
            checks.append(lambda f: math.dist(f[image], (x * size, y * size)) > TOLERANCE * size)
        else:
            # On a line 1 from O, 3 from O: it meets that circle twice.
            angle = rng.choice([0.0, 0.6, -2.0])
            on = p.given_line(angle)
            p.lines += ["incident %s %s" % (image, on), "distance O %s %s" % (image, p.n(3))]
            checks.append(lambda f: abs(-math.sin(angle) * f[image][0] + math.cos(angle) * f[image][1] + size) >
                          TOLERANCE * size or abs(math.hypot(*f[image]) - 3 * size) > TOLERANCE * size)
    else:
        demand = rng.choice(["slope", "parallel", "perpendicular"] if line else
                            ["direction", "value", "slope", "parallel", "perpendicular", "angle"])
        angle = rng.choice([0.0, 0.3, 1.0, -2.0, 25 * PI / 180])
        if demand == "direction":
            p.lines.append("direction %s %s" % (name, p.unit(angle)))
        elif demand == "value":
            p.lines += ["value a %s" % p.unit(angle), "direction %s a" % name]
        elif demand == "slope":
            angle = math.atan(rng.choice([0.0, 0.5, -2.0]))
            p.lines.append("slope %s %r" % (name, math.tan(angle)))
        elif demand == "angle":
            # At an angle to a segment between given points, either way round.
            q, r, quadrant, value = p.fresh("P"), p.fresh("Q"), rng.randrange(4), rng.choice([0.5, 70 * PI / 180])
            p.lines += ["coordinates %s %s %s" % (q, p.n(3), p.n(3)),
                        "coordinates %s %s %s" % (r, p.n(3 + math.cos(angle)), p.n(3 + math.sin(angle))),
                        "segment %s %s" % (q, r)]
            first = rng.random() < 0.5
            p.lines.append("angle %s %s %s quadrant=%d" % (name if first else q + r, q + r if first else name,
                                                          p.unit(value), quadrant))
            checks.append(lambda f: angle_off(*((direction(f, points), direction(f, (q, r))) if first else
                                                 (direction(f, (q, r)), direction(f, points))), value, quadrant))
        elif demand == "parallel":
            p.lines.append("parallel %s %s" % (name, p.given_line(angle)))
        else:
            p.lines.append("perpendicular %s %s" % (p.given_line(angle), name))
            angle += PI / 2
        if demand != "angle":
            period = 2 * PI if demand in ("direction", "value") else PI
            checks.append(lambda f: off(direction(f, points) - angle, period))
    steps = p.steps

    def judge(f):
        if abs(math.dist(f["A"], f["B"]) - 2 * size) > TOLERANCE * size:
            return "AB is not 2 long"
        if "C" in f and "D" in f and abs(math.dist(f["C"], f["D"]) - size) > TOLERANCE * size:
            return "CD is not 1 long"
        for read, source, image in steps:
            m = read(f)
            if source[0] == source[1]:
                # A line's image: the map takes two of its points onto the image line.
                a, b, c = f.lines[image[0]]
                for q in line_points(f, source[0]):
                    want = m(q)
                    if abs(a * want[0] + b * want[1] + c) / math.hypot(a, b) > TOLERANCE * (size + math.hypot(*want)):
                        return "%s is not where its map puts it" % image[0]
                continue
            for s, i in zip(source, image):
                want = m(f[s])
                if math.dist(want, f[i]) > TOLERANCE * (size + math.hypot(*want)):
                    return "%s is not where its map puts it" % i
        for check in checks:
            if check(f):
                return "the given relation is not met"
        return ""

    p.tags.add(("pair " if pair else "") + demand)
    p.tags.add("source given" if source_given else "source free")
    return "\n".join(p.lines) + "\n", judge, sorted(p.tags)


def run(lumbra, program, seed, fitted):
    args = [lumbra, "xml", "seed=%d" % seed] + ([] if fitted else ["nooptimize"])
    try:
        done = subprocess.run(args, input=program, capture_output=True, text=True, timeout=120)
        answer = json.loads(done.stdout)
    except (subprocess.TimeoutExpired, ValueError):
        return None, None
    figure = Figure()
    xml = answer.get("xml", "")
    for name, x, y in re.findall(r"<point id='[^']*' name='([^']*)' x='([^']*)' y='([^']*)'", xml):
        figure[name] = (float(x), float(y))
    figure.lines = {m[0]: tuple(map(float, m[1:]))
                    for m in re.findall(r"<line_infinite id='([^']*)' a='([^']*)' b='([^']*)' c='([^']*)'", xml)}
    return answer.get("errors") or [], figure


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lumbra", nargs="?", default="build-rel/lumbra")
    parser.add_argument("-n", type=int, default=200)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--nooptimize-seeds", type=int, default=1)
    parser.add_argument("-j", type=int, default=3)
    parser.add_argument("--show", type=int)
    parser.add_argument("--scale", type=fractions.Fraction, default=fractions.Fraction(1),
                        help="the size of every figure, 1/1000 or 1000")
    parser.add_argument("--out")
    parser.add_argument("--by-class", action="store_true", help="counts for each kind of map and demand")
    parser.add_argument("--free-parts", action="store_true",
                        help="free angles, free lines as sources and places given to images too")
    parser.add_argument("--said", action="store_true", help="one line a program with said runs too")
    args = parser.parse_args()
    if args.show is not None:
        sys.stdout.write(build(args.show, float(args.scale), args.free_parts)[0])
        return 0
    jobs = []
    for k in range(args.first, args.first + args.n):
        program, judge, tags = build(k, float(args.scale), args.free_parts)
        jobs += [(k, program, judge, tags, s, True) for s in range(1, args.seeds + 1)]
        jobs += [(k, program, judge, tags, s, False) for s in range(1, args.nooptimize_seeds + 1)]

    def one(job):
        k, program, judge, _, seed, fitted = job
        errors, figure = run(args.lumbra, program, seed, fitted)
        if errors is None:
            return job, "crashed"
        if errors:
            return job, "said"
        try:
            why = judge(figure)
        except KeyError as missing:
            why = "%s missing" % missing
        return job, "wrong: " + why if why else "built"

    counts, wrong, by_tag = {}, {}, {}
    with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
        for (k, program, _, tags, seed, fitted), verdict in pool.map(one, jobs):
            kind = verdict.split(":")[0]
            counts[kind] = counts.get(kind, 0) + 1
            for tag in tags:
                tally = by_tag.setdefault(tag, {})
                tally[kind] = tally.get(kind, 0) + 1
            if kind in ("wrong", "crashed") or (args.said and kind == "said"):
                wrong.setdefault(k, []).append("seed %d%s %s" % (seed, "" if fitted else " nooptimize", verdict))
                if args.out and kind != "said":
                    os.makedirs(args.out, exist_ok=True)
                    with open(os.path.join(args.out, "%d.lum" % k), "w") as out:
                        out.write(program)
    if args.by_class:
        for tag in sorted(by_tag):
            print("%-22s %s" % (tag, " ".join("%s %d" % (kind, by_tag[tag][kind]) for kind in sorted(by_tag[tag]))))
    for k in sorted(wrong):
        print("program %d: %s" % (k, "; ".join(wrong[k][:3])))
    if args.said:
        wrong = {k: runs for k, runs in wrong.items() if any("said" not in run for run in runs)}
    print(" ".join("%s %d" % (kind, counts[kind]) for kind in sorted(counts)))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
