// A slider swept with real key presses over its whole range, against the solver's own run at each
// value it reaches: the page builds the figure where the solver builds it, and then every
// distance line of the program holds on the page's points to 1e-9 of the figure's size (or the
// figure is the solver's point by point, or the row's own relations hold on its points and
// circles), or both refuse (the page keeps its last sound figure, the run says the value cannot be
// built). Every slider of the examples is swept too: its figure is the one the solver builds at
// the value when sketched where the page's figure stands. Each program runs at a sample of seeds
// 1 to 10 (every seed with LUMBRA_TEST_SEEDS=all), without console errors; the sweep's figures
// (steps, built by both, refused by both) are printed. A free variable the figure fixes (a row's
// shows) has no slider: its value, shown beside the figure, is the figure's at every step.
// Arguments: lumbra, the examples' folder. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFile} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, watchedClient, loadPage, sampledSeeds, labelledPoints} = require("./chromium_page.js");
const {readXml} = require("./interaction_chromium.js");

const [lumbra, examples] = process.argv.slice(2);
const only = process.env.LUMBRA_SLIDERS_ONLY;
// LUMBRA_SLIDERS_SEEDS (as "1,2,3") runs every program at the seeds it lists.
const listedSeeds = process.env.LUMBRA_SLIDERS_SEEDS ? process.env.LUMBRA_SLIDERS_SEEDS.split(",").map(Number) : null;
const seedsOf = (index) => listedSeeds || sampledSeeds(index, 2);
// LUMBRA_SLIDERS_NOOPTIMIZE=1 runs the page and the solver with nooptimize, as a row's
// nooptimize does for that row.
const MODE = process.env.LUMBRA_SLIDERS_NOOPTIMIZE ? ["nooptimize"] : [];

