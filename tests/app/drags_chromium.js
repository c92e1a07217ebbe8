// A handle dragged with real mouse events along a path that crosses a branch's limit (a point
// dragged through where its tangent stops existing, a circle's contact flipping, a meeting of two
// circles past its limit), against the solver's own run at each step with the dragged point and
// every labelled point sketched where the page stands: the page builds the solver's figure (the
// dragged point under the pointer, every labelled point where the solver puts it), or both refuse
// (the page keeps its last sound figure, the solver moves the dragged point off its sketch, builds
// the step only by moving another free point the drag holds, or reports an error). After the path
// a second handle is dragged a little: the figure stays on the branch the page shows. Each
// program runs at a sample of seeds 1 to 10 (every seed with
// LUMBRA_TEST_SEEDS=all), without console errors; the sweep's figures (drags, built by both,
// refused by both) are printed.
// Arguments: lumbra. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFile} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, watchedClient, loadPage, sampledSeeds, VIEW, clientOf, worldOf, labelledPoints} =
    require("./chromium_page.js");
const {readXml} = require("./interaction_chromium.js");

const [lumbra, ...exampleDirs] = process.argv.slice(2);
const exampleFiles = exampleDirs.flatMap((d) => fs.readdirSync(d).filter((f) => f.endsWith(".lmb")).sort()
    .map((f) => path.join(d, f)));
const only = process.env.LUMBRA_DRAGS_ONLY;
// LUMBRA_DRAGS_NOOPTIMIZE=1 runs the page and the solver with nooptimize.
const MODE = process.env.LUMBRA_DRAGS_NOOPTIMIZE ? ["nooptimize"] : [];

