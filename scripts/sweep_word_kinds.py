#!/usr/bin/env python3
"""Every word of the language against every kind of object in each of its argument places.

Each row is one program: the objects its arguments name (each made free, or moved by a
variable where the word needs one), the line under test, and a last line that must still be
built. A row's run must end in time with one JSON result and either build the line (the word
takes that kind) or say on that line what kind it wanted; no other line may be said, the last
line must be built, and a kind the word does not take must not pass in silence.

  scripts/sweep_word_kinds.py build-rel/lumbra [-j 3] [--seeds 1,2] [--nooptimize] [--only WORD]
                              [--kinds KIND,…] [--sample K] [-v]
  scripts/sweep_word_kinds.py --programs          (label, NUL, program, NUL, … for a test)

A label reads "word place kind expect", expect being "built" (the word takes the kind),
"said" (a kind diagnostic on the line) or "either".
"""

import argparse
import concurrent.futures
import json
import subprocess
import sys

# ---- the objects ------------------------------------------------------------------------------

# Each kind: the lines that make one free object of it, and its name; i keeps the objects of
# one program apart.
def make(kind, i):
    if kind == "point":
        return [f"point K{i}"], f"K{i}"
    if kind == "line":
        return [f"line l{i}"], f"l{i}"
    if kind == "segment":
        return [f"segment S{i} T{i}"], f"S{i}T{i}"
    if kind == "vector":
        return [f"vector v{i} V{i} W{i}"], f"v{i}"
    if kind == "circle":
        return [f"circle c{i} C{i} D{i}"], f"c{i}"
    if kind == "ellipse":
        return [f"ellipse e{i} E{i} F{i} G{i}"], f"e{i}"
    if kind == "hyperbola":
        return [f"hyperbola h{i} H{i} J{i} I{i}"], f"h{i}"
    if kind == "parabola":
        return [f"parabola p{i} M{i} N{i}"], f"p{i}"
    if kind == "function":
        return [f"function f{i} x^2/4+{i}"], f"f{i}"
    if kind == "polarfunction":
        return [f'polarfunction r{i} "{i} + cos(theta)/2"'], f"r{i}"
    if kind == "parametriccurve":
        return [f"parametriccurve s{i} cos(t)+{i} sin(2*t) 0 6.2831853"], f"s{i}"
    if kind == "locus":
        return [f"circle k{i} O{i}", f"parametric Q{i} k{i} w{i}", f"locus L{i} Q{i} w{i} 0 6.2831853"], f"L{i}"
    if kind == "envelope":
        return [f"circle ke{i} Oe{i}", f"parametric Qe{i} ke{i} we{i}", f"line g{i}", f"incident Qe{i} g{i}",
                f"perpendicular g{i} Oe{i}Qe{i}", f"envelope En{i} g{i} we{i}"], f"En{i}"
    if kind == "circleenvelope":
        return [f"circle kc{i} Oc{i}", f"parametric Qc{i} kc{i} wc{i}", f"point Rc{i}",
                f"circle gc{i} Qc{i} Rc{i}", f"envelope Ec{i} gc{i} wc{i}"], f"Ec{i}"
    if kind == "variable":
        return [f"value u{i} 1"], f"u{i}"
    if kind == "transformation":
        return [f"rotationtransform rt{i} Z{i} 1"], f"rt{i}"
    if kind == "constraint":
        return [f"point Aq{i}", f"point Bq{i}", f"distance Aq{i} Bq{i} 2 name=q{i}"], f"q{i}"
    # Images of curves under each kind of transformation, derived circles and lines, polygon
    # sides and a conic held by its equation: each is judged as the kind it stands for (BASE).
    if kind == "turnedellipse":
        return [f"ellipse ei{i} Ei{i} Fi{i} Gi{i}", f"rotationtransform ri{i} Zi{i} 1",
                f"transformimage e{i} ri{i} ei{i}"], f"e{i}"
    if kind == "reflectedparabola":
        return [f"parabola pi{i} Mi{i} Ni{i}", f"line mi{i}", f"reflectiontransform ri{i} mi{i}",
                f"transformimage p{i} ri{i} pi{i}"], f"p{i}"
    if kind == "dilatedcircle":
        return [f"circle ci{i} Ci{i} Di{i}", f"dilationtransform ri{i} Zi{i} 2", f"transformimage c{i} ri{i} ci{i}"], \
            f"c{i}"
    if kind == "movedgraph":
        return [f"function fi{i} x^2/4+{i}", f"vector vi{i} Vi{i} Wi{i}", f"translationtransform ri{i} vi{i}",
                f"transformcurve f{i} ri{i} fi{i}"], f"f{i}"
    if kind == "turnedgraph":
        return [f"function fi{i} x^2/4+{i}", f"rotationtransform ri{i} Zi{i} 1",
                f"transformcurve s{i} ri{i} fi{i}"], f"s{i}"
    if kind == "reflectedenvelope":
        lines, name = make("envelope", i)
        return lines + [f"line mi{i}", f"reflectiontransform ri{i} mi{i}", f"transformcurve En{i}i ri{i} {name}"], \
            f"En{i}i"
    if kind == "turnedreflectedhyperbola":
        return [f"hyperbola hi{i} Hi{i} Ji{i} Ii{i}", f"line mi{i}", f"reflectiontransform ri{i} mi{i}",
                f"transformimage hj{i} ri{i} hi{i}", f"rotationtransform si{i} Zi{i} 1",
                f"transformimage h{i} si{i} hj{i}"], f"h{i}"
    # Images of a line, a segment, a vector and a circle, a circle moved twice, and images of a
    # polar and a parametric curve and of a locus.
    if kind == "turnedline":
        return [f"line li{i}", f"rotationtransform ri{i} Zi{i} 1", f"transformimage l{i} ri{i} li{i}"], f"l{i}"
    if kind == "reflectedsegment":
        return [f"segment Si{i} Ti{i}", f"line mi{i}", f"reflectiontransform ri{i} mi{i}",
                f"transformimage S{i}T{i} ri{i} Si{i}Ti{i}"], f"S{i}T{i}"
    if kind == "translatedvector":
        return [f"vector vj{i} Vj{i} Wj{i}", f"vector vi{i} Vi{i} Wi{i}", f"translationtransform ri{i} vi{i}",
                f"transformimage v{i} ri{i} vj{i}"], f"v{i}"
    if kind == "turnedcircle":
        return [f"circle ci{i} Ci{i} Di{i}", f"rotationtransform ri{i} Zi{i} 1", f"transformimage c{i} ri{i} ci{i}"], \
            f"c{i}"
    if kind == "twicemovedcircle":
        return [f"circle ci{i} Ci{i} Di{i}", f"line mi{i}", f"reflectiontransform ri{i} mi{i}",
                f"transformimage cj{i} ri{i} ci{i}", f"vector vi{i} Vi{i} Wi{i}", f"translationtransform si{i} vi{i}",
                f"transformimage c{i} si{i} cj{i}"], f"c{i}"
    if kind == "reflectedpolar":
        return [f'polarfunction ri{i} "{i} + cos(theta)/2"', f"line mi{i}", f"reflectiontransform qi{i} mi{i}",
                f"transformcurve s{i} qi{i} ri{i}"], f"s{i}"
    if kind == "movedparametric":
        return [f"parametriccurve si{i} cos(t)+{i} sin(2*t) 0 6.2831853", f"vector vi{i} Vi{i} Wi{i}",
                f"translationtransform ri{i} vi{i}", f"transformcurve s{i} ri{i} si{i}"], f"s{i}"
    if kind == "turnedlocus":
        lines, name = make("locus", i)
        return lines + [f"rotationtransform ri{i} Zi{i} 1", f"transformcurve L{i}i ri{i} {name}"], f"L{i}i"
    if kind == "equationconic":
        return [f"ellipse e{i} Ef{i} Ff{i} Gf{i}", f'equation e{i} "x^2/9+y^2/4=1"'], f"e{i}"
    if kind == "circumcircle":
        return [f"circumcircle c{i} Oc{i} Ac{i} Bc{i} Cc{i}"], f"c{i}"
    if kind == "incircle":
        return [f"incircle c{i} Ic{i} Tc{i} Ac{i} Bc{i} Cc{i}"], f"c{i}"
    if kind == "excircle":
        return [f"excircle c{i} Ic{i} Tc{i} Ac{i} Bc{i} Cc{i}"], f"c{i}"
    if kind == "anglebisector":
        return [f"anglebisector l{i} Ab{i} Bb{i} Cb{i}"], f"l{i}"
    if kind == "perpendicularbisector":
        return [f"perpendicularbisector l{i} Ab{i} Bb{i}"], f"l{i}"
    if kind == "median":
        return [f"median M{i} S{i} Bm{i} Cm{i}"], f"M{i}S{i}"
    if kind == "altitude":
        return [f"altitude M{i} S{i} Bm{i} Cm{i}"], f"M{i}S{i}"
    if kind == "polygonside":
        return [f"polygon S{i} T{i} U{i}"], f"S{i}T{i}"
    if kind == "number":
        return [], "3"
    if kind == "unknown":
        # Shaped as a point's name, which a point place makes.
        return [], f"Nw{i}"
    raise ValueError(kind)


