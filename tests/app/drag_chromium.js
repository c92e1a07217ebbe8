// Drags the points of the app_drag_* example pages in headless chromium: a point on a
// circle stays on it at the pointer's angle, a point on a segment stays within it, and a
// point of free coordinates sits under the pointer; every point of a ring of midpoints
// and distances; and a meeting of curves re-solved with a focus moved, by its re-solve and by the
// mouse. Arguments: lumbra and the examples folder. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, openPage} = require("./chromium_page.js");

const [lumbra, examples] = process.argv.slice(2);
const Has = (text, piece) => text.includes(piece);

// Client (CSS) position of a world point, and the world point under a client position.
const VIEW = `(() => {
    const g = commonGlobal, r = g.canvas.getBoundingClientRect();
    return {left: r.left, top: r.top, m: g.world2Screen, inv: g.screen2World, ratio: window.devicePixelRatio};
})()`;
function clientOf(view, x, y) {
    const sx = view.m.m11 * x + view.m.m12 * y + view.m.dx;
    const sy = view.m.m21 * x + view.m.m22 * y + view.m.dy;
    return {x: view.left + (sx - 0.5) / view.ratio, y: view.top + (sy - 0.5) / view.ratio};
}
function worldOf(view, cx, cy) {
    const sx = (cx - view.left) * view.ratio, sy = (cy - view.top) * view.ratio;
    return {x: view.inv.m11 * sx + view.inv.m12 * sy + view.inv.dx, y: view.inv.m21 * sx + view.inv.m22 * sy + view.inv.dy};
}

async function openExample(CDP, port, dir, name) {
    return openProgram(CDP, port, dir, name, fs.readFileSync(path.join(examples, name + ".lmb"), "utf8"));
}

async function openProgram(CDP, port, dir, name, program, seed = 1) {
    const run = JSON.parse(execFileSync(lumbra, ["app", `seed=${seed}`], {input: program, encoding: "utf8"}));
    assert.deepStrictEqual(run.errors, [], `${name}: no errors`);
    const file = path.join(dir, name + ".html");
    fs.writeFileSync(file, run.app);
    const page = await openPage(CDP, port, file);
    assert.deepStrictEqual(page.errors, [], `${name}: the page loads without console errors`);
    page.html = run.app;
    return page;
}