// Each program's dragged point, the world path it is dragged along (from where it stands, in
// steps of the path), and the point dragged after it.
// Each program's dragged point, the world path it is dragged along (from where it stands, in
// steps of the path), the point dragged after it, how its relations hold on the page's points and
// circles (the solver's own figure there takes a branch of its choosing) and which branch the
// page's figure stands on; a row that keeps has the page keep every point where it stood where it
// refuses a step.
const near = (a, b) => Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b));
const apart = (p, q) => Math.hypot(p[0] - q[0], p[1] - q[1]);
const PROGRAMS = [
    {name: "a circle's contact flipping as its centre is dragged inside the other", drag: "M", then: "O",
     path: [[1.6, 0.2], [1.2, 0.1], [0.8, 0.1], [0.5, 0.2], [0.3, 0.1], [0.6, -0.3], [1.5, 0.2], [2.5, 0.1]],
     holds: (p, circles) => {
         const c = circles.find((k) => near(k[2], 1) && near(k[0], p.O[0]) && near(k[1], p.O[1]));
         const e = circles.find((k) => k !== c && near(k[0], p.M[0]) && near(k[1], p.M[1]));
         return !!c && !!e && e[2] > 0 && [1 + e[2], Math.abs(1 - e[2])].some((d) => near(apart(p.O, p.M), d));
     },
     // Which circle holds the other, or neither.
     branch: (p, circles) => {
         const e = circles.find((k) => near(k[0], p.M[0]) && near(k[1], p.M[1]) && !near(apart(p.O, p.M), 0));
         return !e ? "?" : near(apart(p.O, p.M), 1 + e[2]) ? "apart" : e[2] < 1 ? "e in c" : "c in e";
     },
     // Whether the branch has a figure with the points where they stand.
     can: (branch, p) => branch === "apart" ? apart(p.O, p.M) > 1 : branch === "e in c" ? apart(p.O, p.M) < 1 : true,
     program: "point O sketch=(0,0)\ncircle c O\nradius c 1\npoint M sketch=(2,0)\ncircle e M\ntangent c e\n"},
    // Two circles about the one centre touching the other circle: both contacts flip together.
    {name: "two circles' contacts flipping as their centre is dragged inside the other", drag: "M", then: "O",
     path: [[1.6, 0.2], [1.2, 0.1], [0.8, 0.1], [0.5, 0.2], [1.5, 0.2]],
     holds: (p, circles) => {
         const about = circles.filter((k) => near(k[0], p.M[0]) && near(k[1], p.M[1]) && !near(k[2], 1));
         return circles.length === 3 && about.length === 2 && about.every((e) => e[2] > 0 &&
             [1 + e[2], Math.abs(1 - e[2])].some((d) => near(apart(p.O, p.M), d)));
     },
     branch: (p, circles) => circles.filter((k) => near(k[0], p.M[0]) && near(k[1], p.M[1]))
         .map((e) => near(apart(p.O, p.M), 1 + e[2]) ? "apart" : e[2] < 1 ? "e in c" : "c in e").sort().join(", "),
     can: (branch, p) => !branch.includes(apart(p.O, p.M) > 1 ? "e in c" : "apart"),
     program: "point O sketch=(0,0)\ncircle c O\nradius c 1\npoint M sketch=(2,0)\ncircle e M\ntangent c e\n" +
              "circle f M\ntangent c f\n"},
    {name: "a point dragged through its tangent's limit", drag: "P", then: "O",
     path: [[2, 0.5], [1.3, 0.3], [0.7, 0.2], [0.2, 0.1], [-1.3, 0.6], [-1.1, -0.9], [0.3, -0.2], [1.8, -0.6]],
     holds: (p) => near(apart(p.O, p.T), 1) &&
                   near((p.P[0] - p.T[0]) * (p.T[0] - p.O[0]) + (p.P[1] - p.T[1]) * (p.T[1] - p.O[1]), 0),
     // Which side of OP the contact is on.
     branch: (p) => Math.sign((p.P[0] - p.O[0]) * (p.T[1] - p.O[1]) - (p.P[1] - p.O[1]) * (p.T[0] - p.O[0])),
     program: "point O sketch=(0,0)\ncircle c O\nradius c 1\npoint P sketch=(3,0.5)\nline t\nincident P t\n" +
              "tangent t c\npoint T\nincident T t\nincident T c\nsegment P T\n"},
    // A meeting of two circles the solve places in closed form, made by two incidences of a point
    // and by the intersection word: the drag keeps the branch the page is on, as the run given
    // the points where they stand does, not the root nearest where the run's layout first drew it.
    ...[["two incidences", "point C\nincident C c\nincident C d\n"], ["the intersection word", "intersection C c d\n"]]
        .map(([made, lines]) => ({
        name: `a meeting of two circles dragged past its limit${made === "two incidences" ? "" : `, by ${made}`}`,
        drag: "B", then: "A", path: [[3, 0.5], [3.8, 0.5], [4.6, 0.4], [3.5, -0.2], [2, -0.5], [0.5, 0.3], [-1.5, 0.2]],
        holds: (p) => near(apart(p.A, p.C), 2) && near(apart(p.B, p.C), 2),
        // Which side of AB the meeting is on.
        branch: (p) => Math.sign((p.B[0] - p.A[0]) * (p.C[1] - p.A[1]) - (p.B[1] - p.A[1]) * (p.C[0] - p.A[0])),
        program: "point A sketch=(0,0)\npoint B sketch=(2,0.5)\ncircle c A\nradius c 2\ncircle d B\nradius d 2\n" +
                 `${lines}segment A C\nsegment B C\n`})),
    // The same meeting as one centre is dragged round the other in short steps: the meeting
    // stays on its side of the centres' line as the line turns, wherever the run's start lay.
    {name: "a meeting of two circles as one centre goes round the other", drag: "B", then: "A",
     path: Array.from({length: 25}, (_, k) => [Math.cos(0.25 + k * Math.PI / 12), Math.sin(0.25 + k * Math.PI / 12)]),
     holds: (p) => near(apart(p.A, p.C), 2) && near(apart(p.B, p.C), 2),
     branch: (p) => Math.sign((p.B[0] - p.A[0]) * (p.C[1] - p.A[1]) - (p.B[1] - p.A[1]) * (p.C[0] - p.A[0])),
     program: "point A sketch=(0,0)\npoint B sketch=(2,0.5)\ncircle c A\nradius c 2\ncircle d B\nradius d 2\n" +
              "intersection C c d\nsegment A C\nsegment B C\n"},
    // A point held off a chord of a circle by its distance from one end and the angle its side
    // makes with the chord, dragged round: the page keeps the angle between the two sides, each
    // from the first end of its name, as the solver does.
    {name: "a point at an angle to a chord of a circle dragged round its end", drag: "V", then: "V",
     path: [[2.6, -0.8], [2.9, -0.2], [2.5, 0.7], [1.6, 0.9], [1.1, 0.2], [1.3, -0.8]],
     holds: (p) => {
         const [u, v] = [[p.V[0] - p.R[0], p.V[1] - p.R[1]], [p.Q[0] - p.R[0], p.Q[1] - p.R[1]]];
         return near(apart(p.R, p.V), 1) && near(Math.hypot(...p.R), 2) && near(Math.hypot(...p.Q), 2) &&
                near(Math.atan2(Math.abs(u[0] * v[1] - u[1] * v[0]), u[0] * v[0] + u[1] * v[1]), 13 / 5);
     },
     // Which side of the chord the point is on.
     branch: (p) => Math.sign((p.Q[0] - p.R[0]) * (p.V[1] - p.R[1]) - (p.Q[1] - p.R[1]) * (p.V[0] - p.R[0])),
     program: "coordinates O 0 0\ncircle k O\nradius k 2\npoint R sketch=(2,0)\nincident R k\npoint Q sketch=(0,2)\n" +
              "incident Q k\npoint V sketch=(2.2,-1)\ndistance R V 1\nangle RV RQ 13/5 quadrant=0\n"},
    // A triangle turned over as a corner is dragged across the opposite side: its excircle's
    // radius, as the page reckons it, turns below 0 while the circle of places stays the one the
    // solver builds.
    {name: "an excircle as its triangle is turned over", drag: "C", then: "B",
     path: [[1.2, 2], [1.5, 1], [1.8, 0.4], [2, -0.3], [2.2, -0.8], [1.6, -1]],
     holds: (p, circles) => {
         const gap = (q, a, b) => Math.abs((b[0] - a[0]) * (q[1] - a[1]) - (b[1] - a[1]) * (q[0] - a[0])) / apart(a, b);
         const e = circles.find((k) => near(k[0], p.E[0]) && near(k[1], p.E[1]));
         return !!e && [[p.A, p.B], [p.B, p.C], [p.C, p.A]].every(([a, b]) => near(gap(p.E, a, b), Math.abs(e[2])));
     },
     branch: () => "the one excircle",
     program: "point A sketch=(0,0)\npoint B sketch=(4,0)\npoint C sketch=(1,3)\ntriangle A B C\n" +
              "excircle e E S A B C\n"},
    // A triangle about an excircle an equation fixes, a corner dragged into the circle and out:
    // no triangle has a corner inside its excircle, and the page keeps its figure where the
    // solver moves the corner off its sketch, where it built the corner elsewhere from the others.
    {name: "a corner of a triangle about a fixed excircle dragged into the circle", drag: "B", then: "C", keeps: true,
     path: [[-1.6, -1.1], [-1.48, -0.53], [-1.02, -1.06], [-1.63, -1.58], [-2.53, -1.2]],
     holds: (p, circles) => {
         const gap = (q, a, b) => Math.abs((b[0] - a[0]) * (q[1] - a[1]) - (b[1] - a[1]) * (q[0] - a[0])) / apart(a, b);
         return circles.length === 1 && near(circles[0][0], 0) && near(circles[0][1], 0) && near(Math.abs(circles[0][2]), 2) &&
                [[p.A, p.B], [p.B, p.C], [p.C, p.A]].every(([a, b]) => near(gap([0, 0], a, b), 2));
     },
     branch: () => "the one excircle",
     program: "point A sketch=(-4.74,2.41)\npoint B sketch=(-1.92,-0.83)\npoint C sketch=(-2.24,2.2)\n" +
              "excircle c E T A B C\nequation c \"x^2+y^2=4\"\n"},
    // The circle through a triangle's corners as a corner is dragged across the opposite side: its
    // radius stays a length, and a point on it stays nearest where it stood, on the ray from the
    // new centre through its last place, as the solver places it (not turned to the far side).
    {name: "a circumcircle as its triangle is turned over", drag: "C", then: "B",
     path: [[1.2, 1.2], [1.4, 0.5], [1.5, -0.4], [1.7, -1.2], [1.3, -2]],
     holds: (p, circles) => {
         const u = circles.find((k) => near(k[0], p.O[0]) && near(k[1], p.O[1]));
         return !!u && u[2] > 0 && [p.A, p.B, p.C, p.P].every((q) => near(apart(p.O, q), u[2]));
     },
     branch: (p) => Math.round(1e6 * Math.atan2(p.P[1] - p.O[1], p.P[0] - p.O[0])),
     follows: (last, p) => {
         const [u, v] = [last.P, p.P].map((q) => [q[0] - p.O[0], q[1] - p.O[1]]);
         return u[0] * v[0] + u[1] * v[1] > 0 && Math.abs(u[0] * v[1] - u[1] * v[0]) <= 1e-9 * Math.hypot(...u) * Math.hypot(...v);
     },
     program: "point A sketch=(0,0)\npoint B sketch=(4,0)\npoint C sketch=(1,2)\ncircumcircle u O A B C\n" +
              "point P\nincident P u\n"},
    // A cyclic quadrilateral whose circle follows a dragged vertex: the vertex the page places on
    // the circle by its bearing from the centre is placed again from where it stood, as the
    // solver places it, on the circle as moved, so every labelled point is the solver's.
    {name: "a cyclic quadrilateral's circle following a dragged vertex", drag: "F", then: "D", places: true,
     path: [[4, -9.2], [5.5, -8.4], [7, -6.8], [7.4, -6.1], [6.8, -7.6]],
     holds: (p) => ["D", "F", "G", "H"].every((l) => near(apart(p.W, p[l]), apart(p.W, p.D))),
     branch: () => "the one circle",
     program: "point D sketch=(2.9,-4.4)\npoint F sketch=(2.9,-9.1)\npoint G sketch=(6.3,-5.6)\n" +
              "point H sketch=(4.6,-4.3)\ncyclicpolygon w W D F G H\n"},
    // A point the solver keeps between a segment's ends as the segment is shortened past it: the
    // page puts it at its share of the way, as the solver does, where it refused the drag.
    {name: "a point on a segment as the segment is shortened past it", drag: "B", then: "A",
     path: [[3, 0.2], [2, 0.3], [1, 0.2], [0.4, 0.1], [0.2, -0.1], [1.5, 0.3], [3.5, 0]],
     holds: (p) => {
         const [s, q] = [[p.B[0] - p.A[0], p.B[1] - p.A[1]], [p.D[0] - p.A[0], p.D[1] - p.A[1]]];
         const along = (s[0] * q[0] + s[1] * q[1]) / (s[0] * s[0] + s[1] * s[1]);
         return Math.abs(s[0] * q[1] - s[1] * q[0]) <= 1e-9 * Math.max(1, Math.hypot(...s)) && along >= 0 && along <= 1;
     },
     branch: () => "the one segment",
     program: "point A sketch=(0,0)\npoint B sketch=(4,0)\nsegment AB\npointonsegment D AB\n"},
    // Where a fixed line meets an ellipse, a meeting the page gives a parameter along the ellipse
    // for its handle: the page holds it on the line, as the solver does, and refuses a drag
    // along the ellipse, where it moved the point off the line.
    {name: "a meeting of a line and an ellipse dragged along the ellipse", drag: "T", then: "T",
     path: [[3.0584, 1.9843], [2.2066, 2.1237], [1.0557, 2.0147], [-0.1539, 1.4381]],
     holds: (p) => Math.abs(p.T[0] - p.T[1] - 1) <= 1e-9 * Math.max(1, Math.hypot(...p.T)),
     branch: () => "the one meeting",
     program: "coordinates A 0 0\ncoordinates B 4 0\ncoordinates C 1 2\nellipse e A B C\ncoordinates P 0 -1\n" +
              "line l\nincident P l\nslope l 1\npoint T\nincident T e\nincident T l\n"},
    // The same in a figure a thousandth across: the page measures the meeting's place on the line
    // by the figure's extent, as the solver does, where a conic's coefficients, far larger than
    // its lengths, let the page carry the point off the line.
    {name: "a meeting of a line and an ellipse a thousandth across dragged along the ellipse", drag: "T", then: "T", reach: 1e-3,
     path: [[0.0030584, 0.0019843], [0.0022066, 0.0021237], [0.0010557, 0.0020147], [-0.0001539, 0.0014381]],
     holds: (p) => Math.abs(p.T[0] - p.T[1] - 0.001) <= 1e-12,
     branch: () => "the one meeting",
     program: "coordinates A 0 0\ncoordinates B 0.004 0\ncoordinates C 0.001 0.002\nellipse e A B C\n" +
              "coordinates P 0 -0.001\nline l\nincident P l\nslope l 1\npoint T\nincident T e\nincident T l\n"},
    // A point on a function graph of a given range dragged past the range's end: the solver folds
    // the point's place back across the range, and so does the page.
    {name: "a point on a graph dragged past the end of its range", drag: "Q", then: "P", places: true,
     path: [[2.5, 0.6], [2.9, 1.1], [3.05, 1.2], [3.3, 1.3], [3.1, 1], [2.6, 0.7]],
     holds: (p) => near(p.Q[1], p.Q[0] * p.Q[0] / 4 - 1) && Math.abs(p.Q[0]) <= 3,
     branch: () => "the one graph",
     program: "function f x^2/4-1 -3 3\npoint Q sketch=(2,0)\nincident Q f\npoint P sketch=(-2,1)\n"},
    // A point dragged along an ellipse, a hyperbola (across to its other branch) and a curve of a
    // parameter: the solver puts a point that stands off an ellipse where the ray from the centre
    // through it meets the ellipse, off a hyperbola at the same offset from the transverse axis on
    // the branch of its side, and off a curve at the foot of the perpendicular, and so does the
    // page, to the precision of the doubles; a focus dragged after it carries the point along.
    // The curve's pointer keeps within a few pixels of the curve, where the solver's own steps
    // towards the foot take it there.
    {name: "a point dragged along an ellipse", drag: "P", then: "F1", places: true,
     path: [[1.5, 1.2], [0.3, 1.6], [-1.2, 0.9], [-2.5, -0.3], [0.5, -1.5]],
     holds: (p) => near(apart(p.P, p.F1) + apart(p.P, p.F2), apart(p.Q, p.F1) + apart(p.Q, p.F2)),
     branch: () => "the one ellipse",
     program: "point F1 sketch=(-2,0)\npoint F2 sketch=(2,0)\npoint Q sketch=(0,1)\nellipse e F1 F2 Q\n" +
              "point P sketch=(1,0.8)\nincident P e\n"},
    {name: "a point dragged along a hyperbola", drag: "P", then: "G1", places: true,
     path: [[2.2, 0.8], [2.3, 1.1], [1.7, -0.5], [1.9, -0.8], [-1.8, 0.5]],
     holds: (p) => near(Math.abs(apart(p.P, p.G1) - apart(p.P, p.G2)), Math.abs(apart(p.Q, p.G1) - apart(p.Q, p.G2))),
     branch: () => "the one hyperbola",
     program: "point G1 sketch=(-2,0)\npoint G2 sketch=(2,0)\npoint Q sketch=(1.5,0.2)\nhyperbola h G1 G2 Q\n" +
              "point P sketch=(2,1)\nincident P h\n"},
    {name: "a point dragged along a curve of a parameter", drag: "P", then: "A", places: true,
     path: [[0.8776, 0.8415], [0.3624, 0.6755], [-0.4161, -0.7568], [-0.9422, -0.6313], [-0.6536, 0.9894]],
     holds: (p) => Math.abs(p.P[1] * p.P[1] - 4 * p.P[0] * p.P[0] * (1 - p.P[0] * p.P[0])) <= 1e-9,
     branch: () => "the one curve",
     program: "parametriccurve s cos(t) sin(2*t) 0 6.2831853\npoint P sketch=(0.9,0.5)\nincident P s\n" +
              "point A sketch=(2,2)\n"},
    // Far off a curve that bends under the pointer, the steps towards the foot close in by only a
    // share of the way unless they count the bend: the solver and the page put the point at the
    // one foot all the same.
    {name: "a point dragged far off a curve of a parameter", drag: "P", then: "A", places: true,
     path: [[3.6, 1.9], [0.7, 3.4], [-4.1, 1.2], [-3.2, -2.7], [1.3, -3.6]],
     holds: (p) => Math.abs(p.P[0] * p.P[0] / 4 + p.P[1] * p.P[1] - 1) <= 1e-9,
     branch: () => "the one curve",
     program: "parametriccurve s 2*cos(t) sin(t) 0 6.2831853\npoint P sketch=(1.5,0.6)\nincident P s\n" +
              "point A sketch=(4.5,-4)\npoint B sketch=(-4.5,4)\n"},
    // A point declared before the perpendicular bisector it is placed on: the figure starts from
    // the line, its ends hang from it, and the page reads the line and the ends back as they are
    // dragged; K stays half a unit along the line from the foot of the origin.
    {name: "the ends of a perpendicular bisector a point declared before it is placed on", drag: "A", then: "B",
     places: true, path: [[0.4, 1.8], [0.2, 1.4], [0.6, 1.2], [0.1, 1]],
     holds: (p) => {
         const n = [p.B[0] - p.A[0], p.B[1] - p.A[1]], m = [(p.A[0] + p.B[0]) / 2, (p.A[1] + p.B[1]) / 2];
         const s = (m[0] * n[0] + m[1] * n[1]) / (n[0] * n[0] + n[1] * n[1]), foot = [s * n[0], s * n[1]];
         return near(apart(p.K, p.A), apart(p.K, p.B)) && near(apart(p.K, foot), 0.5);
     },
     branch: () => "the one line",
     program: "point K\npoint A sketch=(0.5,1.5)\npoint B sketch=(2.5,0.5)\nperpendicularbisector l2 A B\n" +
              "parametric K l2 0.5\ncoordinates Z 1 2\n"},
    // A circle's centre dragged across a parabola's axis, a point of the circle on the parabola
    // about a fixed vertex: the focus follows the point to within a hundred-thousandth of the
    // vertex, and the page keeps the parabola's coefficients, which divide by the point's offset
    // from the axis to the fourth power, where the solver builds the figure.
    {name: "a circle's centre dragged across a parabola's axis", drag: "A", then: "G1", places: true,
     path: [[1.3, 0.36], [1.05, 0.36], [1.004, 0.36], [0.997, 0.36], [0.9, 0.36]],
     holds: (p) => {
         const f = apart(p.G1, p.G2), u = [(p.G1[0] - p.G2[0]) / f, (p.G1[1] - p.G2[1]) / f];
         const along = (p.K[0] - p.G2[0]) * u[0] + (p.K[1] - p.G2[1]) * u[1];
         return near(apart(p.K, p.A), 1) && near(apart(p.K, p.G1), along + f);
     },
     branch: () => "the one parabola",
     program: "point A sketch=(1.6,0.36)\ncircle d A\nradius d 1\ncoordinates G2 0 0\npoint G1 sketch=(0,0.25)\n" +
              "parabola o G1 G2\npoint K sketch=(0.6,0.36)\nincident d K\nincident K o\n"},
];