KINDS = ["point", "line", "segment", "vector", "circle", "ellipse", "hyperbola", "parabola", "function",
         "polarfunction", "parametriccurve", "locus", "envelope", "circleenvelope", "variable", "transformation",
         "constraint", "number", "unknown"]
# The kinds made by other words, each standing for a kind above: a row expects of it what it
# expects of that kind.
BASE = {"turnedellipse": "ellipse", "reflectedparabola": "parabola", "dilatedcircle": "circle",
        "turnedreflectedhyperbola": "hyperbola", "movedgraph": "function", "turnedgraph": "parametriccurve", "reflectedenvelope": "envelope",
        "equationconic": "ellipse", "circumcircle": "circle", "incircle": "circle", "excircle": "circle",
        "anglebisector": "line", "perpendicularbisector": "line", "median": "segment", "altitude": "segment",
        "polygonside": "segment", "turnedline": "line", "reflectedsegment": "segment", "translatedvector": "vector",
        "turnedcircle": "circle", "twicemovedcircle": "circle", "reflectedpolar": "parametriccurve",
        "movedparametric": "parametriccurve", "turnedlocus": "locus"}
KINDS += list(BASE)


def base(kind):
    return BASE.get(kind, kind)


LINE = {"line", "segment", "vector"}
CONIC = {"ellipse", "hyperbola", "parabola"}
GRAPHS = {"function", "polarfunction", "parametriccurve", "locus", "envelope", "circleenvelope"}
CURVE = LINE | {"circle"} | CONIC | GRAPHS
POINT = {"point"}
VARIABLE = {"variable", "unknown"}
NEW_NAME = {"unknown", "number"}
# Images of every object, of every kind of curve.
TRANSFORMABLE = POINT | CURVE
# A point place makes a free point for a name that names nothing yet.
POINT_PLACE = POINT | {"unknown"}