// A program whose figure the value determines is compared point by point with the solver's
// figure ("same"); one with free parts by its distance lines.
const PROGRAMS = [
    {name: "the apex of two base angles past their flip", variable: "b", same: true,
     program: "value b 0.7 0 1.6\ncoordinates A 0 0\ncoordinates B 4 0\npoint C\nangle C A B b\n" +
              "angle A B C b\ntriangle A B C\ncircumcircle k O A B C\n"},
    {name: "a directed side whose length goes below 0", variable: "d",
     program: "value d 1 -2 2\npoint A\npoint B\ndistance A B d\ndirection AB 0.3\n"},
    // The same side with its length and its direction both over the variable: the page measures
    // each line by its expression.
    {name: "a directed side whose length and direction are expressions", variable: "a", labels: ["A", "B"],
     holds: (p, a) => {
         const [dx, dy] = [p.B[0] - p.A[0], p.B[1] - p.A[1]], turn = 2 / (a + 1), size = Math.max(1, Math.abs(2 * a));
         return Math.abs(Math.hypot(dx, dy) - 2 * a) <= 1e-9 * size && dx * Math.cos(turn) + dy * Math.sin(turn) >= 0 &&
                Math.abs(dx * Math.sin(turn) - dy * Math.cos(turn)) <= 1e-9 * size;
     },
     program: "value a 2 -1 3\ncoordinates A 0 0\npoint B\ndistance A B 2*a\ndirection AB 2/(a+1)\n"},
    {name: "a quadrilateral whose side grows past what its opening angles allow", variable: "s",
     program: "value s 2 1 4\npoint A\npoint B\npoint C\npoint D\ndistance A B 1.5\ndistance B C s\n" +
              "distance C D 2.5\ndistance D A 1.2\npolygon A B C D\n"},
    // A program whose relations are not distance lines says how they hold on its labelled points
    // and its circles.
    {name: "a circle's radius slider below 0", variable: "r", labels: ["O"],
     holds: (p, r, circles) => circles.length === 1 && Math.abs(circles[0][2] - r) <= 1e-9 &&
                              Math.hypot(circles[0][0] - p.O[0], circles[0][1] - p.O[1]) <= 1e-9,
     program: "value r 1 -2.1 1.9\ncoordinates O 0 0\ncircle k O\nradius k r\n"},
    // A circle tangent to a circle whose radius crosses the other's: the contact changes branch
    // (inner, outer) where the solver builds it on the other one.
    {name: "a tangent circle's radius past the other's", variable: "s", labels: ["O", "M"],
     holds: (p, s, circles) => {
         const apart = Math.hypot(p.O[0] - p.M[0], p.O[1] - p.M[1]);
         const along = (p.O[0] - p.M[0]) * Math.sin(0.3) - (p.O[1] - p.M[1]) * Math.cos(0.3);
         return circles.length === 2 && Math.abs(along) <= 1e-9 && (p.O[0] - p.M[0]) * Math.cos(0.3) > 0 &&
                [1 + s, Math.abs(1 - s)].some((d) => Math.abs(apart - d) <= 1e-9) &&
                circles.some((c) => Math.abs(c[2] - s) <= 1e-9) && circles.some((c) => Math.abs(c[2] - 1) <= 1e-9);
     },
     program: "value s 0.5 -1 2\ncircle c O\nradius c 1\npoint M\ndirection OM 0.3\ncircle e M\nradius e s\n" +
              "tangent c e\n"},
    // A circle about a point that a slider carries out of another circle it touches: its radius
    // 1 - s turns to s - 1 on the contact the solver takes. The run at seed 3 opens on the inner
    // contact, the others mostly on the outer: that seed always runs.
    {name: "a circle touching another about a centre carried out of it", variable: "s", labels: ["O", "M"], seeds: [3],
     holds: (p, s, circles) => circles.length === 2 && circles.some((c) => Math.abs(c[2] - 1) <= 1e-9) &&
                               circles.some((c) => [1 + s, Math.abs(1 - s)].some((r) => Math.abs(c[2] - r) <= 1e-9)),
     program: "value s 0.5 0 3\ncoordinates O 0 0\ncircle c O\nradius c 1\ncoordinates M s 0\ncircle e M\n" +
              "tangent c e\n"},
    // Two such circles, each of whose contacts turns where the other's does: the solver builds the
    // value past 1 on both other contacts, which no one switch of the page's branches takes. The
    // run at seed 37 opens on both inner contacts.
    {name: "two circles touching another about centres carried out of it", variable: "s", labels: ["O", "M", "N"],
     seeds: [37],
     holds: (p, s, circles) => circles.length === 3 && circles.some((c) => Math.abs(c[2] - 1) <= 1e-9) &&
                               circles.filter((c) => [1 + s, Math.abs(1 - s)].some((r) => Math.abs(c[2] - r) <= 1e-9))
                                   .length >= 2,
     program: "value s 0.5 0 3\ncoordinates O 0 0\ncircle c O\nradius c 1\ncoordinates M s 0\ncircle e M\n" +
              "tangent c e\ncoordinates N 0 s\ncircle f N\ntangent c f\n"},
    // Three such circles, whose contacts all turn at one value: past 1 the solver builds the
    // figure on all three other contacts, which no switch of one or two steps takes. The run at
    // seed 1246 opens on the three inner contacts.
    {name: "three circles touching another about centres carried out of it", variable: "s",
     labels: ["O", "M", "N", "P"], seeds: [1246],
     holds: (p, s, circles) => circles.length === 4 && circles.some((c) => Math.abs(c[2] - 1) <= 1e-9) &&
                               circles.filter((c) => [1 + s, Math.abs(1 - s)].some((r) => Math.abs(c[2] - r) <= 1e-9))
                                   .length >= 3,
     program: "value s 0.5 0 3\ncoordinates O 0 0\ncircle c O\nradius c 1\ncoordinates M s 0\ncircle e M\n" +
              "tangent c e\ncoordinates N 0 s\ncircle f N\ntangent c f\ncoordinates P -s 0\ncircle g P\n" +
              "tangent c g\n"},
    // A radius and a distance whose sliders reach 0 itself, where the solver builds.
    {name: "a circle's radius slider reaching 0", variable: "r", labels: ["O"],
     holds: (p, r, circles) => circles.length === 1 && Math.abs(circles[0][2] - r) <= 1e-9,
     program: "value r 1 0 2\ncoordinates O 0 0\ncircle k O\nradius k r\n"},
    {name: "a distance slider reaching 0", variable: "d",
     program: "value d 1 0 2\ncoordinates A 0 0\npoint B\ndistance A B d\nsegment A B\n"},
    // Values that divide by the slider's variable: the page moves the figure with them and,
    // where the variable reaches 0, refuses the value the solver cannot build.
    {name: "a distance and a direction over the slider's variable", variable: "a", same: true,
     program: "value a 2 0 3\ncoordinates A 0 0\npoint B\ndistance A B 1/a\ndirection AB 2/(a+1)\n"},
    {name: "a radius over the slider's variable", variable: "a", labels: ["O"],
     holds: (p, a, circles) => circles.length === 1 && Math.abs(circles[0][2] - 1 / a) <= 1e-9,
     program: "value a 2 0 3\ncoordinates O 0 0\ncircle k O\nradius k 1/a\n"},
    // A rotation's free angle that its image's given place fixes: the place on the slider's
    // variable has a figure only where it lies on the image's circle, and the page refuses it
    // elsewhere, as the solver does.
    {name: "a free rotation angle its image's place fixes, the place over the slider's variable", variable: "u",
     same: true, shows: {th: (p) => Math.atan2(p.Q[1], p.Q[0])}, turns: true,
     program: "value u 0 -2 2\ncoordinates O 0 0\nrotationtransform r O th\ncoordinates P 1 0\ntransformimage Q r P\n" +
              "coordinates Q u 1\n"},
    // Free variables the figure moves to meet a distance: a dilation's factor that a distance of
    // its image fixes, and one share of the way along two segments whose points a distance
    // holds, with a slider on a value the figure reads. The page moves the free variable with
    // the slider, as the solver does, where it kept it and left the distance behind (the share
    // may stand on either side of 0, as the seed put it). A free variable the figure fixes so
    // has no slider of its own, which could only be refused: the page shows its value beside
    // the figure, as the figure moves it.
    {name: "a dilation's free factor a distance of its image fixes, the source over the slider's variable",
     variable: "s", labels: ["O", "A", "B"],
     shows: {k: (p) => (p.A[0] * p.B[0] + p.A[1] * p.B[1]) / (p.A[0] * p.A[0] + p.A[1] * p.A[1])},
     holds: (p, s) => {
         const near = (a, b) => Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(s));
         return near(Math.hypot(...p.O), 0) && near(p.A[0], s) && near(p.A[1], 1) && near(Math.hypot(...p.B), 3) &&
                near(p.A[0] * p.B[1] - p.A[1] * p.B[0], 0) && p.A[0] * p.B[0] + p.A[1] * p.B[1] > 0;
     },
     program: "value s 2 1 4\ncoordinates O 0 0\ncoordinates A s 1\ndilationtransform d O k\ntransformimage B d A\n" +
              "distance O B 3\nsegment A B\n"},
    {name: "one share along two segments a distance holds, a segment's end over the slider's variable",
     variable: "a", labels: ["A", "P", "Q"],
     holds: (p, a) => {
         const near = (x, y) => Math.abs(x - y) <= 1e-9 * Math.max(1, Math.abs(a));
         return near(p.A[0], a) && near(p.P[1], 0) && near(p.Q[0], 0) && near(p.P[0] / a, p.Q[1] / 2) &&
                near(Math.hypot(p.P[0] - p.Q[0], p.P[1] - p.Q[1]), Math.sqrt(5));
     },
     program: "value a 2 1 4\ncoordinates O 0 0\ncoordinates A a 0\ncoordinates B 0 2\nparametric P OA s\n" +
              "parametric Q OB s\ndistance P Q sqrt(5)\nsegment P Q\n"},
    // A point at two distances from a fixed point and a free one, the slider's below what keeps
    // the free point where it stands within their reach: the page moves the free point the least
    // way that gives the point a place, as the solver moves it off its sketch, where it kept the
    // value it last took.
    {name: "a point at distances from a fixed and a free point, the free one carried into reach", variable: "s",
     program: "value s 2.5 0.2 3\ncoordinates A 0 0\npoint B sketch=(4,0)\npoint C\ndistance A C 2\ndistance B C s\n"},
    // The same with the slider's distance reaching 0 beside a point on a segment between free
    // points: the figure has a place only where the free points carry the segment's point onto
    // the other circle, which the steps reach to within the rounding, either side of the contact.
    {name: "a point at distances from a free point and a point between free ends, the one slider reaching 0",
     variable: "s", seeds: [4, 6],
     program: "value s 0.414282058502931 0 1\npoint P sketch=(1.18614294759668,-1.34816571408588)\n" +
              "point W sketch=(0.0183059245801025,2.29551994421287)\npointonsegment S PW\npoint M sketch=(2,0)\n" +
              "point Q\ndistance M Q 1.798453705016862\ndistance Q S s\n"},
    // The same beside a point on a segment whose end the slider carries past where the point
    // stood: held back between the ends, the figure is recalculated from there, and the free point
    // is still carried into reach.
    {name: "a free point carried into reach beside a point held between its segment's ends", variable: "s",
     program: "value s 2.5 0.2 3\ncoordinates A 0 0\npoint B sketch=(4,0)\npoint C\ndistance A C 2\ndistance B C s\n" +
              "coordinates W 1 s\nsegment AW\npointonsegment Z AW\n"},
    // The same with an altitude from the free point to the line through the other two: at 0 the
    // point stands on the free one, the altitude's foot on its own vertex, which the solver builds.
    {name: "an altitude's foot on its own vertex, the free point carried into reach", variable: "s",
     program: "value s 1 0 2\ncoordinates R 0 0\npoint S sketch=(-1,0.9)\npoint Q\ndistance R Q 2\n" +
              "distance Q S s\naltitude U S Q R\n"},
    // A free point on the ray of a fixed angle at a point the slider carries: the page keeps the
    // point's place along the ray from the angle's vertex, so it stays on its ray when the vertex
    // passes the foot of where it stood.
    {name: "a free point on the ray of an angle at a vertex the slider carries", variable: "s",
     program: "value s 0.5 -3 3\ncoordinates T 0 s\npoint R sketch=(0.3,0.3)\npoint Q\ndistance T Q 1\n" +
              "angle Q T R 2\npoint W\ncongruent TR QW\ndirection QW 1\nanglebisector b R T Q\nsegment RT\nsegment QT\n"},
    // A point on a line through a circle's centre at a distance from the circle, whose radius
    // slider passes below the distance: the point inside the circle has no place there, and the
    // page builds the one outside it or keeps its figure. The run at seeds 18 and 23 opens on the
    // inner point.
    {name: "a point at a distance from a circle whose radius passes below it", variable: "s", labels: ["R"],
     seeds: [18, 23],
     holds: (p, s) => Math.abs(p.R[1] - 0.5 * p.R[0]) <= 1e-9 && Math.abs(Math.abs(Math.hypot(...p.R) - s) - 0.7) <= 1e-9,
     program: "value s 0.9 0.05 1.5\ncoordinates O 0 0\ncircle k O\nradius k s\nline l\nincident l O\n" +
              "slope l 0.5\npoint R\nincident R l\ndistance k R 0.7\n"},
    // A free point on a segment whose end the slider turns about the other end, the first free
    // point off the segment's line: the page keeps the point's place along the segment from its
    // first end, so the figure the slider leaves is the one it comes back to.
    {name: "a free point on a segment the slider turns", variable: "s",
     program: "point T sketch=(0,-6)\ncoordinates G 1 1\npointonsegment S TG\nvalue s 1.75 0 6.2\n" +
              "point U\ndistance S U 1.5\ndirection SU s\nmidpoint M G S\npointonsegment Z US\n"},
    // A free point at a fixed angle about a fixed vertex, the angle's other arm through a point at
    // a distance from the vertex: the page reads the turn from that point, not from the free one,
    // and a value that needs the arm turned towards a fixed point moves the figure's places.
    {name: "a free point turned about a vertex by the other arm's point", variable: "s",
     program: "value s 3 0.2 4\ncoordinates T 0 0\npoint R sketch=(2,1)\npoint X\nangle X T R 0.7\n" +
              "distance T X 2\ncoordinates F 4 0\npoint P\ndistance X P 1\ndistance F P s\n"},
    // A point at a given angle and distance from a fixed vertex, and a point at distances from it
    // and from a fixed point below the angle's arm: below where the two circles part, the solver
    // builds the angle turned the other way, the point's mirror in the arm, which the page takes too.
    {name: "a point carried into reach by its angle turned the other way", variable: "s",
     program: "value s 2.4 0.6 2.4\ncoordinates A 0 0\ncoordinates B 1 0\npoint P sketch=(0.5,0.8)\nangle B A P 1\n" +
              "distance A P 1\ncoordinates F cos(1) -sin(1)-1.5\npoint R\ndistance P R s\ndistance F R 1\n"},
    // The same with the fixed point nearer the arm: at the slider's start the point has no place
    // on the angle turned the other way, which the page then solves where it has one.
    {name: "a point carried into reach by its angle turned the other way, out of reach at the start", variable: "s",
     program: "value s 3 0.3 3\ncoordinates A 0 0\ncoordinates B 1 0\npoint P sketch=(0.5,0.8)\nangle B A P 1\n" +
              "distance A P 1\ncoordinates F cos(1) -sin(1)-0.5\npoint R\ndistance P R s\ndistance F R 1\n"},
    // A triangle's incircle, and an excircle, whose corner the slider carries across the opposite
    // side, a circle about its contact at a distance from it and the circle's meeting with a
    // line: the corners' turn reverses there, the circle's radius stays positive, the circle on
    // the same sides of the triangle's (all three an incircle's, two an excircle's).
    ...[["incircle", 3], ["excircle", 2]].map(([word, inside]) => ({
        name: `an ${word} whose triangle the slider turns over`, variable: "s2",
        labels: ["P3", "W9", "V4", "W5", "R2", "R", "R5"],
        holds: (p, s, circles) => {
            const near = (a, b) => Math.abs(a - b) <= 1e-9 * 10, apart = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);
            const about = (q) => circles.find((c) => apart(c, q) <= 1e-9 * 10);
            const [k4, k5] = [about(p.W5), about(p.R2)];
            // The signed distance of q from the line through a and b, positive on the side of c.
            const off = (q, a, b, c) => {
                const cross = (u) => (b[0] - a[0]) * (u[1] - a[1]) - (b[1] - a[1]) * (u[0] - a[0]);
                return cross(q) / apart(a, b) * Math.sign(cross(c));
            };
            const [A, B, C] = [p.W9, p.P3, p.V4];
            const sides = [off(p.W5, A, B, C), off(p.W5, B, C, A), off(p.W5, C, A, B)];
            return circles.length === 2 && !!k4 && !!k5 && near(apart(p.P3, p.W9), 1.63805) &&
                   near(apart(p.W9, p.V4), 2.95954) && k4[2] > 0 && sides.every((d) => near(Math.abs(d), k4[2])) &&
                   sides.filter((d) => d > 0).length === inside && near(apart(p.R2, p.W5), k4[2]) &&
                   near(apart(p.R5, p.R2), Math.abs(k5[2])) && near(off(p.R5, p.W9, p.R, p.P3), 0);
        },
        program: "value s1 0.434678\ncoordinates U8 s1 2*sqrt(2)\ncoordinates P3 -2.99 -0.10052\nvalue s2 2.8 0.8 2.8\n" +
                 "point W9\nangle W9 P3 U8 s2\ndistance P3 W9 1.63805\nline l3\nincident P3 l3\nslope l3 -sqrt(3)\n" +
                 "midpoint R P3 U8\npoint V4\ndistance W9 V4 2.95954\ndirection W9V4 -pi/9\n" +
                 `${word} k4 W5 R2 W9 P3 V4\ncircle k5 R2\ndistance k5 k4 1\nintersection R5 k5 W9R\n`,
    })),
    // The incircle's figure where the triangle's incircle is so small that its centre and the point
    // on it stand too close at every layout, compared, as an example's, with the solver's sketched
    // where the page stands: the layout's later passes, which cannot part them, leave the figure of
    // the first pass that met every line, its circle's meeting with the line on the crossing that
    // pass took, as the page builds it, and not the one the last pass's fresh placement drew.
    {name: "an incircle too small to part from its point, its circle meeting a line", variable: "s2",
     same: true, sketched: true, seeds: [1],
     program: "value s1 0.434678\ncoordinates U8 s1 2*sqrt(2)\ncoordinates P3 -2.99 -0.10052\n" +
              "value s2 14/5 1.4 2.8\npoint W9\nangle W9 P3 U8 s2\ndistance P3 W9 1.63805\nline l3\n" +
              "incident P3 l3\nslope l3 -sqrt(3)\nmidpoint R P3 U8\npoint V4\ndistance W9 V4 2.95954\n" +
              "direction W9V4 -pi/9\nincircle k4 W5 R2 W9 P3 V4\ncircle k5 R2\ndistance k5 k4 1\n" +
              "intersection R5 k5 W9R\n"},
    // The same with two parabolas' meetings with lines, a pair of the figure's too close at the
    // slider's middle: their meetings keep the first right pass's order, as the page has them.
    {name: "a parabola's meetings with two lines beside a pair too close to part", variable: "s1",
     same: true, sketched: true, seeds: [2],
     program: "value s1 1/1000*sqrt(3)\npoint F\ncoordinates F -0.00158 s1\npoint T6\nsegment F T6\n" +
              "distance FT6 1/400\ndirection FT6 11/5\npoint V6\nsegment T6 V6\ndistance T6V6 1/2000\n" +
              "direction T6V6 arccos(8/9)\nline l2\nincident T6 l2\nslope l2 sqrt(2)\nparabola p3 V6 F\n" +
              "point V\nincident p3 V\nincident V l2\npoint T8\ncoordinates T8 0.002084730764051235 -0.000945\n" +
              "line l4\ncoefficients l4 -0.353575 0.935406 -0.0032530027\nintersection V3 l4 p3\n" +
              "intersection E p3 l4 other=V3\npoint S9\nangle V6 V S9 9*pi/10\ndistance V S9 1/500\nline l5\n" +
              "coefficients l5 0.737014 -0.675878 0.0019522128\nintersection W5 p3 l5\n" +
              "intersection Q5 l5 p3 other=W5\nanglebisector b6 l5 l4\nconcave S9 T8 F T6 V\nline l7\n" +
              "incident W5 l7\nangle l7 l4 arccos(-1/3)\nvalue s8 0.00293\npoint U8\n" +
              "angle EQ5 Q5U8 5*pi/9 quadrant=1\ndistance Q5 U8 s8\npoint T7\nangle T7 V6 T6 arccos(-7/9)\n" +
              "distance V6 T7 1/3000*sqrt(7)\nparabola p9 F T6\npoint S5\nincident S5 p9\n"},
    // An angle at a point a construction makes, its figure compared, as an example's, with the
    // solver's sketched where the page's points stand: the point starts where the construction
    // puts it (two lines' meeting, an altitude's foot beyond its side's end, where the side's
    // middle would turn the run to that end round), so the sketch gives the angle's sense.
    {name: "an angle at two lines' meeting, a line through the angle's vertex and its arm's point", variable: "s3",
     same: true, sketched: true, seeds: [2, 3],
     program: "coordinates V3 671.139*cos(1.287300523635968) 671.139*sin(1.287300523635968)\npoint U\n" +
              "distance V3 U 2000\nslope UV3 0.193\nperpendicularbisector m1 U V3\npointonsegment S V3U\n" +
              "distance V3 S 1284.5\nintersection W8 m1 UV3\nvalue s3 arccos(-2/3)\npoint R8\nangle W8 U R8 s3\n"},
    {name: "an angle at an altitude's foot beyond its side's end, from a right angle", variable: "s3",
     same: true, sketched: true, seeds: [1],
     program: "point P7\npoint F\nsegment P7 F\ndistance FP7 561\nslope FP7 -1\npoint Q\naltitude W5 Q F P7\n" +
              "value s3 arccos(0)\npoint K\nangle K W5 F s3\ndistance W5 K 4000/3*sqrt(2)\ncoordinates P7 1175 750\n" +
              "coordinates Q 1217 -1405\n"},
    // A slider that the page's other sliders put below the window's fold, its range a small
    // number that is not round.
    {name: "the last of several sliders, its range small", variable: "f",
     program: "value a 1 0.5 2\nvalue b 1 0.5 2\nvalue c 1 0.5 2\nvalue d 1 0.5 2\nvalue e 1 0.5 2\n" +
              "value f 0.000981735 0.000490867 0.000981735\ncoordinates O 0 0\n" +
              ["a", "b", "c", "d", "e"].map((r, k) => `circle k${k} O\nradius k${k} ${r}\n`).join("") +
              "point G\ndistance O G f\n"},
    // A point on an ellipse that a line through the slider's height also holds: the page slides
    // the point along the ellipse until the line meets it again, as the solver meets the two.
    {name: "a point on an ellipse and on a line the slider carries", variable: "s", labels: ["E"],
     holds: (p, s) => Math.abs(Math.hypot(p.E[0] + 2, p.E[1]) + Math.hypot(p.E[0] - 2, p.E[1]) - 5) <= 1e-9 &&
                      Math.abs(p.E[1] - s) <= 1e-9,
     program: "value s 0.5 -1 1\ncoordinates A -2 0\ncoordinates B 2 0\ncoordinates C 0 1.5\nellipse e A B C\n" +
              "coordinates M 0 s\ncoordinates N 1 s\nline l\nincident M l\nincident N l\npoint E\nincident E e\n" +
              "incident E l\n"},
    // A circle's meeting with a line, made by its own line, the slider carrying the circle along
    // the line past where the meeting started at random: a run from that start (one that no
    // search of the layout moves) builds each value on the meeting on the start's side of the
    // centre's foot, which the page takes too; and a meeting of two circles, or of a conic, so.
    {name: "a circle's meeting with a line, the circle carried along the line past the meeting's start",
     variable: "s", same: true, labels: ["O", "P"], nooptimize: true,
     program: "value s 0 -12 12\ncoordinates O s 0\ncircle k O\nradius k 15\ncoordinates A 0 1\ncoordinates B 1 1\n" +
              "line l\nincident A l\nincident B l\nintersection P k l\n"},
    {name: "two circles' meeting, one carried past the meeting's start", variable: "s", same: true, labels: ["O", "P"],
     nooptimize: true, seeds: [1],
     program: "value s 0 -12 12\ncoordinates O s 0\ncircle k O\nradius k 15\ncoordinates M 0 1\ncircle c M\n" +
              "radius c 15\nintersection P k c\n"},
    {name: "an ellipse's meeting with a line, the ellipse carried along the line past the meeting's start",
     variable: "s", same: true, labels: ["F1", "P"], nooptimize: true,
     program: "value s 0 -12 12\ncoordinates F1 s-4 0\ncoordinates F2 s+4 0\ncoordinates C s 9\nellipse e F1 F2 C\n" +
              "coordinates A 0 1\ncoordinates B 1 1\nline l\nincident A l\nincident B l\nintersection P e l\n"},
    // A point the slider carries across a conic it is asked to lie outside (inside): the solver
    // refuses the value that puts it on the other side, and so does the page. An ellipse's inside
    // holds its centre, a hyperbola's lies between its branches, a parabola's is where it opens.
    ...[["an ellipse", "coordinates P -2 0\ncoordinates Q 2 0\ncoordinates R 0 1.5\nellipse e P Q R\n", "outside", "3 0 4"],
        ["a hyperbola", "coordinates P -2 0\ncoordinates Q 2 0\ncoordinates R 1 0\nhyperbola e P Q R\n", "inside", "0 0 3"],
        ["a parabola", "coordinates P 0 1\ncoordinates Q 0 0\nparabola e P Q\n", "inside", "1 0 3"]]
        .map(([conic, lines, side, range]) => ({name: `a point carried ${side} ${conic}`, variable: "s", same: true,
                                                 program: `value s ${range}\n${lines}coordinates W s 0.5\n${side} W e\n`})),
    // A point where a short piece of a graph meets a circle whose radius the slider sets: the page
    // places it by its number alone, and reads the slider nowhere else. A value that breaks the
    // distance puts the slider back, as the solver refuses the value where the piece ends.
    {name: "a point on a short piece of a graph at the slider's distance, placed by its number", variable: "s",
     same: true, program: "value s 2 1 3\ncoordinates A 0 0\nfunction f x^2 1.2496 1.2497\npoint K\nincident f K\n" +
                          "distance A K s\n"},
    // A point placed where a curve meets a circle the slider sets (found as a number, no formula
    // giving it): the page moves the point along the curve to meet the circle again at each
    // value, from where it stood, as the solver meets them there. A graph and a conic at a
    // distance from a point, a graph on a circle.
    ...[["a graph meets the circle of the slider's distance about a point", "2 1 3",
         "function f x^2 -3 3\npoint K\nincident f K\ndistance A K s\n"],
        ["an ellipse meets the circle of the slider's distance about a point", "2.5 2.1 2.9",
         "coordinates P -2 0\ncoordinates Q 2 0\ncoordinates R 0 1.5\nellipse e P Q R\npoint K\nincident e K\n" +
         "distance A K s\n"],
        ["a graph meets a circle of the slider's radius", "2 1 3",
         "function f x^2 -3 3\ncircle k A\nradius k s\npoint K\nincident f K\nincident K k\n"],
        ["a graph meets a line the slider carries", "2 1.2 3",
         "function f x^2 -3 3\ncoordinates M 0 s\ncoordinates N 1 s\nline l\nincident M l\nincident N l\npoint K\n" +
         "incident f K\nincident K l\n"]]
        .map(([name, range, lines]) => ({
        name: `a point where ${name}, placed by its number`, variable: "s", same: true, labels: ["K"],
        program: `value s ${range}\ncoordinates A 0.5 0\n${lines}`})),
    // The same at the seeds whose run starts the point (where it was made, before any solve) between
    // the two meetings, nearer the one at some values and the other at others: the run takes the
    // meeting nearest the start at each value, and so does the page, of the branches it carries.
    // Where the circle meets the curve four times at some values and twice at others (the meetings
    // the page's branches follow merge and leave), the page searches the curve for every meeting,
    // as the run does (a graph without ends across the circle's width, of a circle of its own too),
    // and takes the one nearest the start. At a distance from a line the run meets the side its
    // start is on, the start carried with the places the program gives (the line's points), and
    // so does the page. A run whose meeting falls on a given place (a cubic's with a line the
    // slider carries, where the line's point lies on the cubic) places its figure again from
    // another start; at the other values it meets from its first start, and so does the page.
    ...[["a graph at the slider's distance from a point", "2 1 3", "0.5 0", [4, 8, 13, 15],
         "function f x^2 -3 3\npoint K\nincident f K\ndistance A K s\n"],
        ["a cubic's graph at the slider's distance from a point", "1.5 0.2 2.8", "0.3 0.2", [1, 3],
         "function f x^3-3*x -2.2 2.2\npoint K\nincident f K\ndistance A K s\n"],
        ["a cubic's graph without ends at the slider's distance from a point", "1.5 0.3 3", "0.3 0.2", [1, 3],
         "function f x^3-3*x\npoint K\nincident f K\ndistance A K s\n"],
        ["a graph and a circle of the slider's radius", "2 1 3", "0.5 0", [19, 20],
         "function f x^2 -3 3\ncircle k A\nradius k s\npoint K\nincident f K\nincident K k\n"],
        ["a cubic's graph without ends and a circle of the slider's radius", "1.5 0.3 3", "0.3 0.2", [1, 4],
         "function f x^3-3*x\ncircle k A\nradius k s\npoint K\nincident f K\nincident K k\n"],
        ["a cubic's graph at a distance from a line the slider carries", "0 -2 2", "0.3 0.2", [1, 2],
         "function f x^3-3*x -2.2 2.2\ncoordinates M 0 s\ncoordinates N 1 s\nline l\nincident M l\nincident N l\n" +
         "point K\nincident f K\ndistance K l 0.5\n"],
        ["a cubic's graph on a line the slider carries", "0 -2.4 2.4", "0.3 0.2", [12, 18],
         "function f x^3-3*x -2.2 2.2\ncoordinates M 0 s\ncoordinates N 1 s\nline l\nincident M l\nincident N l\n" +
         "point K\nincident f K\nincident K l\n"],
        ...[["1.5 0.8 2.4", "0.5 0", [2, 3]], ["2 1 3", "1 1", [1, 6]], ["1.6 0.6 2.6", "-0.5 0.3", [1, 2]]]
            .map(([range, at, seeds]) => [
            "an ellipse at the slider's distance from a point", range, at, seeds,
            "coordinates P -2 0\ncoordinates Q 2 0\ncoordinates R 0 1.5\nellipse e P Q R\npoint K\nincident e K\n" +
            "distance A K s\n"])]
        .map(([name, range, at, seeds, lines]) => ({
        name: `a point on ${name} (${at}), on the meeting nearest the run's start at each value`, variable: "s",
        same: true, labels: ["K"], seeds, program: `value s ${range}\ncoordinates A ${at}\n${lines}`})),
    // A point placed where two curves meet (found as a number): the page moves it along the one
    // curve to meet the other again at each value, as the solver meets them there, and refuses
    // where they part. Two graphs, a graph and an ellipse, an ellipse and a parabola, an ellipse
    // and a hyperbola (four meetings, the point sketched by one of them, which the run takes at
    // every value), a hyperbola and a parabola, a parametric curve and a graph.
    ...[["two graphs", "2 -1 3", "function f x^2 -3 3\nfunction g s-x^2 -3 3\npoint K\nincident f K\nincident g K\n"],
        ["a graph and an ellipse", "0 -1 2", "function g x^2+s -3 3\npoint K\nincident e K\nincident g K\n"],
        ["an ellipse and a parabola", "0 -1 2",
         "coordinates F 0 s+1\ncoordinates V 0 s\nparabola p F V\npoint K\nincident e K\nincident p K\n"],
        ["an ellipse and a hyperbola", "0 -1 1",
         "coordinates F 3 s\ncoordinates G -3 s\ncoordinates H 1 s\nhyperbola h F G H\npoint K sketch=(-1,1.4)\n" +
         "incident e K\nincident h K\n"],
        ["a hyperbola and a parabola", "0 -1 2",
         "coordinates F 0 s+1\ncoordinates V 0 s\nparabola p F V\ncoordinates A 3 0\ncoordinates B -3 0\n" +
         "coordinates C 1 0\nhyperbola h A B C\npoint K\nincident h K\nincident p K\n"],
        ["a parametric curve and a graph", "0.5 -1 2.5",
         "parametriccurve c t t^3/4 -2 2\nfunction g s+0*x -3 3\npoint K\nincident c K\nincident g K\n"]]
        .map(([curves, range, lines]) => ({
        name: `a point where ${curves} meet, placed by its number`, variable: "s", same: true, labels: ["K"],
        program: `value s ${range}\ncoordinates P -2 0\ncoordinates Q 2 0\ncoordinates R 0 1.5\nellipse e P Q R\n${lines}`})),
    // A meeting that leaves the piece of the graph the run searches while the other meeting stays
    // (the graph's left end at -1): the page takes the other branch there, which moves its own
    // meeting along the graph as the solver, sketched where the page stands, meets them. A graph
    // and another, a graph and a circle of the slider's radius.
    ...[["another graph", "0.5 0.2 2", "function g s+0*x -3 3\nincident g K\n"],
        ["a circle of the slider's radius", "1 0.5 2.5", "coordinates A 0 0\ncircle k A\nradius k s\nincident K k\n"]]
        .map(([other, range, lines]) => ({
        name: `a point where a graph meets ${other}, its meeting carried off the graph's piece`, variable: "s",
        same: true, sketched: true,
        program: `value s ${range}\nfunction f x^2 -1 3\npoint K sketch=(-0.7,0.5)\nincident f K\n${lines}`})),
    // The same at a distance from a line the slider carries: the point is on the graph at that
    // distance from the line, on whichever side and branch the run opened on.
    {name: "a point where a graph meets the lines at a distance from a line the slider carries, placed by its number",
     variable: "s", labels: ["K"],
     holds: (p, s) => Math.abs(p.K[1] - p.K[0] * p.K[0]) <= 1e-9 * 10 &&
                      Math.abs(Math.abs(p.K[1] - s) - 0.5) <= 1e-9 * 10,
     program: "value s 2 1 3\nfunction f x^2 -3 3\ncoordinates M 0 s\ncoordinates N 1 s\nline l\nincident M l\n" +
              "incident N l\npoint K\nincident f K\ndistance K l 0.5\n"},
    // The same meetings made by the intersection word, which the page measures on both its lines
    // and searches again at each value from the start the run's placement gave it: a cubic's
    // graph and a line the slider carries, a cubic's and a parabola's graph and a circle of the
    // slider's radius.
    ...[["a cubic's graph and a line the slider carries", "0 -2.4 2.4",
         "function f x^3-3*x -2.2 2.2\ncoordinates M 0 s\ncoordinates N 1 s\nline l\nincident M l\nincident N l\n"],
        ["a cubic's graph and a circle of the slider's radius", "1.5 0.5 2.5",
         "function f x^3-3*x -2.2 2.2\ncoordinates A 1 0.5\ncircle l A\nradius l s\n"],
        ["a graph and a circle of the slider's radius", "1.5 0.5 2.5",
         "function f x^2 -3 3\ncoordinates A 1 0.5\ncircle l A\nradius l s\n"]]
        .map(([curves, range, lines]) => ({
        name: `the intersection of ${curves}, on the meeting nearest the run's start at each value`, variable: "s",
        same: true, labels: ["K"], program: `value s ${range}\n${lines}intersection K f l\n`})),
    // A hyperbola and a line the slider carries meet in closed form, on the root nearest the
    // point's start: where the first placement's root falls on a given place (R and N at 0) the
    // run places the figure again and takes the other, and at the other values the root nearest
    // the first start, which the page takes too (at seed 4 the start's side is not the side of
    // the page's first figure). Made by the intersection word and by two incidences of a point.
    ...[["the intersection word", "intersection K f l\n"], ["two incidences", "point K\nincident f K\nincident K l\n"]]
        .map(([made, line]) => ({
        name: `a hyperbola and a line that meet in closed form, by ${made}, on the root the run takes at each value`,
        variable: "s", same: true, labels: ["K"], seeds: [4],
        program: "value s 0 -2.4 2.4\ncoordinates P 3 0\ncoordinates Q -3 0\ncoordinates R 1 0\nhyperbola f P Q R\n" +
                 `coordinates M 0 s\ncoordinates N 1 s\nline l\nincident M l\nincident N l\n${line}`})),
    // A value no recalculation takes as it stands (the circles of a point at two distances part):
    // of the page's other recalculations that take it, the one whose figure lies nearest the figure
    // before is the solver's, sketched there, not the first in the page's order (which turns the
    // figure over the line of a fixed side).
    {name: "a point at two distances whose circles part, the figure taken by the nearest other recalculation",
     variable: "s3", same: true, sketched: true, seeds: [1],
     program: "point P8\npoint Q\npointonsegment T5 QP8\ndistance Q T5 3/2*sqrt(2)\npoint S5\nsegment P8 S5\n" +
              "distance P8S5 5/4*sqrt(5)\nslope S5P8 0\npoint Y\nangle S5Y P8S5 8*pi/9 quadrant=2\n" +
              "distance S5 Y 2.34\nvalue s1 2.310442809056544\npoint U\nsegment P8 U\ndistance P8U 3\n" +
              "direction P8U s1\npoint L\ndistance P8 L 3/4*sqrt(5)\ndistance L Y 2.48601\n" +
              "reflectiontransform r2 P8U\ntransformimage D r2 Q\nvalue s3 2.86\npoint N\ndistance S5 N s3\n" +
              "distance N L 7/3\nvalue s4 sqrt(7)\npoint V6\ndistance S5 V6 s4\nslope V6S5 0\n" +
              "intersection Z NP8 LT5\n" +
              "coordinates P8 1.827378385086766*cos(arccos(-1/7)) 1.827378385086766*sin(arccos(-1/7))\n" +
              "coordinates Q -2.59537 -1.983851791761928\n"},
    // Two circles through one point that coincide where the slider brings their centres together:
    // there the solver puts the meeting on the circle towards where it started (the known point's
    // mirror, for the other meeting), and the page builds that value too rather than holding the
    // slider.
    ...["", " other=Q"].map((other) => ({
        name: `two circles' meeting${other} where the circles coincide`, variable: "s", same: true, labels: ["U"],
        program: "value s 1 0 2\ncoordinates Y 0 0\ncoordinates R s 0\ncoordinates Q 3 1\ncircle k R Q\n" +
                 `circle c Y Q\nintersection U k c${other}\n`})),
    // The same where the slider's distance carries a centre along a segment from the other centre:
    // before the solve the centre stands at its share of the segment, so a run at 0 mirrors the
    // known point in the segment's line, the line the centres come together along, not in the
    // upright through their one place.
    {name: "two circles' meeting other=Q where a centre carried along a segment comes onto the other",
     variable: "s", same: true, labels: ["R", "U"],
     program: "value s 2 0 4\ncoordinates Y 0 0\ncoordinates X 3 4\npointonsegment R YX\ndistance Y R s\n" +
              "coordinates Q 1 -1\ncircle k R Q\ncircle c Y Q\nintersection U k c other=Q\n"},
    // Curves that touch at the value the figure is made at, and cross at others: the solved
    // meeting, at the contact, tells no side; a run from the meeting's start (nooptimize, which
    // no fit moves to the other branch) builds each crossing on the start's side, and the page
    // takes that side too. A circle and a line, two circles, an ellipse and a line. A fitted run
    // starts from where the layout search puts the meeting, not from its random start: the page
    // takes the side of the search's place, at the seeds given second.
    ...[["a circle and a line", [1], [1, 3, 7], "coordinates O 0 0\ncircle k O\nradius k 1.7\ncoordinates A 0 s+0.7\n" +
         "coordinates B 1 s+0.7\nline l\nincident A l\nincident B l\nintersection U k l\n"],
        ["two circles", [3], [1, 3, 4, 6, 7], "coordinates O 0 0\ncircle k O\nradius k 1.3\ncoordinates M 3*s 0\n" +
         "circle c M\nradius c 1.7\nintersection U k c\n"],
        ["an ellipse and a line", [3], [4, 5, 6], "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates C 0 3\n" +
         "ellipse e F1 F2 C\ncoordinates A 0 1.5*s+1.5\ncoordinates B 1 1.5*s+1.5\nline l\nincident A l\n" +
         "incident B l\nintersection U e l\n"]].flatMap(([curves, seeds, fitted, program]) => [
        {name: `${curves} touching where made, crossing at other values`, variable: "s", same: true, labels: ["U"],
         nooptimize: true, seeds, program: "value s 1 0 2\n" + program},
        {name: `${curves} touching where made, crossing at other values, the figure fitted`, variable: "s", same: true,
         labels: ["U"], seeds: fitted, program: "value s 1 0 2\n" + program}]),
    // Branches the page tells apart where each was solved: a switch whose figure is not whole
    // at the sliders' starting values is solved at a place along a slider, and is the page's own
    // figure again, or a branch it carries already, when solved there. The row's seeds solve one
    // so; at both, step 8's other meeting is whole where the sliders start only with the free
    // point U5 moved, which the page holds where it stands: that branch is solved along a slider
    // too, else the page carries it as the figure it meets at U5's place, another branch's.
    {name: "a figure whose other branches are solved along its sliders", variable: "s4", seeds: [7, 15],
     labels: ["R8", "Q3", "U1", "Q8", "Y", "Q"], branches: true,
     holds: (p) => [["R8", "Q3", Math.sqrt(5)], ["Q3", "U1", 3], ["U1", "R8", 5 / 2], ["R8", "Q8", 1],
                    ["Q8", "Y", Math.sqrt(5)], ["Y", "Q", 18 / 7]]
         .every(([a, b, d]) => Math.abs(Math.hypot(p[a][0] - p[b][0], p[a][1] - p[b][1]) - d) <= 1e-9 * 10),
     program: "value s1 4/3\ncoordinates R8 -5/2 s1\nvalue s2 15/8\npoint Q3\ndistance R8 Q3 sqrt(5)\n" +
              "direction R8Q3 s2\npoint U1\ndistance Q3 U1 3\ndistance U1 R8 5/2\ncircle k3 R8 Q3\n" +
              "pointonsegment Q8 R8U1\ndistance R8 Q8 1\nvalue s4 0.2701569089791229\npoint Y\n" +
              "distance Q8 Y sqrt(5)\ndistance Y k3 s4\ncoordinates F 3 1/7\ncircle k6 Y U5\ncircle k7 Q8 U5\n" +
              "intersection V8 k6 k7 other=U5\ncircle k8 U5\nradius k8 2\npoint Q\ndistance Y Q 18/7\n" +
              "distance k8 Q 1/2\n"},
    // Every slider of the examples, over the range its page gives it.
    ...(examples ? fs.readdirSync(examples).filter((f) => f.endsWith(".lmb")).sort() : []).flatMap((f) => {
        const program = fs.readFileSync(path.join(examples, f), "utf8");
        return [...program.matchAll(/^value (\w+) /gm)].map((m) => ({name: `${f}'s slider ${m[1]}`, variable: m[1],
                                                                     same: true, program, example: true,
                                                                     sketched: true}));
    }),
];