// A run that ends with an error of the program (a sketch that names what the program reads as
// another kind) answers with that error and no figure.
function lumbraRun(args, program) {
    return new Promise((resolve, reject) => {
        const child = execFile(lumbra, args, {encoding: "utf8", maxBuffer: 1 << 28}, (error, stdout, stderr) => {
            if (!error) return resolve(JSON.parse(stdout));
            if (error.code === 1 && stderr) return resolve({errors: [{type: "error", command: "", message: stderr.trim()}]});
            reject(error);
        });
        child.stdin.end(program);
    });
}

// The program with the given points sketched where the step stands.
function sketched(program, points) {
    let text = program.replace(/^point (\w+) sketch=\S+$/gm, "point $1");
    return Object.entries(points).map(([l, q]) => `point ${l} sketch=(${q[0]},${q[1]})\n`).join("") + text;
}

// Presses the handle at the world point from, moves the pointer through the world points and
// releases; each step's pointer (the world point under the pixel it lands on) and the page's
// figure as read, and the world size of a pixel.
async function dragPath(client, what, read, index, from, targets) {
    const {Input} = client;
    const js = (expression) => evaluate(client.Runtime, expression);
    const view = await js(VIEW);
    const start = clientOf(view, from[0], from[1]);
    // The canvas takes the pointer's moves only over itself.
    const pixels = targets.map(([x, y]) => {
        const c = clientOf(view, x, y);
        const [cx, cy] = [Math.round(c.x), Math.round(c.y)];
        if (!(cx > view.left && cx < view.right && cy > view.top && cy < view.bottom))
            throw new Error(`${what}: (${x}, ${y}) is off the canvas`);
        return [cx, cy];
    });
    await Input.dispatchMouseEvent({type: "mouseMoved", x: start.x, y: start.y});
    await Input.dispatchMouseEvent({type: "mousePressed", x: start.x, y: start.y, button: "left", clickCount: 1});
    if ((await js("commonGlobal.currentDraggable")) !== index) {
        await Input.dispatchMouseEvent({type: "mouseReleased", x: start.x, y: start.y, button: "left", clickCount: 1});
        throw new Error(`${what}: the press misses handle ${index}`);
    }
    const steps = [];
    for (const [cx, cy] of pixels) {
        await Input.dispatchMouseEvent({type: "mouseMoved", x: cx, y: cy, button: "left"});
        steps.push({pointer: worldOf(view, cx, cy), points: await js(read)});
    }
    const last = steps[steps.length - 1];
    const end = clientOf(view, ...last.pointer);
    await Input.dispatchMouseEvent({type: "mouseReleased", x: end.x, y: end.y, button: "left", clickCount: 1});
    return {steps, pixel: 1 / Math.abs(view.m.m11)};
}