# An argument: a place swept over the kinds, with the kinds the word takes there and the kind
# filled in while another place is swept; or a fixed text.
class Place:
    def __init__(self, takes, default, moved=False):
        self.takes = set(takes)
        self.default = default
        # The default object is moved by the row's variable (a locus, envelope or family).
        self.moved = moved


def P():
    return Place(POINT_PLACE, "point")


def L():
    return Place(LINE, "line")


def N():
    """A new point's place: a name taken by any object is refused."""
    return Place({"unknown"}, "unknown")


# The words, each with its argument list. A text is written as it stands.
WORDS = [
    ("point", [P()]),
    ("line", [Place({"line"} | NEW_NAME, "line")]),
    ("segment", [P(), P()]),
    ("vector", ["vz", P(), P()]),
    ("polygon", [P(), P(), P()]),
    ("triangle", [P(), P(), P()]),
    ("cyclicpolygon", ["cz", P(), P(), P(), P()]),
    ("circumcircle", ["cz", P(), P(), P(), P()]),
    ("incircle", ["cz", "Iz", "Tz", P(), P(), P()]),
    ("excircle", ["cz", "Ez", "Tz", P(), P(), P()]),
    ("pointonsegment", [N(), Place({"segment"}, "segment")]),
    ("intersection", ["Xz", Place(CURVE, "line"), Place(CURVE, "circle")]),
    ("anglebisector", ["bz", P(), P(), P()]),
    ("anglebisector", ["bz", L(), L()]),
    ("perpendicularbisector", ["bz", P(), P()]),
    ("midpoint", [P(), P(), P()]),
    ("altitude", [N(), P(), P(), P()]),
    ("median", [N(), P(), P(), P()]),
    ("project", [N(), P(), L()]),
    ("congruent", [Place({"segment"}, "segment"), Place({"segment"}, "segment")]),
    ("parallel", [L(), L()]),
    ("perpendicular", [L(), L()]),
    ("sameside", [P(), P(), L()]),
    ("oppositeside", [P(), P(), L()]),
    ("inside", [P(), Place({"circle"} | CONIC, "circle")]),
    ("outside", [P(), Place({"circle"} | CONIC, "circle")]),
    ("circleinside", [Place({"circle"}, "circle"), Place({"circle"}, "circle")]),
    ("circleoutside", [Place({"circle"}, "circle"), Place({"circle"}, "circle")]),
    ("circleoverlaps", [Place({"circle"}, "circle"), Place({"circle"}, "circle")]),
    ("insidetriangle", [Place(POINT, "point"), P(), P(), P()]),
    ("between", [P(), P(), P()]),
    ("clockwise", [P(), P(), P()]),
    ("counterclockwise", [P(), P(), P()]),
    ("convex", [P(), P(), P(), P()]),
    ("concave", [P(), P(), P(), P()]),
    ("acute", [P(), P(), P()]),
    ("obtuse", [P(), P(), P()]),
    ("angle", [P(), P(), P(), "1"]),
    ("angle", [L(), L(), "1"]),
    ("distance", [Place(POINT | LINE | {"circle"}, "point"), Place(POINT | LINE | {"circle"}, "point"), "2"]),
    ("parametric", [P(), Place(CURVE, "circle"), "0.5"]),
    ("radius", [Place({"circle"}, "circle"), "2"]),
    ("coordinates", [P(), "1", "2"]),
    ("coefficients", [L(), "1", "2", "3"]),
    ("slope", [L(), "1"]),
    ("direction", [L(), "1"]),
    ("equation", [Place(CURVE, "circle"), "EQUATION"]),
    # One of the two is a point, and it must exist.
    ("incident", [Place(POINT, "point"), Place(CURVE, "circle")]),
    ("incident", [Place(CURVE, "circle"), Place(POINT, "point")]),
    # A conic touches only a line.
    ("tangent", [Place(LINE | {"circle"}, "circle"), Place(LINE | {"circle"}, "circle")]),
    ("tangent", [Place(LINE | {"circle"} | CONIC, "line"), Place(LINE | {"circle"} | CONIC, "line")]),
    ("curvetangent", [Place({"circle"} | CONIC | {"function", "polarfunction", "parametriccurve", "envelope",
                                                  "circleenvelope"}, "circle"), L(), P()]),
    ("circle", ["cz", P(), P()]),
    ("circle", ["cz", P()]),
    ("ellipse", ["ez", P(), P(), P()]),
    ("hyperbola", ["ez", P(), P(), P()]),
    ("parabola", ["ez", P(), P()]),
    ("reflectiontransform", ["rz", L()]),
    ("dilationtransform", ["dz", P(), "2"]),
    ("rotationtransform", ["rz", P(), "1"]),
    ("translationtransform", ["tz", Place({"vector"}, "vector")]),
    ("transformimage", ["IMAGE", Place({"transformation"}, "transformation"), Place(TRANSFORMABLE, "point")]),
    ("transformcurve", ["IMAGE", Place({"transformation"}, "transformation"), Place(TRANSFORMABLE, "circle")]),
    # The parameter is a variable, declared or not.
    ("locus", ["Lz", Place(POINT_PLACE, "point", moved=True), Place(VARIABLE, "variable"), "0", "1"]),
    ("envelope", ["Ez", Place(LINE | {"circle"}, "line", moved=True), Place(VARIABLE, "variable"), "0", "1"]),
    ("family", ["Fz", Place(POINT | CURVE, "circle", moved=True), Place(VARIABLE, "variable"), "0", "1"]),
    ("value", [Place({"unknown"}, "unknown"), "1"]),
    ("mass", [Place(POINT, "point"), "1"]),
    ("motor", [Place({"constraint"}, "constraint"), "1"]),
    ("freeconstraint", [Place({"constraint"}, "constraint")]),
    ("simulate", [Place({"constraint"}, "constraint")]),
    ("animate", [Place(VARIABLE, "variable")]),
    ("displayproperties", [Place(POINT | CURVE, "point"), "color=red"]),
    # A new name: any word that is not two point names, a number too.
    ("function", [Place(NEW_NAME, "unknown"), "x^2"]),
    ("polarfunction", [Place(NEW_NAME, "unknown"), "1"]),
    ("parametriccurve", [Place(NEW_NAME, "unknown"), "cos(t)", "sin(t)"]),
    ("spring", [Place(POINT, "point"), Place(POINT, "point"), "springconstant=1"]),
]