// Presses handle i, moves by (dx, dy) CSS pixels and releases; the pointer's world position.
async function dragHandle(client, i, dx, dy) {
    const js = (e) => evaluate(client.Runtime, e);
    const view = await js(VIEW);
    const handle = await js(`[dragHandlesList[${i}].x, dragHandlesList[${i}].y]`);
    const start = clientOf(view, handle[0], handle[1]);
    const target = {x: Math.round(start.x) + dx, y: Math.round(start.y) + dy};
    const {Input} = client;
    await Input.dispatchMouseEvent({type: "mouseMoved", x: start.x, y: start.y});
    await Input.dispatchMouseEvent({type: "mousePressed", x: start.x, y: start.y, button: "left", clickCount: 1});
    assert.ok(await js("commonGlobal.dragging"), "the press is on the handle");
    assert.strictEqual(await js("commonGlobal.currentDraggable"), i);
    await Input.dispatchMouseEvent({type: "mouseMoved", x: (start.x + target.x) / 2, y: (start.y + target.y) / 2,
                                    button: "left"});
    await Input.dispatchMouseEvent({type: "mouseMoved", x: target.x, y: target.y, button: "left"});
    await Input.dispatchMouseEvent({type: "mouseReleased", x: target.x, y: target.y, button: "left", clickCount: 1});
    return {pointer: worldOf(view, target.x, target.y), pixel: 1 / Math.abs(view.m.m11)};
}

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-drag-"));
    try {
        // The point on the circle: on it, at the pointer's angle, for drags all round.
        {
            const {client, errors} = await openExample(CDP, port, dir, "app_drag_circle");
            const js = (e) => evaluate(client.Runtime, e);
            for (const [dx, dy] of [[60, -40], [-90, 10], [-20, 80], [70, 70]]) {
                const {pointer, pixel} = await dragHandle(client, 0, dx, dy);
                const s = await js("({px: JGOB0X, py: JGOB0Y, cx: JGOB1X, cy: JGOB1Y, r: JGOB1R, t: t})");
                assert.ok(Math.abs(Math.hypot(s.px - s.cx, s.py - s.cy) - s.r) <= 1e-9, `on the circle: ${JSON.stringify(s)}`);
                const angle = Math.atan2(pointer.y - s.cy, pointer.x - s.cx);
                const turn = Math.abs(Math.atan2(Math.sin(s.t - angle), Math.cos(s.t - angle)));
                assert.ok(turn <= 2 * pixel / s.r, `t ${s.t} at the pointer's angle ${angle}`);
            }
            assert.deepStrictEqual(errors, [], "no console errors while dragging on the circle");
            await client.close();
        }
        // The point on the segment: within it, also when the pointer runs past an end.
        {
            const {client, errors} = await openExample(CDP, port, dir, "app_drag_segment");
            const js = (e) => evaluate(client.Runtime, e);
            // Targets along AB with a sideways offset, the one past A last: the end points' own
            // handles must not lie under P when it is pressed.
            for (const [along, side] of [[0.5, 0.1], [0.3, -0.1], [-3, 0.2]]) {
                const e = await js("({ax: JGOB1X, ay: JGOB1Y, bx: JGOB2X, by: JGOB2Y, px: JGOB0X, py: JGOB0Y})");
                const wx = e.ax + along * (e.bx - e.ax) - side * (e.by - e.ay);
                const wy = e.ay + along * (e.by - e.ay) + side * (e.bx - e.ax);
                const view = await js(VIEW);
                const from = clientOf(view, e.px, e.py), to = clientOf(view, wx, wy);
                await dragHandle(client, 0, Math.round(to.x - from.x), Math.round(to.y - from.y));
                const s = await js("({px: JGOB0X, py: JGOB0Y, ax: JGOB1X, ay: JGOB1Y, bx: JGOB2X, by: JGOB2Y, t: t})");
                assert.ok(s.t >= 0 && s.t <= 1, `t ${s.t} in 0 ... 1`);
                const ex = s.ax + s.t * (s.bx - s.ax), ey = s.ay + s.t * (s.by - s.ay);
                assert.ok(Math.hypot(s.px - ex, s.py - ey) <= 1e-9, `P at t along AB: ${JSON.stringify(s)}`);
            }
            assert.deepStrictEqual(errors, [], "no console errors while dragging on the segment");
            await client.close();
        }
        // The free point: under the pointer.
        {
            const {client, errors} = await openExample(CDP, port, dir, "app_drag_free");
            const js = (e) => evaluate(client.Runtime, e);
            const {pointer, pixel} = await dragHandle(client, 0, -55, 35);
            const q = await js("({x: x, y: y})");
            assert.ok(Math.hypot(q.x - pointer.x, q.y - pointer.y) <= 1.5 * pixel,
                      `Q (${q.x}, ${q.y}) under the pointer (${pointer.x}, ${pointer.y})`);
            assert.deepStrictEqual(errors, [], "no console errors while dragging the free point");
            await client.close();
        }
        // A free corner of the triangle: the page re-solves the circumcircle, whose centre is
        // that of the three corners and the one lumbra finds for those corners fixed.
        {
            const {client, errors, html} = await openExample(CDP, port, dir, "app_drag_triangle");
            const js = (e) => evaluate(client.Runtime, e);
            const labels = {};
            const re = /drawString\(wrld, TranMat, ctx, (JGOB\d+)X , JGOB\d+Y , \\?"([A-Z])\\?"/g;
            for (let m; (m = re.exec(html));) labels[m[2]] = m[1];
            for (const label of ["A", "B", "C", "O"]) assert.ok(labels[label], `the page labels ${label}`);
            const handles = await js("dragHandlesList.length");
            let corner = -1;
            for (let i = 0; i < handles && corner < 0; i++)
                if (await js(`dragHandlesList[${i}].x === ${labels.A}X && dragHandlesList[${i}].y === ${labels.A}Y`)) corner = i;
            assert.ok(corner >= 0, "corner A has a handle");
            const before = await js(`[${labels.B}X, ${labels.B}Y, ${labels.C}X, ${labels.C}Y]`);
            const {pointer, pixel} = await dragHandle(client, corner, 45, -30);
            const p = {};
            for (const label of ["A", "B", "C", "O"]) p[label] = await js(`[${labels[label]}X, ${labels[label]}Y]`);
            assert.ok(Math.hypot(p.A[0] - pointer.x, p.A[1] - pointer.y) <= 1.5 * pixel,
                      `A ${p.A} under the pointer ${JSON.stringify(pointer)}, handle ${corner}, ${JSON.stringify(labels)}`);
            // The page places B and C from the frame's origin, the corner A that moves, by their
            // distance and direction from it: they come back to their place up to the rounding of
            // that round trip, not to the bit.
            const after = [p.B[0], p.B[1], p.C[0], p.C[1]];
            assert.ok(after.every((v, i) => Math.abs(v - before[i]) <= 1e-12 * Math.max(1, Math.abs(before[i]))),
                      `the other corners stay: ${after} for ${before}`);
            const [ax, ay] = p.A, [bx, by] = p.B, [cx, cy] = p.C;
            const d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
            const ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
            const uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
            assert.ok(Math.hypot(p.O[0] - ux, p.O[1] - uy) <= 1e-9 * Math.max(1, Math.hypot(ux, uy)),
                      `O (${p.O}) is the circumcentre (${ux}, ${uy})`);
            const fixed = `triangle A B C\ncircumcircle c O A B C\n` +
                ["A", "B", "C"].map((l) => `coordinates ${l} ${p[l][0]} ${p[l][1]}\n`).join("");
            const solved = JSON.parse(execFileSync(lumbra, ["xml", "seed=1"], {input: fixed, encoding: "utf8"}));
            const o = /<point id='O' name='O' x='([^']*)' y='([^']*)'/.exec(solved.xml);
            assert.ok(o, "lumbra solves the fixed triangle");
            assert.ok(Math.hypot(Number(o[1]) - p.O[0], Number(o[2]) - p.O[1]) <= 1e-6,
                      `the page's O (${p.O}) is lumbra's (${o[1]}, ${o[2]})`);
            assert.deepStrictEqual(errors, [], "no console errors while dragging a corner");
            await client.close();
        }
        // A point where an ellipse meets a graph, and where it meets a circle, both found as numbers,
        // and a focus of the ellipse moved: the focus's re-solve moves the point along the ellipse
        // to meet the other again, where lumbra puts it with the focus fixed there.
        for (const [other, lines] of [
            ["graph", "function g x^2-0.5 -3 3\npoint K sketch=(1.2,1)\nincident e K\nincident g K\n"],
            ["circle", "coordinates O 1 1\ncircle k O\nradius k 1\npoint K sketch=(1.9,0.8)\nincident e K\nincident K k\n"]]) {
            const program = `point A sketch=(-2,0)\ncoordinates F 2 0\ncoordinates Q 0 1.5\nellipse e A F Q\n${lines}`;
            const {client, errors, html} = await openProgram(CDP, port, dir, `meeting-${other}`, program);
            const js = (e) => evaluate(client.Runtime, e);
            const labels = {};
            const re = /drawString\(wrld, TranMat, ctx, (JGOB\d+)X , JGOB\d+Y , \\?"([A-Z])\\?"/g;
            for (let m; (m = re.exec(html));) labels[m[2]] = m[1];
            assert.ok(labels.A && labels.K && Has(html, `function recalcGeometry${labels.A}()`),
                      `${other}: the focus has a re-solve of its own`);
            for (const [x, y] of [[-2.1, 0.1], [-2.3, 0.2], [-1.8, -0.15]]) {
                const k = await js(`(() => { commonGlobal.dragging = true; ${labels.A}X = ${x}; ${labels.A}Y = ${y};
                    recalcGeometry${labels.A}(); commonGlobal.dragging = false; return [${labels.K}X, ${labels.K}Y]; })()`);
                const solved = JSON.parse(execFileSync(lumbra, ["xml", "seed=1"],
                    {input: program + `coordinates A ${x} ${y}\n`, encoding: "utf8"}));
                const o = /<point id='K' name='K' x='([^']*)' y='([^']*)'/.exec(solved.xml);
                assert.ok(o, `${other}: lumbra solves the figure with A at (${x}, ${y})`);
                assert.ok(Math.hypot(Number(o[1]) - k[0], Number(o[2]) - k[1]) <= 1e-6,
                          `${other}, A at (${x}, ${y}): the page's K (${k}) is lumbra's (${o[1]}, ${o[2]})`);
            }
            assert.deepStrictEqual(errors, [], `${other}: no console errors while re-solving`);
            await client.close();
        }
        // A focus of a conic dragged by the mouse, the conic meeting a graph or a circle: the plan
        // places the focus from the conic's own free foci, which the standard recalculation does not
        // read from the focus's handle; the drag moves the focus under the pointer and the figure as
        // lumbra solves it with the focus fixed there. A parabola's focus and a circle's centre
        // placed from their point on a fixed ellipse, where the point would slide along it; a
        // parabola's focus, where the plan places the point on the circle and the focus's re-solve
        // finds it on the parabola; and the centre of a turn of a polar or parametric curve or a
        // graph that meets a parametric or polar curve, two curves that are only traced, the point
        // met again by its distance from the one it does not follow. A drag takes the meeting a run
        // with the point dragged there takes, the one nearest where the run's step starts, not the
        // one the page followed from where it stood: a parabola's focus beside a hyperbola, whose
        // meetings the page follows along the hyperbola, and the centre of a circle meeting another,
        // at a seed whose run of the figure as given takes the meeting farther from the sketch; the
        // centre of a circle meeting a parabola or a graph, which have no ends to search the
        // meetings between, and beside a parabola where the run with the centre put there starts
        // the point at its sketch, not where the run of the figure as given met it.
        for (const [name, program, focus, seed = 1] of [
            ["ellipse-graph", "point A sketch=(-2,0)\ncoordinates F 2 0\ncoordinates Q 0 1.5\nellipse e A F Q\n" +
                "function g x^2-0.5 -3 3\npoint K sketch=(1.2,1)\nincident e K\nincident g K\n", "A"],
            ["ellipse-circle", "point A sketch=(-2,0)\ncoordinates F 2 0\ncoordinates Q 0 1.5\nellipse e A F Q\n" +
                "coordinates O 1 1\ncircle k O\nradius k 1\npoint K sketch=(1.9,0.8)\nincident e K\nincident K k\n", "A"],
            ["ellipse-graph-other-focus", "coordinates A -2 0\npoint F sketch=(2,0)\ncoordinates Q 0 1.5\nellipse e A F Q\n" +
                "function g x^2-0.5 -3 3\npoint K sketch=(1.2,1)\nincident e K\nincident g K\n", "F"],
            ["hyperbola-graph", "point A sketch=(-2,0)\ncoordinates F 2 0\ncoordinates Q 1.5 1\nhyperbola h A F Q\n" +
                "function g 0.3*x+0.5 -3 3\npoint K sketch=(1.3,0.9)\nincident h K\nincident g K\n", "A"],
            ["parabola-circle", "point A sketch=(0,1)\ncoordinates V 0 0\nparabola p A V\n" +
                "coordinates O 1 1\ncircle k O\nradius k 1\npoint K sketch=(0.4737,0.1497)\nincident p K\nincident K k\n", "A"],
            ...[["parabola-focus-ellipse", "point A sketch=(0,1)\ncoordinates V 0 0\nparabola p A V\n", "(0.8801,0.3)"],
                ["circle-centre-ellipse", "point A sketch=(0,0)\ncircle p A\nradius p 2\n", "(0.8088,1.673)"]].map(
                ([name, curve, at]) => [name, curve + "coordinates G1 0.5 1\ncoordinates G2 2.5 1\ncoordinates G3 1.5 1.8\n" +
                    `ellipse e G1 G2 G3\npoint K sketch=${at}\nincident p K\nincident K e\n`, "A"]),
            ...[["polar", "polarfunction r 1.2+0.3*cos(theta) 0 6.2831853", "parametric", "(1.449,-0.3292)"],
                ["parametric", "parametriccurve r 1.3*cos(t) 0.9*sin(t) 0 6.2831853", "parametric", "(0.9328,-0.549)"],
                ["graph", "function r x^2/3-1 -3 3", "polar", "(1.804,0.8023)"]].map(
                ([kind, curve, other, at]) => [`turned-${kind}-${other}`, `${curve}\npoint Z sketch=(0.2,0)\n` +
                    "rotationtransform s Z 0.3\ntransformcurve d s r\n" + (other === "polar" ?
                        "polarfunction c 1.7+0.3*cos(theta) 0 6.2831853\n" :
                        "parametriccurve c 1.5*cos(t)+0.5 1.2*sin(t)+0.6 0 6.2831853\n") +
                    `point K sketch=${at}\nincident d K\nincident K c\n`, "Z"]),
            ["parabola-hyperbola", "point A sketch=(0,1)\ncoordinates V 0 0\nparabola p A V\ncoordinates G1 0 1.2\n" +
                "coordinates G2 3 1.2\ncoordinates G3 2.5 1.6\nhyperbola h G1 G2 G3\npoint K sketch=(-2.061,-3.026)\n" +
                "incident p K\nincident K h\n", "A"],
            ...[6, 11].map((seed) => [`circle-centre-circle, seed ${seed}`, "point A sketch=(0,0)\ncircle p A\nradius p 2\n" +
                "coordinates O 1 1\ncircle k O\nradius k 1\npoint K sketch=(0.5886,1.911)\nincident p K\nincident K k\n",
                "A", seed]),
            ["circle-centre-parabola", "point A sketch=(0,0)\ncircle d A\nradius d 2\ncoordinates G1 0.5 -0.5\n" +
                "coordinates G2 0.5 -1\nparabola o G1 G2\npoint K sketch=(-0.1102,-0.8139)\nincident d K\nincident K o\n", "A"],
            ["circle-centre-graph, seed 3", "point A sketch=(0,0)\ncircle d A\nradius d 2\nfunction o x^2/2-1\n" +
                "point K sketch=(-0.1102,-0.8139)\nincident d K\nincident K o\n", "A", 3],
            ...[6, 16].map((seed) => [`circle-centre-parabola-beside, seed ${seed}`, "point A sketch=(0,0)\ncircle d A\n" +
                "radius d 1\ncoordinates G1 -0.4 0.2\ncoordinates G2 -0.4 0.5\nparabola o G1 G2\npoint K sketch=(0.45,0.9)\n" +
                "incident d K\nincident K o\n", "A", seed])]) {
            const {client, errors, html} = await openProgram(CDP, port, dir, `focus-${name}`, program, seed);
            const js = (e) => evaluate(client.Runtime, e);
            const labels = {};
            const re = /drawString\(wrld, TranMat, ctx, (JGOB\d+)X , JGOB\d+Y , \\?"([A-Z])\\?"/g;
            for (let m; (m = re.exec(html));) labels[m[2]] = m[1];
            const at = labels[focus];
            const handles = await js("dragHandlesList.length");
            let handle = -1;
            for (let i = 0; i < handles && handle < 0; i++)
                if (await js(`dragHandlesList[${i}].x === ${at}X && dragHandlesList[${i}].y === ${at}Y`)) handle = i;
            assert.ok(handle >= 0 && labels.K, `${name}: the focus ${focus} has a handle`);
            for (const [dx, dy] of [[-12, 6], [20, -9]]) {
                const {pointer, pixel} = await dragHandle(client, handle, dx, dy);
                const [fx, fy, kx, ky] = await js(`[${at}X, ${at}Y, ${labels.K}X, ${labels.K}Y]`);
                assert.ok(Math.hypot(fx - pointer.x, fy - pointer.y) <= 1.5 * pixel,
                          `${name}: ${focus} (${fx}, ${fy}) under the pointer ${JSON.stringify(pointer)}`);
                const solved = JSON.parse(execFileSync(lumbra, ["xml", `seed=${seed}`],
                    {input: program + `coordinates ${focus} ${fx} ${fy}\n`, encoding: "utf8"}));
                const o = /<point id='K' name='K' x='([^']*)' y='([^']*)'/.exec(solved.xml);
                assert.ok(o, `${name}: lumbra solves the figure with ${focus} at (${fx}, ${fy})`);
                assert.ok(Math.hypot(Number(o[1]) - kx, Number(o[2]) - ky) <= 1e-6,
                          `${name}, ${focus} at (${fx}, ${fy}): the page's K (${kx}, ${ky}) is lumbra's (${o[1]}, ${o[2]})`);
            }
            assert.deepStrictEqual(errors, [], `${name}: no console errors while dragging the focus`);
            await client.close();
        }
        // A ring of free points P, the midpoints M of neighbours and points Q at distance 1 from
        // them: points far apart in the figure share one solve for the page, and a drag of any
        // of them keeps each midpoint and each distance.
        {
            const n = 11;
            let program = "";
            for (let i = 0; i < n; i++) program += `point P${i}\n`;
            for (let i = 0; i < n; i++) program += `midpoint M${i} P${i} P${(i + 1) % n}\n`;
            for (let i = 0; i < n; i++) program += `point Q${i}\ndistance P${i} Q${i} 1\nsegment P${i} Q${i}\n`;
            const {client, errors, html} = await openProgram(CDP, port, dir, "ring", program);
            const js = (e) => evaluate(client.Runtime, e);
            const labels = {};
            const re = /drawString\(wrld, TranMat, ctx, (JGOB\d+)X , JGOB\d+Y , \\?"([PMQ]\d+)\\?"/g;
            for (let m; (m = re.exec(html));) labels[m[2]] = m[1];
            assert.strictEqual(Object.keys(labels).length, 3 * n, `the page labels every point: ${JSON.stringify(labels)}`);
            const all = `({${Object.entries(labels).map(([l, v]) => `${l}: [${v}X, ${v}Y]`).join(", ")}})`;
            const handles = await js("dragHandlesList.length");
            assert.ok(handles >= 3 * n, `every point has a handle: ${handles}`);
            // A few handles of each kind, spread round the ring.
            const dragged = new Set();
            for (let i = 0; i < handles; i += 5) {
                const at = await js(`[dragHandlesList[${i}].x, dragHandlesList[${i}].y]`);
                const before = await js(all);
                const label = Object.keys(before).find((l) => before[l][0] === at[0] && before[l][1] === at[1]);
                if (!label) continue;
                dragged.add(label);
                const {pointer, pixel} = await dragHandle(client, i, 25 - 7 * (i % 3), 15 - 11 * (i % 4));
                const p = await js(all);
                assert.ok(Math.hypot(p[label][0] - pointer.x, p[label][1] - pointer.y) <= 1.5 * pixel,
                          `${label} ${p[label]} under the pointer ${JSON.stringify(pointer)}`);
                for (let k = 0; k < n; k++) {
                    const [a, b, m] = [p[`P${k}`], p[`P${(k + 1) % n}`], p[`M${k}`]];
                    assert.ok(Math.hypot(m[0] - (a[0] + b[0]) / 2, m[1] - (a[1] + b[1]) / 2) <= 1e-9,
                              `after ${label}: M${k} ${m} is the midpoint of ${a} and ${b}`);
                    const q = p[`Q${k}`];
                    assert.ok(Math.abs(Math.hypot(q[0] - a[0], q[1] - a[1]) - 1) <= 1e-9,
                              `after ${label}: P${k} ${a} and Q${k} ${q} stay 1 apart`);
                }
            }
            for (const kind of "PMQ")
                assert.ok([...dragged].some((l) => l[0] === kind), `a ${kind} was dragged: ${[...dragged]}`);
            assert.deepStrictEqual(errors, [], "no console errors while dragging the ring");
            await client.close();
        }
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

exitWith(withChromium(run, 180000));