// Every handle of every example page (of the folders given) dragged a little along a path
// round where it stands, at a sample of seeds 1 to 10, judged against the solver's run with
// every labelled point sketched where the page has it and the dragged point at the pointer, and
// every free radius given as the page's drag makes it (a drag holds a circle's hidden point, so
// that its radius follows its centre): the page's labelled points are the solver's, or both refuse (the page keeps its figure, the solver
// reports an error, puts the dragged point off the pointer or builds the step only by moving
// another free handle's point, which the drag holds where it stands). The sampled run drags one handle
// of every fourth page, in turn; LUMBRA_TEST_SEEDS=all drags every handle of every page at every
// seed.
async function sweepExamples(client, files, failures, counts) {
    const js = (expression) => evaluate(client.Runtime, expression);
    // LUMBRA_DRAGS_SEEDS (as "1,2,3") drags every handle of every page at the seeds it lists.
    const listed = process.env.LUMBRA_DRAGS_SEEDS ? process.env.LUMBRA_DRAGS_SEEDS.split(",").map(Number) : null;
    const every = process.env.LUMBRA_TEST_SEEDS === "all" || !!listed;
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-drags-examples-"));
    try {
        for (const [index, file] of files.entries()) {
            if (only && !file.includes(only)) continue;
            if (!every && index % 4 !== 0) continue;
            const program = fs.readFileSync(file, "utf8");
            for (const seed of listed || sampledSeeds(index, 1)) {
                const what = `${path.basename(file)} at seed ${seed}`;
                const answer = await lumbraRun(["app", "xml", `seed=${seed}`, ...MODE], program);
                if (!answer.app) continue;
                const points = labelledPoints(answer.app);
                const labels = Object.keys(points).sort();
                const page = path.join(dir, "page.html");
                fs.writeFileSync(page, answer.app);
                client.errors = [];
                await loadPage(client, page);
                // A page that opens on the view's reader's motion (an animation, a simulation) is
                // not dragged; nor is a handle no labelled point stands on.
                const handles = await js(`typeof dragHandlesList === "undefined" || !dragHandlesList ? [] :
                    dragHandlesList.map((h) => [h.x, h.y])`);
                // The program's free values the page holds among its inputs (a point's parameter on
                // its circle, a free distance), which the run is given as values: a sketch does not
                // carry them.
                const saved = /function qzSaveState\(\)\s*\{\s*return \[([^\]]*)\]/.exec(answer.app);
                const inputs = Number((/function qzStateInputs\(\)\s*\{\s*return (\d+)/.exec(answer.app) || [0, 0])[1]);
                const values = (saved ? saved[1].split(",").map((v) => v.trim()).slice(0, inputs) : [])
                    .filter((v) => /^[A-Za-z]\w*$/.test(v) && !/^u___/.test(v) && new RegExp(`\\b${v}\\b`).test(program));
                // A circle about a point with no radius has a free radius, held by its hidden point:
                // the run would place that point anew, so it is given the radius the page's drag
                // makes, from the circle's centre (under the pointer when it is the one dragged) to
                // the hidden point where the page holds it, as a drag holds every part it does not
                // move and a circle's radius follows its centre.
                const loadFigure = readXml(answer.xml);
                const objects = [...answer.app.matchAll(/^let (JGOB\d+)X = (\S+);\nlet \1Y = (\S+);/gm)]
                    .map((m) => [m[1], Number(m[2]), Number(m[3])]);
                let freeCircles = [...answer.app.matchAll(/drawCircle\(TranMat, ctx, (\w+)X, \1Y, \1R,/g)]
                    .map((m) => m[1]).flatMap((c) => {
                        const [x, y, r] = [`${c}X`, `${c}Y`, `${c}R`].map((v) => Number(new RegExp(`^let ${v} = (\\S+);`, "m")
                            .exec(answer.app)?.[1]));
                        const tol = 1e-9 * loadFigure.size;
                        const id = Object.keys(loadFigure.circles).find((k) => {
                            const [centre, through] = loadFigure.circles[k];
                            if (labels.includes(through) || !loadFigure.hidden.has(through)) return false;
                            const [o, q] = [centre, through].map((n) => loadFigure.points[n]);
                            return o && q && apart(o, [x, y]) <= tol && Math.abs(apart(o, q) - r) <= tol;
                        });
                        if (!id) return [];
                        const [centre, through] = loadFigure.circles[id];
                        const hidden = objects.find(([, hx, hy]) => apart([hx, hy], loadFigure.points[through]) <= tol);
                        return [{id, c, centre: labels.includes(centre) ? centre : null, hidden: hidden ? hidden[0] : null}];
                    });
                // A free line with no sketch (a tangent through a point) the run would draw anew in
                // a direction of its own: it is given the page's line as its sketch.
                const pageLines = [...answer.app.matchAll(/drawInfiniteLine\(wrld, TranMat, ctx, (\w+)A, \1B, \1C,/g)]
                    .map((m) => m[1]);
                const freeLines = [...program.matchAll(/^line (\w+)[ \t]*$/gm)].map((m) => m[1]).flatMap((name) => {
                    const l = loadFigure.lines[name];
                    const v = l && pageLines.find((w) => {
                        const [a, b, c] = ["A", "B", "C"].map((k) => Number(new RegExp(`^let ${w}${k} = (\\S+);`, "m")
                            .exec(answer.app)?.[1]));
                        const [n, m] = [Math.hypot(a, b), Math.hypot(l[0], l[1])];
                        const sign = a * l[0] + b * l[1] < 0 ? -1 : 1;
                        return [a / n - sign * l[0] / m, b / n - sign * l[1] / m, c / n - sign * l[2] / m]
                            .every((d) => Math.abs(d) <= 1e-9 * loadFigure.size);
                    });
                    return v ? [{name, v}] : [];
                });
                const read = `({${labels.map((l) => `${JSON.stringify(l)}: [${points[l]}X, ${points[l]}Y]`)
                    .concat(freeLines.map(({name, v}) => `${JSON.stringify("l " + name)}: [${v}A, ${v}B, ${v}C]`))
                    .concat(values.map((v) => `${JSON.stringify("=" + v)}: ${v}`))
                    .concat(freeCircles.map(({id, c}) => `${JSON.stringify("r " + id)}: ${c}R`))
                    .concat(freeCircles.filter((k) => k.hidden).map(({id, hidden}) =>
                        `${JSON.stringify("h " + id)}: [${hidden}X, ${hidden}Y]`)).join(", ")}})`;
                const radiusOf = ({id, centre, hidden}, at, label, pointer) =>
                    !hidden || !centre ? at["r " + id] : apart(centre === label ? pointer : at[centre], at["h " + id]);
                // The run given the page's values and radii and the points sketched where the step
                // has them.
                const given = (at, label, pointer, probed) => values.reduce((text, v) => {
                    const line = `value ${v} ${at["=" + v]}`;
                    const own = new RegExp(`^value ${v} .*$`, "m");
                    return own.test(text) ? text.replace(own, line) : `${line}\n${text}`;
                }, freeLines.reduce((text, {name}) => text.replace(new RegExp(`^line ${name}[ \t]*$`, "m"),
                    `line ${name} sketch=(${at["l " + name].join(",")})`), program)) + freeCircles.filter((k) => !probed || k.id !== probed.id || probed.by).map((k) =>
                    `radius ${k.id} ${(probed && k.id === probed.id ? probed.by : 1) * radiusOf(k, at, label, pointer)}\n`).join("");
                const at = await js(read);
                const dragged = handles.map((h, i) => [i, labels.find((l) => at[l][0] === h[0] && at[l][1] === h[1])])
                    .filter(([, label]) => label !== undefined);
                // The points whose handles move them themselves: a drag of another handle moves them
                // only where its point carries them.
                const places = await js(`typeof qzFreeHandlePlaces === "function" ? qzFreeHandlePlaces() : []`);
                const freeHandles = dragged.filter(([i]) => places[i]).map(([, label]) => label);
                if (dragged.length === 0) continue;
                // The points a sketch may name: not those a later line declares (a median's foot,
                // a meeting), which the run refuses to have declared twice. A point the program
                // sketches itself is sketched where the step has it instead: its own sketch goes.
                const sketchOf = (names, at, label, pointer, probed) => names.map((l) => {
                    const q = l === label ? pointer : at[l];
                    return `point ${l} sketch=(${q[0]},${q[1]})\n`;
                }).join("") + given(at, label, pointer, probed).replace(/^point (\w+) sketch=\S+/gm,
                    (line, l) => (names.includes(l) ? `point ${l}` : line));
                let everyPoint = await lumbraRun(["xml", `seed=${seed}`, ...MODE], sketchOf(labels, at));
                // A circle whose radius the program fixes after all (a radius line, a tangency) is
                // not given one: the run says the radius line overconstrains it.
                const fixedRadius = new Set(everyPoint.errors.map((e) => /^radius (\S+) /.exec(e.command || ""))
                    .filter((m) => m).map((m) => m[1]));
                // Nor is one whose radius the program's other lines fix (a distance from a circle
                // about the same centre): the run takes the page's radius there as a line met
                // again, and says it against one of those lines once a drag moves it by the
                // rounding. A free radius takes a value a millionth off as the run without it goes;
                // a fixed one is refused.
                const refusals = async (probed) => (await lumbraRun(["xml", `seed=${seed}`, ...MODE],
                    sketchOf(labels, at, undefined, undefined, probed))).errors.length;
                for (const k of freeCircles)
                    if (!fixedRadius.has(k.id) && await refusals({id: k.id, by: 1 + 1e-6}) > await refusals({id: k.id}))
                        fixedRadius.add(k.id);
                if (freeCircles.some((k) => fixedRadius.has(k.id))) {
                    freeCircles = freeCircles.filter((k) => !fixedRadius.has(k.id));
                    everyPoint = await lumbraRun(["xml", `seed=${seed}`, ...MODE], sketchOf(labels, at));
                }
                const declaredLater = new Set(everyPoint.errors.filter((e) => e.type === "duplicate_identifier_error")
                    .map((e) => e.identifier));
                const sketched = labels.filter((l) => !declaredLater.has(l));
                // The lines the program itself has said at load (a diagnostics example's) are not a refusal.
                const said = (run) => run.errors.map((e) => `${e.type} ${e.command}`);
                const unmoved = declaredLater.size === 0 ? everyPoint :
                    await lumbraRun(["xml", `seed=${seed}`, ...MODE], sketchOf(sketched, at));
                const atLoad = new Set(said(unmoved));
                // A point the run does not put where the page has it even before any drag stands on
                // a free part no sketch carries (a line through one point, whose direction the run
                // draws anew): it is not judged.
                // A program the run cannot take with its points sketched (one that reads a name the
                // page labels as an axis) is not judged.
                if (!unmoved.xml) {
                    counts.unstated = (counts.unstated || 0) + 1;
                    continue;
                }
                const still = readXml(unmoved.xml);
                const judged = labels.filter((l) => still && still.points[l] && apart(still.points[l], at[l]) <=
                    1e-9 * Math.max(1, still.size));
                counts.unjudged = (counts.unjudged || 0) + labels.length - judged.length;
                counts.points = (counts.points || 0) + labels.length;
                for (const [i, label] of every ? dragged : [dragged[index % dragged.length]]) {
                    const view = await js(VIEW);
                    const side = Math.min(view.xmax - view.xmin, view.ymax - view.ymin);
                    const start = await js(read);
                    const from = start[label];
                    // The path is turned round along an axis on which it would leave the canvas.
                    const offsets = [[0.06, 0.04], [0.12, -0.03], [0.04, -0.1], [-0.08, -0.05]];
                    const inside = (axis, sign) => offsets.every((o) => {
                        const v = from[axis] + sign * o[axis] * side;
                        const [low, high] = axis === 0 ? [view.xmin, view.xmax] : [view.ymin, view.ymax];
                        return v > low + 0.02 * side && v < high - 0.02 * side;
                    });
                    const [sx, sy] = [0, 1].map((axis) => (inside(axis, 1) || !inside(axis, -1) ? 1 : -1));
                    const path_ = offsets.map(([dx, dy]) => [from[0] + sx * dx * side, from[1] + sy * dy * side]);
                    // A handle another covers (a point on a segment's end, a point dragged onto
                    // another) is not the press's: it is counted, not dragged.
                    const {x: cx, y: cy} = clientOf(view, from[0], from[1]);
                    const under = await js(`dragHandlesList.findIndex((h) => { const v = ${JSON.stringify(view)};
                        const x = v.m.m11 * h.x + v.m.m12 * h.y + v.m.dx, y = v.m.m21 * h.x + v.m.m22 * h.y + v.m.dy;
                        return Math.hypot((x - 0.5) / 2 + v.left - ${cx}, (y - 0.5) / 2 + v.top - ${cy}) <= 8; })`);
                    if (under !== i) {
                        counts.covered = (counts.covered || 0) + 1;
                        continue;
                    }
                    // The points of other free handles the drag holds where they stand: those the run
                    // can fix there with the dragged point fixed a little off where it stands, every
                    // other point sketched where it stands. The others the dragged point carries.
                    const nudge = [from[0] + 1e-6 * sx * side, from[1] + 1e-6 * sy * side];
                    const others = sketched.includes(label) ? freeHandles.filter((l) => l !== label && sketched.includes(l)) : [];
                    const held = (await Promise.all(others.map(async (l) => {
                        const run = await lumbraRun(["xml", `seed=${seed}`, "nooptimize"], sketchOf(sketched, start, label, nudge) +
                            `coordinates ${label} ${nudge[0]} ${nudge[1]}\ncoordinates ${l} ${start[l][0]} ${start[l][1]}\n`);
                        return said(run).every((e) => atLoad.has(e)) && readXml(run.xml) ? l : null;
                    }))).filter((l) => l);
                    let result;
                    try {
                        result = await dragPath(client, `${what}: ${label}`, read, i, from, path_);
                    } catch (e) {
                        // A press the page gives another handle it takes for nearer, or a path off
                        // a canvas the handle stands at the edge of, is counted, not judged.
                        const missed = /the press misses|is off the canvas/.test(e.message);
                        if (missed) counts.covered = (counts.covered || 0) + 1;
                        else failures.push(e.message);
                        continue;
                    }
                    const {steps, pixel} = result;
                    const sketches = steps.map((s) => sketchOf(sketched, s.points, label, s.pointer));
                    const solved = await Promise.all(sketches.map((text) => lumbraRun(["xml", `seed=${seed}`, ...MODE], text)));
                    // The figure a run builds at a step, whether every judged point stands where the
                    // page has it, and whether the dragged point is off the pointer.
                    const verdict = (run, s) => {
                        const size = Math.max(1, ...Object.values(s.points).flatMap((q) => q).map(Math.abs));
                        const figure = said(run).every((e) => atLoad.has(e)) ? readXml(run.xml) : null;
                        const same = !!figure && judged.every((l) => figure.points[l] &&
                            apart(figure.points[l], s.points[l]) <= 1e-9 * Math.max(size, figure.size));
                        // Whether the run builds the step only by moving a point the drag holds, or moves a
                        // sketched point off its sketch.
                        const off = (l) => !figure.points[l] || apart(figure.points[l], l === label ? s.pointer : s.points[l]) > pixel;
                        return {figure, same, offPointer: !figure || apart(figure.points[label], s.pointer) > pixel,
                                offHeld: !!figure && held.some(off), offSketch: !!figure && sketched.some(off)};
                    };
                    // The fit moves free points to make the figure clear (a point on a circle to the far
                    // side, away from other parts, or to the other meeting of its loci), which a drag
                    // does not: where the fitted run builds the figure with a sketched point off its
                    // sketch, the dragged one off the pointer among them, the page is judged against the
                    // run without the fit, which keeps a point where its sketch can stand.
                    const unfitted = await Promise.all(steps.map((s, k) => {
                        const v = verdict(solved[k], s);
                        return MODE.length === 0 && v.figure && !v.same && v.offSketch ?
                            lumbraRun(["xml", `seed=${seed}`, "nooptimize"], sketches[k]) : null;
                    }));
                    // Where the run builds a step by moving a point the drag holds, the run with those
                    // points fixed where they stand and the dragged point at the pointer says whether
                    // the step has a figure the drag can make.
                    const pinned = await Promise.all(steps.map((s, k) => {
                        const v = verdict(solved[k], s);
                        return v.figure && !v.same && v.offHeld ? lumbraRun(["xml", `seed=${seed}`, "nooptimize"], sketches[k] +
                            [[label, s.pointer], ...held.map((l) => [l, s.points[l]])].map(([l, q]) => `coordinates ${l} ${q[0]} ${q[1]}\n`)
                                .join("")) : null;
                    }));
                    let before = start;
                    steps.forEach((s, k) => {
                        counts.drags++;
                        const {figure, same, offPointer} = verdict(solved[k], s);
                        const moved = labels.some((l) => s.points[l][0] !== before[l][0] || s.points[l][1] !== before[l][1]);
                        const unfittedSame = !!unfitted[k] && verdict(unfitted[k], s).same;
                        // A run that builds the step only by moving a point of another free handle,
                        // which the drag holds where it stands, has no figure for the drag.
                        const offHeld = !!pinned[k] && !verdict(pinned[k], s).figure;
                        if (same && moved) counts.built++;
                        else if (unfittedSame && moved) {
                            counts.built++;
                            counts.fitted = (counts.fitted || 0) + 1;
                        } else if (!moved && (offPointer || offHeld)) counts.refused++;
                        else {
                            const worst = figure ? judged.map((l) => [l, figure.points[l] ? apart(figure.points[l], s.points[l]) : NaN])
                                .sort((a, b) => b[1] - a[1])[0] : null;
                            failures.push(`${what}: dragging ${label} to ${s.pointer.map((v) => v.toFixed(4))} the solver ` +
                                          `${figure ? `builds (${offPointer ? "off" : "at"} the pointer)` :
                                             `refuses (${solved[k].errors.find((e) => !atLoad.has(`${e.type} ${e.command}`)).message})`}, ` +
                                          `the page ${moved ? "moves" : "keeps"} its figure` +
                                          (worst ? `, ${worst[0]} ${worst[1].toExponential(2)} apart` : ""));
                        }
                        before = s.points;
                    });
                }
                if (client.errors.length) failures.push(`${what}: console errors ${client.errors.join(" ")}`);
            }
        }
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-drags-"));
    const client = await watchedClient(CDP, port);
    const js = (expression) => evaluate(client.Runtime, expression);
    const failures = [];
    const counts = {drags: 0, built: 0, refused: 0};
    try {
        for (const [index, p] of PROGRAMS.entries()) {
            if (only && !p.name.includes(only)) continue;
            for (const seed of sampledSeeds(index, 2)) {
                const what = `${p.name} at seed ${seed}`;
                const answer = await lumbraRun(["app", `seed=${seed}`, ...MODE], p.program);
                assert.deepStrictEqual(answer.errors, [], `${what}: no errors`);
                const points = labelledPoints(answer.app);
                const labels = Object.keys(points).sort();
                const file = path.join(dir, "page.html");
                fs.writeFileSync(file, answer.app);
                client.errors = [];
                await loadPage(client, file);
                const circles = [...answer.app.matchAll(/drawCircle\(TranMat, ctx, (\w+)X, \1Y, \1R,/g)].map((m) => m[1]);
                const read = `({${labels.map((l) => `${l}: [${points[l]}X, ${points[l]}Y]`).join(", ")}, ` +
                             `qzCircles: [${circles.map((c) => `[${c}X, ${c}Y, ${c}R]`).join(", ")}]})`;
                // The program's free points, sketched in the solver's run where the page has them.
                const free = [...p.program.matchAll(/^point (\w+) sketch=/gm)].map((m) => m[1]);
                const handleOf = async (label) => js(`dragHandlesList.findIndex((h) => h.x === ${points[label]}X &&
                    h.y === ${points[label]}Y)`);
                // Drags the labelled point's handle through the world points.
                const drag = async (label, targets) => {
                    const i = await handleOf(label);
                    if (i < 0) throw new Error(`${what}: no handle on ${label}`);
                    return dragPath(client, what, read, i, (await js(read))[label], targets);
                };
                const first = await drag(p.drag, p.path);
                const at = (await js(read))[p.then];
                // A row's reach scales the second drag to its figure.
                const r = p.reach || 1;
                const second = await drag(p.then, [[at[0] + 0.05 * r, at[1] + 0.04 * r], [at[0] + 0.1 * r, at[1] - 0.03 * r]]);
                for (const [label, {steps, pixel}] of [[p.drag, first], [p.then, second]]) {
                    const solved = await Promise.all(steps.map((s) => {
                        const sketch = Object.fromEntries(free.map((l) => [l, l === label ? s.pointer : s.points[l]]));
                        return lumbraRun(["xml", `seed=${seed}`, ...MODE], sketched(p.program, sketch));
                    }));
                    steps.forEach((s, k) => {
                        counts.drags++;
                        const {qzCircles, ...at} = s.points;
                        const size = Math.max(1, ...Object.values(at).flatMap((q) => q).map(Math.abs));
                        const figure = solved[k].errors.length === 0 ? readXml(solved[k].xml) : null;
                        // The solver builds the dragged figure when it keeps the dragged point on its sketch.
                        const builds = !!figure && apart(figure.points[label], s.pointer) <= 1e-9 * size;
                        const took = apart(at[label], s.pointer) <= pixel;
                        const held = p.holds(at, qzCircles);
                        // Where the program leaves the solver no choice of branch, every labelled
                        // point stands where the solver puts it, the dragged one too (a point on a
                        // curve off which the pointer goes), or both refuse.
                        if (p.places) {
                            const astray = figure ? labels.find((l) => !figure.points[l] ||
                                apart(figure.points[l], at[l]) > 1e-9 * Math.max(size, figure.size)) : undefined;
                            if (figure && astray === undefined && held) counts.built++;
                            else if (!figure && !took) counts.refused++;
                            else
                                failures.push(`${what}: dragging ${label} to ${s.pointer.map((v) => v.toFixed(3))} ` +
                                              (figure ? `the solver puts ${astray} at ${figure.points[astray]}, the ` +
                                                        `page at ${at[astray]}` : "the solver refuses, the page builds"));
                        } else if (builds && took && held) counts.built++;
                        else if (!builds && !took && (!p.keeps || k === 0 || labels.every((l) =>
                            apart(at[l], steps[k - 1].points[l]) === 0))) counts.refused++;
                        else {
                            const page = took ? (held ? "builds it" : "builds a figure off the program's relations") :
                                         p.keeps && !builds ? "moves its figure off the pointer" : "refuses";
                            failures.push(`${what}: dragging ${label} to ${s.pointer.map((v) => v.toFixed(3))} the solver ` +
                                          `${builds ? "builds" : "refuses"}, the page ${page} ${JSON.stringify(s.points)}`);
                        }
                    });
                }
                // The figure stays on the branch the page shows while that branch has a figure for the
                // drag's steps, through the release and the other handle's drag (every side of a
                // tangent from a point and of a meeting of two circles has one where the other has).
                // A row whose branch is where a point stands says how a step follows the last.
                const kept = [...first.steps, ...second.steps];
                let last = null, lastPoints = null;
                for (const [k, s] of kept.entries()) {
                    const label = k < first.steps.length ? p.drag : p.then;
                    const {qzCircles, ...q} = s.points;
                    const took = apart(q[label], s.pointer) <= first.pixel;
                    const branch = took ? p.branch(q, qzCircles) : null;
                    const left = p.follows ? lastPoints !== null && !p.follows(lastPoints, q) :
                        last !== null && branch !== last && (!p.can || p.can(last, q));
                    if (took && left)
                        failures.push(`${what}: dragging ${label} to ${s.pointer.map((v) => v.toFixed(3))} takes the ` +
                                      `figure from ${last} to ${branch}`);
                    last = branch;
                    lastPoints = q;
                }
                if (client.errors.length) failures.push(`${what}: console errors ${client.errors.join(" ")}`);
            }
        }
        const rows = {...counts};
        await sweepExamples(client, exampleFiles, failures, counts);
        console.log(`examples: ${counts.drags - rows.drags} drag steps: ${counts.built - rows.built} built by both ` +
                    `(${counts.fitted || 0} as the run without the fit builds them, the fit moving a sketched point), ` +
                    `${counts.refused - rows.refused} refused by both; ${counts.unjudged || 0} of ${counts.points || 0} labelled ` +
                    `points on free parts no sketch carries; ${counts.covered || 0} handles under another or at the edge; ${counts.unstated || 0} pages whose sketches the run cannot take`);
    } finally {
        await client.close();
        fs.rmSync(dir, {recursive: true, force: true});
    }
    console.log(`${counts.drags} drag steps: ${counts.built} built by both, ${counts.refused} refused by both`);
    assert.deepStrictEqual(failures, [], `${failures.length} failures:\n${failures.join("\n")}`);
}

// Every seed and every handle of every example take far longer than the sampled run.
exitWith(withChromium(run, process.env.LUMBRA_TEST_SEEDS === "all" || process.env.LUMBRA_DRAGS_SEEDS ? 4 * 3600000 : 600000));