# The equation each kind is given by the equation word: one it can meet.
EQUATIONS = {"line": '"x+2*y=3"', "segment": '"x+2*y=3"', "vector": '"x+2*y=3"', "circle": '"x^2+y^2=4"',
             "ellipse": '"x^2/9+y^2/4=1"', "hyperbola": '"x^2/9-y^2/4=1"', "parabola": '"y=x^2"'}

KIND_DIAGNOSTICS = {"type_error", "invalid_identifier_error", "nonexistent_identifier_error", "parse_error",
                    "duplicate_identifier_error"}


def program(word, args, place, kind):
    """The program of a row and the number of the line under test."""
    setup, words, i = [], [], 0
    variable = None
    for k, arg in enumerate(args):
        if isinstance(arg, str):
            words.append(arg)
            continue
        i += 1
        chosen = kind if k == place else arg.default
        if arg.moved and k != place:
            # An object the row's variable moves: on a circle at the variable's angle.
            variable = variable or "um"
            setup += [f"circle km Om", f"parametric Qm km {variable}"]
            name = {"point": "Qm", "line": "gm", "circle": "cm"}[chosen]
            if chosen == "line":
                setup += ["line gm", "incident Qm gm", "perpendicular gm OmQm"]
            elif chosen == "circle":
                setup += ["point Rm", "circle cm Qm Rm"]
            words.append(name)
            continue
        lines, name = make(chosen, i)
        setup += lines
        words.append(name)
    # The row's variable: the one a moved object follows, else a fresh one.
    for k, arg in enumerate(args):
        if not isinstance(arg, str) and arg.default == "variable" and k != place and variable:
            words[k] = variable
    text = " ".join(words)
    if "EQUATION" in text:
        text = text.replace("EQUATION", EQUATIONS.get(base(kind) if place == 0 else "circle", '"x^2+y^2=4"'))
    if "IMAGE" in text:
        source = base(kind) if place == 2 else args[2].default
        text = text.replace("IMAGE", "Z8" if source == "point" else ("Z8Z9" if source == "segment" else "imz"))
    body = setup + [f"{word} {text}"]
    body.append("coordinates Zend 1 2")
    return "\n".join(body) + "\n", len(setup) + 1