function lumbraRun(args, program) {
    return new Promise((resolve, reject) => {
        const child = execFile(lumbra, args, {encoding: "utf8", maxBuffer: 1 << 28},
                               (error, stdout) => (error ? reject(error) : resolve(JSON.parse(stdout))));
        child.stdin.end(program);
    });
}

// The program with the variable given the value alone (no slider range).
function atValue(program, variable, value) {
    return program.replace(new RegExp(`^value ${variable} .*$`, "m"), `value ${variable} ${value}`);
}

// The keys of the sweep: the arrows step through the whole range with every seed, page up and
// down (a tenth of the range) in the sampled runs.
const [UP, DOWN] = process.env.LUMBRA_TEST_SEEDS === "all" ? ["ArrowRight", "ArrowLeft"] : ["PageUp", "PageDown"];

async function press(Input, key) {
    const code = {ArrowRight: 39, ArrowLeft: 37, PageUp: 33, PageDown: 34}[key];
    await Input.dispatchKeyEvent({type: "rawKeyDown", key, code: key, windowsVirtualKeyCode: code});
    await Input.dispatchKeyEvent({type: "keyUp", key, code: key, windowsVirtualKeyCode: code});
}

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-sliders-"));
    const client = await watchedClient(CDP, port);
    const {Page, Runtime, Log, Input} = client;
    let errors = client.errors;
    const js = (expression) => evaluate(Runtime, expression);
    const failures = [];
    const counts = {steps: 0, built: 0, refused: 0};
    try {
        for (const [index, p] of PROGRAMS.entries()) {
            if (only && !p.name.includes(only)) continue;
            const distances = [...p.program.matchAll(/^distance (\w+) (\w+) (\S+)$/gm)].map((m) => m.slice(1));
            const given = p.labels ? p.labels : p.same ? [...new Set([...p.program.matchAll(/^(?:point|coordinates) (\w+)/gm)].map((m) => m[1]))]
                                  : [...new Set(distances.flatMap((d) => [d[0], d[1]]))];
            for (const seed of [...new Set([...(p.seeds || []), ...seedsOf(index)])].sort((a, b) => a - b)) {
                const what = `${p.name} at seed ${seed}`;
                const mode = p.nooptimize ? ["nooptimize"] : MODE;
                const answer = await lumbraRun(["app", `seed=${seed}`, ...mode], p.program);
                assert.deepStrictEqual(answer.errors, [], `${what}: no errors`);
                const points = labelledPoints(answer.app);
                // An example's figure, or a sketched row's, is compared by every point its page labels.
                const labels = p.sketched ? Object.keys(points).sort() : given;
                const circles = [...answer.app.matchAll(/drawCircle\(TranMat, ctx, (\w+)X, \1Y, \1R,/g)].map((m) => m[1]);
                const file = path.join(dir, "page.html");
                fs.writeFileSync(file, answer.app);
                errors = client.errors = [];
                await loadPage(client, file);
                const id = `UI${p.variable}`;
                // A value the page gives no slider (a simulated coordinate) is not swept.
                if (p.example && !(await js(`!!document.getElementById(${JSON.stringify(id)})`))) continue;
                // A slider below the window's fold is scrolled into view, where a click reaches it.
                const box = await js(`(() => { const s = document.getElementById(${JSON.stringify(id)});
                    s.scrollIntoView({block: "center"}); const r = s.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2,
                    Number(s.min), Number(s.max)]; })()`);
                const [x, y, min, max] = box;
                // The free variables the figure fixes: no slider, their values shown beside the figure.
                const shown = Object.keys(p.shows || {});
                for (const v of shown)
                    if (await js(`!!document.getElementById("UI${v}") || !document.querySelector('[id^="UIOUT${v}OUT"]')`))
                        failures.push(`${what}: the page gives ${v} a slider, or shows no value of it`);
                if (!(max > min)) throw new Error(`${what}: slider ${JSON.stringify(box)}`);
                // An example's figure as loaded, before the slider moves.
                const loaded = p.sketched ? await js(`({asked: ${p.variable},
                    points: {${labels.map((l) => `${l}: [${points[l]}X, ${points[l]}Y]`).join(", ")}}})`) : null;
                // The click sets the slider where it lands; the arrow keys then sweep it to its end
                // and back to its start.
                await Input.dispatchMouseEvent({type: "mousePressed", x, y, button: "left", clickCount: 1});
                await Input.dispatchMouseEvent({type: "mouseReleased", x, y, button: "left", clickCount: 1});
                // The value each key asks, seen before the page takes or refuses it.
                await js(`window.qzAsked = []; document.addEventListener("input", (e) => {
                    if (e.target.id === ${JSON.stringify(id)}) qzAsked.push(Number(e.target.value)); }, true); 0`);
                const read = `({value: qzAsked.length ? qzAsked[qzAsked.length - 1] : NaN,
                    slider: Number(document.getElementById(${JSON.stringify(id)}).value), v: ${p.variable},
                    points: {${labels.map((l) => `${l}: [${points[l]}X, ${points[l]}Y]`).join(", ")}},
                    circles: [${circles.map((c) => `[${c}X, ${c}Y, ${c}R]`).join(", ")}],
                    shown: {${shown.map((v) => `${v}: Number(document.querySelector('[id^="UIOUT${v}OUT"]')?.textContent)`)
                        .join(", ")}}})`;
                let previous = await js(read);
                const steps = typeof previous.value === "number" && !Number.isNaN(previous.value) ? [{asked: previous.value, ...previous}] : [];
                for (const [key, end] of [[UP, max], [DOWN, min]]) {
                    for (let k = 0; k < 400 && previous.value !== end; k++) {
                        const asked = await js("qzAsked.length");
                        await press(Input, key);
                        const now = await js(read);
                        if (await js("qzAsked.length") > asked) steps.push({asked: now.value, ...now});
                        previous = now;
                        // A refused value puts the slider back: the next key goes on from the value asked.
                        if (now.slider !== now.value)
                            await js(`(() => { const s = document.getElementById(${JSON.stringify(id)});
                                s.value = ${now.value}; })()`);
                    }
                    if (previous.value !== end) failures.push(`${what}: the keys leave the slider at ${previous.value}`);
                }
                const solved = await Promise.all(steps.map((s) => lumbraRun(["xml", `seed=${seed}`, ...mode],
                                                                            atValue(p.program, p.variable, s.asked))));
                // An example's free parts (where it stands, which way a square turns) are the
                // page's to keep: its figure is the one the solver builds at the value when
                // sketched where the page stands.
                // A point the program sketches itself is sketched where the page stands instead.
                // A point a later line declares (a median's foot, a point on a segment, a
                // meeting), which the run refuses to have declared twice, is not sketched.
                const sketchedRun = async (s, names) => lumbraRun(["xml", `seed=${seed}`, ...mode],
                    names.map((l) => `point ${l} sketch=(${s.points[l][0]},${s.points[l][1]})\n`).join("") +
                    atValue(p.program.replace(/^point (\w+) sketch=\S+/gm, (line, l) => (names.includes(l) ? `point ${l}` : line)),
                            p.variable, s.asked));
                const resketch = async (s) => {
                    const first = await sketchedRun(s, labels);
                    const later = new Set(first.errors.filter((e) => e.type === "duplicate_identifier_error").map((e) => e.identifier));
                    return later.size ? sketchedRun(s, labels.filter((l) => !later.has(l))) : first;
                };
                const resketched = p.sketched ? await Promise.all(steps.map(resketch)) : [];
                // A point the run does not put where the page has it as loaded stands on a free
                // part no sketch carries (a point on a segment, whose share the run draws anew):
                // it is not judged.
                const still = p.sketched ? await resketch(loaded) : null;
                const stillFigure = still && still.errors.length === 0 ? readXml(still.xml) : null;
                const judged = !stillFigure ? labels : labels.filter((l) => stillFigure.points[l] &&
                    Math.hypot(stillFigure.points[l][0] - loaded.points[l][0], stillFigure.points[l][1] - loaded.points[l][1]) <=
                        1e-9 * stillFigure.size);
                steps.forEach((s, k) => {
                    counts.steps++;
                    const builds = solved[k].errors.length === 0;
                    const xs = Object.values(s.points).flatMap((q) => q);
                    const size = Math.max(1, ...xs.map(Math.abs));
                    const figure = builds && p.same ?
                        readXml((p.sketched && resketched[k].errors.length === 0 ? resketched : solved)[k].xml) : null;
                    const held = p.holds ? p.holds(s.points, s.asked, s.circles) : figure ? judged.every((l) => Math.hypot(s.points[l][0] - figure.points[l][0],
                        s.points[l][1] - figure.points[l][1]) <= 1e-9 * figure.size) : distances.every(([a, b, value]) => {
                        const want = value === p.variable ? s.asked : Number(value);
                        const [pa, pb] = [s.points[a], s.points[b]];
                        // A distance of a circle or a line (an example's) is not a length between points.
                        if (!pa || !pb) return true;
                        return Math.abs(Math.hypot(pa[0] - pb[0], pa[1] - pb[1]) - want) <= 1e-9 * size;
                    });
                    // A value the slider reaches by a move smaller than its rounding (to the end 0
                    // from 1e-17 past a tenth's steps) keeps the variable's own value, as the page
                    // keeps it: the value is taken.
                    const took = s.v === s.asked || Math.abs(s.v - s.asked) <= 1e-13 * Math.max(Math.abs(s.v), max - min);
                    // A value shown to four digits; an angle's (a row that turns) to a whole turn.
                    for (const v of shown) {
                        const want = p.shows[v](s.points), turn = p.turns ? 2 * Math.PI : Infinity;
                        const off = Math.abs(s.shown[v] - want) % turn;
                        if (!(Math.min(off, turn - off) <= 1e-3 * Math.max(1, Math.abs(want))))
                            failures.push(`${what}: at ${p.variable} = ${s.asked} the page shows ${v} = ${s.shown[v]}, ` +
                                          `its figure ${want}`);
                    }
                    if (builds && took && held) counts.built++;
                    else if (!builds && !took) {
                        counts.refused++;
                        if (process.env.LUMBRA_SLIDERS_VERBOSE) console.log(`${what}: both refuse ${s.asked}`);
                    } else {
                        if (process.env.LUMBRA_SLIDERS_VERBOSE && figure)
                            console.log(what, s.asked, JSON.stringify(labels.map((l) => [l, s.points[l], figure.points[l]])));
                        const page = took ? (held ? "builds" : "builds a figure off the line's relations")
                                          : `holds ${p.variable} = ${s.v}`;
                        failures.push(`${what}: at ${p.variable} = ${s.asked} the solver ${builds ? "builds" : "refuses"}, ` +
                                      `the page ${page}`);
                    }
                });
                // A row's branches, at the seeds it names: no two of the page's recalculations (its
                // own and each other branch's) give one figure at every place along the slider
                // where both build, as a branch the page carried twice would.
                if (p.branches && (p.seeds || []).includes(seed)) {
                    const plans = await js(`[-1, ...Array.from({length: typeof qzBranchPlans === "function" ?
                        qzBranchPlans() : 0}, (_, b) => -2 - b)]`);
                    const values = [...new Set([...answer.app.matchAll(/\b(JGOB\d+[XYR])\b/g)].map((m) => m[1]))];
                    const figures = [];
                    for (const plan of plans)
                        figures.push(await js(`(() => { const all = []; for (let k = 0; k <= 10; k++) {
                            ${p.variable} = ${min} + (${max} - ${min}) * k / 10; lastDraggedHandle = ${plan};
                            computeGeometry(); all.push([${values.join(", ")}]); } return all; })()`));
                    const built = (figure) => figure.every(Number.isFinite);
                    const same = (a, b) => a.every((x, i) => Math.abs(x - b[i]) <= 1e-9 * Math.max(1, Math.abs(x)));
                    figures.forEach((a, i) => figures.forEach((b, j) => {
                        const both = a.map((f, k) => [f, b[k]]).filter(([f, g]) => built(f) && built(g));
                        if (i < j && both.length && both.every(([f, g]) => same(f, g)))
                            failures.push(`${what}: the page's recalculations ${plans[i]} and ${plans[j]} are one figure`);
                    }));
                }
                if (errors.length) failures.push(`${what}: console errors ${errors.join(" ")}`);
            }
        }
    } finally {
        await client.close();
        fs.rmSync(dir, {recursive: true, force: true});
    }
    console.log(`${counts.steps} slider steps: ${counts.built} built by both, ${counts.refused} refused by both`);
    assert.deepStrictEqual(failures, [], `${failures.length} failures`);
}

// Every seed of every example, or the seeds listed, take far longer than the sampled run.
exitWith(withChromium(run, process.env.LUMBRA_TEST_SEEDS === "all" || listedSeeds ? 4 * 3600000 : 600000));
