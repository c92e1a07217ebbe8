"""Reads svg drawings (one path a line on stdin) and checks the relation marks
against the segments drawn with them, in world coordinates: every congruence
tick crosses a segment at right angles, the ticks of a segment centred on its
midpoint; every parallel chevron has its tip on a segment's line, the tips of a
segment centred on its midpoint. Exit status 1 with a message on a failure."""
import re
import sys

MARKS = {"CongruenceTick", "ParallelMark", "PerpendicularSymbol", "DistanceSymbol", "MeasurementLine", "AngleSymbol"}
LINE = re.compile(r"<line id='([^']*)' x1='([^']*)' y1='([^']*)' x2='([^']*)' y2='([^']*)'")
TOL = 1e-9


def off_line(p, seg):
    (x1, y1), (x2, y2) = seg
    dx, dy = x2 - x1, y2 - y1
    return abs((p[0] - x1) * dy - (p[1] - y1) * dx) / (dx * dx + dy * dy) ** 0.5


def check(path):
    text = open(path, encoding="utf-8").read()
    lines = [(m[0], ((float(m[1]), float(m[2])), (float(m[3]), float(m[4])))) for m in LINE.findall(text)]
    segments = [s for i, s in lines if i not in MARKS and not i.startswith("inc")]
    ticks = [s for i, s in lines if i == "CongruenceTick"]
    chevrons = [s for i, s in lines if i == "ParallelMark"]
    groups = {}
    for (a, b) in ticks:
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        t = (b[0] - a[0], b[1] - a[1])
        owner = None
        for k, (p, q) in enumerate(segments):
            d = (q[0] - p[0], q[1] - p[1])
            cos = abs(t[0] * d[0] + t[1] * d[1]) / ((t[0] ** 2 + t[1] ** 2) * (d[0] ** 2 + d[1] ** 2)) ** 0.5
            if cos < TOL and off_line(mid, (p, q)) < TOL:
                owner = k
        if owner is None:
            return "%s: tick %s crosses no segment at right angles" % (path, (a, b))
        groups.setdefault(("tick", owner), []).append(mid)
    for k in range(0, len(chevrons), 2):
        tip = chevrons[k][1]
        if chevrons[k + 1][0] != tip:
            return "%s: chevron arms do not meet" % path
        owner = [j for j, s in enumerate(segments) if off_line(tip, s) < TOL]
        if not owner:
            return "%s: chevron tip %s on no segment" % (path, tip)
        groups.setdefault(("tip", owner[0]), []).append(tip)
    for (kind, k), points in groups.items():
        (p, q) = segments[k]
        cx = sum(x for x, _ in points) / len(points)
        cy = sum(y for _, y in points) / len(points)
        if abs(cx - (p[0] + q[0]) / 2) > TOL or abs(cy - (p[1] + q[1]) / 2) > TOL:
            return "%s: %s group not centred on the midpoint of %s" % (path, kind, (p, q))
    return None


def main():
    paths = [line.strip() for line in sys.stdin if line.strip()]
    for path in paths:
        failure = check(path)
        if failure:
            print(failure)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