def rows(only=None):
    out = []
    forms = {}
    for word, args in WORDS:
        if only and word not in only:
            continue
        # A word written in several forms is told apart by its form's number.
        forms[word] = forms.get(word, 0) + 1
        form = word if forms[word] == 1 else f"{word}#{forms[word]}"
        for place, arg in enumerate(args):
            if isinstance(arg, str):
                continue
            for kind in KINDS:
                expect = "built" if base(kind) in arg.takes else "said"
                # A curve whose shape its own line fixes meets another equation only by chance:
                # the equation is a true overconstraint, not a kind the word refuses.
                if word == "equation" and (base(kind) in GRAPHS or kind == "equationconic"):
                    expect = "over"
                # A family looks its object up once every line is read: a later line may make it.
                if word == "family" and place == 1 and kind in ("unknown", "number"):
                    expect = "either"
                # The point inside a triangle is not made by the line: named by none, it is a
                # placement the search cannot meet.
                if word == "insidetriangle" and place == 0 and kind == "unknown":
                    expect = "unmet"
                # A circle or a line the row's variable does not move has no envelope: each member
                # is the one circle or line, and the line is said.
                if word == "envelope" and place == 1 and base(kind) in LINE | {"circle"}:
                    expect = "over"
                # A fresh variable in the variable's place moves nothing the line follows: the
                # envelope is of one line, and is said as well.
                if word == "envelope" and place == 2 and expect == "built":
                    expect = "over"
                # Restyling a variable or a transformation, which draw nothing, changes nothing.
                if word == "displayproperties" and kind in ("variable", "transformation", "constraint"):
                    expect = "either"
                text, line = program(word, args, place, kind)
                out.append((f"{form} {place} {kind} {expect}", text, line))
    return out


# The rows of the kinds that were said as an overconstraint, passed in silence or placed as if
# they were points: each sample keeps them.
def kept_in_every_sample(label):
    word, place, kind, _ = label.split()
    place = int(place)
    if kind == "vector":
        return word in ("parallel", "perpendicular", "angle#2", "slope", "direction", "distance", "project",
                        "tangent#2", "curvetangent")
    if word in ("incident", "incident#2"):
        return kind in ("line", "circle", "function")
    if word == "insidetriangle":
        return place == 0 and kind in ("line", "circle")
    if word == "envelope" and place == 1 and base(kind) in LINE:
        return True
    if word == "envelope" and place == 2:
        return kind in ("point", "number", "variable", "unknown")
    if word in ("locus", "family") and place == 2:
        return kind in ("point", "number")
    if word == "family" and place == 1:
        return kind in ("variable", "transformation", "constraint")
    if word == "animate":
        return kind in ("point", "number")
    return False


# Figures of kinds the word takes that the solver or the search cannot always build: the line is
# refused on its own line, at some seeds or at all, and the rest of the program runs. Each is
# counted and printed as a limit, not as a fault, with its reason.
KNOWN_LIMITS = {}
LIMIT_DIAGNOSTICS = {"overconstraint_error", "placement_error"}


def judge(result, line, expect, exit_status, timed_out, limit=False):
    """A fault's description, or "" for a right run; and the test line's outcome."""
    if timed_out:
        return "hang", "hang"
    if exit_status != 0:
        return f"exit {exit_status}", "exit"
    try:
        doc = json.loads(result)
    except ValueError:
        return "no JSON result", "exit"
    errors = doc.get("errors", [])
    own = [e for e in errors if e.get("line") == line]
    others = [e for e in errors if e.get("line") != line]
    outcome = "built" if not own else ",".join(sorted({e.get("type", "?") for e in own}))
    if others:
        return "other lines said: " + "; ".join(f"{e.get('line')} {e.get('message')}" for e in others), outcome
    if "name='Zend' x='1' y='2'" not in doc.get("xml", ""):
        return "the last line was not built", outcome
    if own:
        kinds = {e.get("type") for e in own}
        if expect == "over" and kinds == {"overconstraint_error"}:
            return "", outcome
        if expect == "unmet" and kinds == {"placement_error"}:
            return "", outcome
        if limit and kinds <= LIMIT_DIAGNOSTICS:
            return "", "limit"
        if not kinds <= KIND_DIAGNOSTICS:
            return "said as " + "; ".join(e.get("message", "") for e in own), outcome
        if expect == "built":
            return "refused: " + "; ".join(e.get("message", "") for e in own), outcome
    elif expect in ("said", "over", "unmet"):
        return "silent", outcome
    return "", outcome


def run_one(binary, text, seed, nooptimize):
    try:
        r = subprocess.run([binary, f"seed={seed}", "timeout=10"] + (["nooptimize"] if nooptimize else []),
                           input=text.encode(), capture_output=True, timeout=120)
        return r.stdout.decode(errors="replace"), r.returncode, False
    except subprocess.TimeoutExpired:
        return "", -1, True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary", nargs="?")
    ap.add_argument("-j", type=int, default=3)
    ap.add_argument("--seeds", default="1")
    ap.add_argument("--only", default="")
    ap.add_argument("--kinds", default="", help="only the rows of these kinds (comma separated)")
    ap.add_argument("--programs", action="store_true")
    ap.add_argument("--nooptimize", action="store_true")
    ap.add_argument("--sample", type=int, default=1, help="every K-th row, and the rows each sample keeps")
    ap.add_argument("-v", action="store_true")
    a = ap.parse_args()
    only = set(a.only.split(",")) if a.only else None
    table = [row for k, row in enumerate(rows(only)) if k % a.sample == 0 or kept_in_every_sample(row[0])]
    if a.kinds:
        kinds = set(a.kinds.split(","))
        table = [row for row in table if row[0].split()[2] in kinds]
    if a.programs:
        out = sys.stdout.buffer
        for label, text, line in table:
            out.write(f"{label} {line}".encode() + b"\0" + text.encode() + b"\0")
        return 0
    if not a.binary:
        ap.error("the binary is needed")
    # Seeds as "1,2,5" or "1-20".
    seeds = []
    for part in a.seeds.split(","):
        low, _, high = part.partition("-")
        seeds += range(int(low), int(high or low) + 1)
    jobs = [(label, text, line, seed) for label, text, line in table for seed in seeds]
    if not jobs:
        print("no rows")
        return 1
    faults = limits = 0
    with concurrent.futures.ThreadPoolExecutor(a.j) as pool:
        results = pool.map(lambda j: run_one(a.binary, j[1], j[3], a.nooptimize), jobs)
        for (label, text, line, seed), (out, status, hung) in zip(jobs, results):
            key = tuple(label.split()[:3])
            fault, outcome = judge(out, line, label.split()[-1], status, hung, key in KNOWN_LIMITS)
            if outcome == "limit" and not fault:
                limits += 1
                print(f"LIMIT {label} seed={seed}: {KNOWN_LIMITS[key]}")
            elif fault:
                faults += 1
                print(f"FAULT {label} seed={seed}: {fault}")
                if a.v:
                    print("    " + text.replace("\n", "\n    "))
            elif a.v:
                print(f"ok    {label} seed={seed}: {outcome}")
    print(f"{len(jobs)} runs, {faults} faults, {limits} at a known limit")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
