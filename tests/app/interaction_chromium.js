// Drives the "app" page of every examples/app_*.lmb, of the mechanics examples and of the
// fixtures below in headless chromium with real pointer and input events, and holds the page
// to the solved figure ("xml" member of the same program and seed):
// - at load every drawn point (a drawPoint with its label) is the "xml" point of that name
//   within 1e-9 of the figure's size, and no point hidden in the "xml" is drawn;
// - each slider moved to its minimum and its maximum leaves every relation of the "xml"
//   holding on the page's figure with no value turned NaN, and moved back it gives the solved
//   figure again;
// - each drag handle pressed, dragged and released keeps every relation and every number;
// - Go runs the simulation for 2 s: a page that integrates or turns a motor moves its figure
//   with its relations held to 1e-9, a page that has nothing to move says so in its panel;
// - a screenshot of the page (the DevTools protocol's own) has ink on every visible object of
//   the "svg", each within the page's view, and the figure fills the view: its drawn pixels
//   span a good part of the canvas around its middle, not a dot, not a corner.
// Arguments: lumbra, the examples folder and the part to run. Exits 77 (skipped) when chromium or the
// protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const {withChromium, exitWith, evaluate, openPage} = require("./chromium_page.js");

// A third argument, "examples" or "rows", runs only the example pages or only the rows, so
// that CTest can run the two halves side by side.
const [lumbra, examples, part] = process.argv.slice(2);
const SEED = "seed=7";

function runLumbra(mode, program) {
    const answer = JSON.parse(execFileSync(lumbra, [mode, SEED], {input: program, encoding: "utf8", maxBuffer: 1 << 28}));
    assert.deepStrictEqual(answer.errors, [], `${mode}: no errors`);
    return answer[mode];
}

// ---- the solved figure, read from the "xml" member ----

const CHILDREN = new Set(["parent", "child", "symscalar", "visible_properties"]);

function attributes(text) {
    const out = {};
    for (const m of text.matchAll(/([\w:]+)\s*=\s*'([^']*)'/g)) out[m[1]] = m[2];
    return out;
}

// Elements in document order, each with its attributes and the child elements the relation
// checks read; the query history after the document is not part of the figure.
function readXml(xml) {
    const doc = xml.slice(0, xml.indexOf("<query_history>"));
    const elements = [];
    let current = null;
    for (const m of doc.matchAll(/<(\w+)((?:\s+[\w:]+\s*=\s*'[^']*')*)\s*\/?>/g)) {
        const tag = m[1], attrs = attributes(m[2]);
        if (CHILDREN.has(tag)) {
            if (current) (current.children[tag] = current.children[tag] || []).push(attrs);
        } else if (!/_properties$/.test(tag)) {
            current = {tag, attrs, children: {}};
            elements.push(current);
        }
    }
    const figure = {points: {}, hidden: new Set(), lines: {}, segments: {}, circles: {}, relations: [], ids: new Set()};
    for (const e of elements) {
        const a = e.attrs;
        if (a.id) figure.ids.add(a.id);
        const hidden = (e.children.visible_properties || []).some((v) => v.visible === "0");
        if (e.tag === "point") {
            figure.points[a.id] = [Number(a.x), Number(a.y)];
            if (hidden) figure.hidden.add(a.id);
        } else if (e.tag === "line_infinite") {
            figure.lines[a.id] = [Number(a.a), Number(a.b), Number(a.c)];
        } else if (e.tag === "line_segment" || e.tag === "vector") {
            figure.segments[a.id] = [a.pt1, a.pt2];
        } else if (e.tag === "circle" && a.center && a.radius) {
            figure.circles[a.id] = [a.center, a.radius];
        } else if (["incidence", "distance_constraint", "midpoint_constraint", "perpendicular",
                    "parallel_constraint", "tangency", "angle_constraint", "direction_constraint"].includes(e.tag)) {
            figure.relations.push(e);
        }
    }
    const xs = Object.values(figure.points).map((p) => p[0]), ys = Object.values(figure.points).map((p) => p[1]);
    figure.size = Math.max(1, Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys));
    return figure;
}

// ---- the page's figure: its script variables, matched to the solved objects at load ----

// Applet objects named in the script's declarations: points (X, Y) and lines (A, B, C).
function scriptObjects(html) {
    const points = new Set(), lines = new Set();
    for (const m of html.matchAll(/^let (JGOB\d+)X = /gm)) points.add(m[1]);
    for (const m of html.matchAll(/^let (JGOB\d+)C = /gm)) lines.add(m[1]);
    return {points: [...points].filter((p) => html.includes(`let ${p}Y = `)),
            lines: [...lines].filter((l) => html.includes(`let ${l}A = `) && html.includes(`let ${l}B = `))};
}

// Name of each solved point and line -> the script expression of its page object.
async function matchObjects(js, html, figure) {
    const objects = scriptObjects(html);
    const values = await js(`({${objects.points.map((p) => `${p}: [${p}X, ${p}Y]`).concat(
        objects.lines.map((l) => `${l}: [${l}A, ${l}B, ${l}C]`)).join(", ")}})`);
    const tol = 1e-9 * figure.size;
    const map = {points: {}, lines: {}};
    for (const [name, [x, y]] of Object.entries(figure.points)) {
        const found = objects.points.find((p) => Math.hypot(values[p][0] - x, values[p][1] - y) <= tol);
        if (found) map.points[name] = found;
    }
    for (const [name, [a, b, c]] of Object.entries(figure.lines)) {
        const n = Math.hypot(a, b);
        const found = objects.lines.find((l) => {
            const [pa, pb, pc] = values[l], pn = Math.hypot(pa, pb);
            const s = Math.sign(pa * a + pb * b) || 1;
            return Math.abs(pa / pn - s * a / n) + Math.abs(pb / pn - s * b / n) + Math.abs(pc / pn - s * c / n) <= tol;
        });
        if (found) map.lines[name] = found;
    }
    return map;
}

// The page's current points and lines under the solved names, and the script variables
// that relations name (a distance given by a variable).
async function pageState(js, figure, map) {
    const vars = new Set();
    for (const r of figure.relations)
        for (const s of r.children.symscalar || [])
            if (/^[A-Za-z_]\w*$/.test(s.as_string)) vars.add(s.as_string);
    const parts = Object.entries(map.points).map(([n, p]) => `${JSON.stringify("p" + n)}: [${p}X, ${p}Y]`)
        .concat(Object.entries(map.lines).map(([n, l]) => `${JSON.stringify("l" + n)}: [${l}A, ${l}B, ${l}C]`))
        .concat([...vars].map((v) => `${JSON.stringify("v" + v)}: typeof ${v} === "number" ? ${v} : null`));
    const raw = await js(`({${parts.join(", ")}})`);
    const state = {points: {}, lines: {}, vars: {}};
    for (const [k, v] of Object.entries(raw)) state[{p: "points", l: "lines", v: "vars"}[k[0]]][k.slice(1)] = v;
    return state;
}

// Every relation of the "xml" that the page's state can answer, each as [text, error].
function relationErrors(figure, state) {
    const P = state.points;
    const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);
    // A curve by name: a line as (point, unit direction), a circle as (centre, radius).
    const line = (name) => {
        if (state.lines[name]) {
            const [a, b, c] = state.lines[name], n = Math.hypot(a, b);
            return {p: [-a * c / n / n, -b * c / n / n], d: [-b / n, a / n]};
        }
        const s = figure.segments[name];
        if (s && P[s[0]] && P[s[1]]) {
            const [p, q] = [P[s[0]], P[s[1]]], n = dist(p, q);
            return n > 0 ? {p, d: [(q[0] - p[0]) / n, (q[1] - p[1]) / n]} : null;
        }
        return null;
    };
    const circle = (name) => {
        const c = figure.circles[name];
        return c && P[c[0]] && P[c[1]] ? {c: P[c[0]], r: dist(P[c[0]], P[c[1]])} : null;
    };
    const off = (p, l) => Math.abs((p[0] - l.p[0]) * l.d[1] - (p[1] - l.p[1]) * l.d[0]);
    // A segment whose ends came together: a relation that reads its direction says nothing.
    const collapsed = (name) => {
        const s = figure.segments[name];
        return Boolean(s && P[s[0]] && P[s[1]] && dist(P[s[0]], P[s[1]]) <= 1e-12 * figure.size);
    };
    const out = [];
    for (const r of figure.relations) {
        const a = r.attrs;
        const directed = r.tag === "perpendicular" ? [a.line1, a.line2]
            : ["parallel_constraint", "angle_constraint", "direction_constraint"].includes(r.tag)
            ? [...(r.children.child || []), ...(r.children.parent || [])].map((c) => c.id) : [];
        for (const name of directed.filter(collapsed)) out.push([`${r.tag} on ${name}, whose ends are one point`, Infinity]);
        if (r.tag === "incidence" && P[a.point]) {
            const l = line(a.curve), c = circle(a.curve);
            if (l) out.push([`${a.point} on ${a.curve}`, off(P[a.point], l)]);
            else if (c) out.push([`${a.point} on ${a.curve}`, Math.abs(dist(P[a.point], c.c) - c.r)]);
        } else if (r.tag === "distance_constraint") {
            const [p, q] = (r.children.parent || []).map((x) => P[x.id]);
            const text = ((r.children.symscalar || [])[0] || {}).as_string;
            const wanted = text in state.vars ? state.vars[text] : Number(text);
            if (p && q && wanted !== null && isFinite(wanted))
                out.push([`|${r.children.parent.map((x) => x.id).join(" ")}| = ${text}`, Math.abs(dist(p, q) - wanted)]);
        } else if (r.tag === "midpoint_constraint" && P[a.pt1] && P[a.pt2] && P[a.midpoint]) {
            const m = [(P[a.pt1][0] + P[a.pt2][0]) / 2, (P[a.pt1][1] + P[a.pt2][1]) / 2];
            out.push([`${a.midpoint} midpoint`, dist(m, P[a.midpoint])]);
        } else if (r.tag === "perpendicular" && line(a.line1) && line(a.line2)) {
            const [d1, d2] = [line(a.line1).d, line(a.line2).d];
            out.push([`${a.line1} perpendicular ${a.line2}`, Math.abs(d1[0] * d2[0] + d1[1] * d2[1])]);
        } else if (r.tag === "parallel_constraint") {
            const [l1, l2] = (r.children.child || []).map((c) => line(c.id));
            if (l1 && l2) out.push(["parallel", Math.abs(l1.d[0] * l2.d[1] - l1.d[1] * l2.d[0])]);
        } else if (r.tag === "tangency" && line(a.object1) && circle(a.object2)) {
            const c = circle(a.object2);
            out.push([`${a.object1} tangent ${a.object2}`, Math.abs(off(c.c, line(a.object1)) - c.r)]);
        }
    }
    return out;
}

// No value of the page's figure is NaN or infinite, and every relation holds within tol: by
// default 1e-9 of the figure's size, solved or as it now stands (a drag may make a circle through
// three nearly aligned points very large, and its values with it).
async function assertSound(page, what, tol = null) {
    const state = await pageState(page.js, page.figure, page.map);
    if (tol === null) {
        const ps = Object.values(state.points).filter((p) => isFinite(p[0]) && isFinite(p[1]));
        const extent = ps.length ? Math.max(Math.max(...ps.map((p) => p[0])) - Math.min(...ps.map((p) => p[0])),
                                            Math.max(...ps.map((p) => p[1])) - Math.min(...ps.map((p) => p[1])))
                                 : 0;
        tol = 1e-9 * Math.max(page.figure.size, extent);
    }
    for (const [name, p] of Object.entries(state.points))
        assert.ok(isFinite(p[0]) && isFinite(p[1]), `${page.name} ${what}: ${name} is (${p})`);
    for (const [text, error] of relationErrors(page.figure, state))
        assert.ok(error <= tol, `${page.name} ${what}: ${text} off by ${error}`);
    assert.deepStrictEqual(page.errors, [], `${page.name} ${what}: no console errors`);
    return state;
}

// ---- what the page draws: its drawing functions record their calls on a repaint ----

const RECORD = `(() => {
    const rec = {points: [], labels: [], curves: [], functions: [], order: []};
    const wrap = (name, keep) => {
        const original = window[name];
        window[name] = function(...args) { rec.order.push(name); keep(args); return original.apply(this, args); };
        return () => { window[name] = original; };
    };
    const undo = [
        wrap("drawPoint", (a) => rec.points.push([a[2], a[3]])),
        wrap("drawString", (a) => rec.labels.push([a[5], a[3], a[4]])),
        wrap("drawCurve", (a) => {
            const s = [];
            for (let i = 0; i <= 20; i++) { const t = a[4] + (a[5] - a[4]) * i / 20; s.push([a[2](t), a[3](t)]); }
            rec.curves.push({t0: a[4], t1: a[5], samples: s});
        }),
        wrap("drawFunction", (a) => rec.functions.push({min: a[4], max: a[5]})),
        wrap("drawMass", () => {}),
    ];
    onChangeView();
    undo.forEach((u) => u());
    return rec;
})()`;

// Loads the page of a program and checks the first frame against the solved figure.
async function openProgram(CDP, port, dir, name, program) {
    const html = runLumbra("app", program);
    const figure = readXml(runLumbra("xml", program));
    const file = path.join(dir, name.replace(/\W/g, "_") + ".html");
    fs.writeFileSync(file, html);
    const {client, errors} = await openPage(CDP, port, file);
    const js = (e) => evaluate(client.Runtime, e);
    assert.deepStrictEqual(errors, [], `${name}: the page loads without console errors`);
    const map = await matchObjects(js, html, figure);
    const page = {client, errors, js, html, figure, map, name, program};
    page.drawn = await js(RECORD);
    const tol = 1e-9 * figure.size;
    for (const [label, x, y] of page.drawn.labels) {
        if (!(label in figure.points)) continue;
        assert.ok(!figure.hidden.has(label), `${name}: ${label} is hidden in the xml but drawn`);
        const [sx, sy] = figure.points[label];
        assert.ok(Math.hypot(x - sx, y - sy) <= tol, `${name}: ${label} drawn at (${x}, ${y}), solved (${sx}, ${sy})`);
    }
    const shown = Object.keys(figure.points).filter((p) => !figure.hidden.has(p));
    for (const p of shown)
        assert.ok(page.drawn.labels.some((l) => l[0] === p), `${name}: the visible point ${p} is drawn and labelled`);
    return page;
}

async function closePage(page) {
    await page.client.close();
}

// The drawn points at load of a page against the solved ones, again (after moves).
async function assertSolved(page, what) {
    const state = await pageState(page.js, page.figure, page.map);
    const tol = 1e-9 * page.figure.size;
    for (const [name, p] of Object.entries(state.points)) {
        const s = page.figure.points[name];
        assert.ok(Math.hypot(p[0] - s[0], p[1] - s[1]) <= tol, `${page.name} ${what}: ${name} at (${p}), solved (${s})`);
    }
}

// ---- sliders, drags and Go, with real input events ----

async function setSlider(page, id, value) {
    const {Input} = page.client;
    // Focus and the keyboard move the thumb as a reader does; the value then goes in exactly.
    await page.js(`document.getElementById(${JSON.stringify(id)}).focus(); 0`);
    await Input.dispatchKeyEvent({type: "keyDown", key: "ArrowRight", code: "ArrowRight", windowsVirtualKeyCode: 39});
    await Input.dispatchKeyEvent({type: "keyUp", key: "ArrowRight", code: "ArrowRight", windowsVirtualKeyCode: 39});
    await page.js(`(() => { const s = document.getElementById(${JSON.stringify(id)}); s.value = ${JSON.stringify(String(value))};
                       s.dispatchEvent(new Event("input")); return 0; })()`);
}

async function exerciseSliders(page) {
    const sliders = await page.js(`[...document.querySelectorAll("input[type=range]")].map((s) =>
        ({id: s.id, min: s.min, max: s.max, value: s.value}))`);
    for (const s of sliders) {
        await setSlider(page, s.id, s.min);
        await assertSound(page, `slider ${s.id} at its minimum ${s.min}`);
        await setSlider(page, s.id, s.max);
        await assertSound(page, `slider ${s.id} at its maximum ${s.max}`);
        await setSlider(page, s.id, s.value);
        await assertSolved(page, `slider ${s.id} back at ${s.value}`);
    }
    return sliders.length;
}

const VIEW = `(() => {
    const g = commonGlobal, r = g.canvas.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height, m: g.world2Screen,
            ratio: window.devicePixelRatio,
            world: {xmin: g.world.xmin, xmax: g.world.xmax, ymin: g.world.ymin, ymax: g.world.ymax}};
})()`;

function clientOf(view, x, y) {
    const sx = view.m.m11 * x + view.m.m12 * y + view.m.dx;
    const sy = view.m.m21 * x + view.m.m22 * y + view.m.dy;
    return {x: view.left + (sx - 0.5) / view.ratio, y: view.top + (sy - 0.5) / view.ratio};
}

// Presses handle i, moves by (dx, dy) CSS pixels in steps (two unless given) and releases;
// step(k) runs after each move.
async function dragHandle(page, i, dx, dy, steps = 2, step = null) {
    const view = await page.js(VIEW);
    const h = await page.js(`[dragHandlesList[${i}].x, dragHandlesList[${i}].y]`);
    const start = clientOf(view, h[0], h[1]);
    const {Input} = page.client;
    await Input.dispatchMouseEvent({type: "mouseMoved", x: start.x, y: start.y});
    await Input.dispatchMouseEvent({type: "mousePressed", x: start.x, y: start.y, button: "left", clickCount: 1});
    const picked = await page.js("commonGlobal.dragging ? commonGlobal.currentDraggable : -1");
    for (let k = 1; k <= steps; k++) {
        await Input.dispatchMouseEvent({type: "mouseMoved", x: start.x + dx * k / steps, y: start.y + dy * k / steps,
                                        buttons: 1, button: "left"});
        if (step && picked >= 0) await step(k);
    }
    await Input.dispatchMouseEvent({type: "mouseReleased", x: start.x + dx, y: start.y + dy, button: "left",
                                    clickCount: 1});
    return picked;
}

async function exerciseDrags(page, only = null) {
    const count = await page.js("typeof dragHandlesList === 'undefined' ? 0 : dragHandlesList.length");
    const handles = only || [...Array(count).keys()];
    let dragged = 0;
    for (const i of handles) {
        for (const [dx, dy] of [[55, -35], [-80, 60], [260, -180]]) {
            const picked = await dragHandle(page, i, dx, dy, 3,
                                            (k) => assertSound(page, `handle ${i} dragged by (${dx}, ${dy}), step ${k}`));
            if (picked < 0) continue;
            dragged++;
            await assertSound(page, `handle ${picked} dragged by (${dx}, ${dy})`);
        }
    }
    assert.ok(handles.length === 0 || dragged > 0, `${page.name}: a handle was dragged`);
}

const INTEGRATED = /RungeKutta\((\d+),InternalMechanicsF/;

// Go for 2 s: the figure moves and keeps its relations, or the panel says there is nothing to
// integrate. The relation naming a simulated coordinate changes by design and is left out.
async function exerciseGo(page) {
    const go = await page.js("document.getElementById('UIMechanicsDeltaGo') !== null");
    if (!go) return;
    const entries = Number((INTEGRATED.exec(page.html) || [0, 0])[1]);
    const panel = await page.js("document.getElementById('qzInputOutput').innerText");
    // A motor turns its quantity whether or not anything is integrated.
    if (entries === 0 && !/Turned by a motor/.test(panel)) {
        assert.match(panel, /Nothing to integrate/, `${page.name}: the panel says there is nothing to integrate`);
        return;
    }
    const before = await pageState(page.js, page.figure, page.map);
    await page.js("document.getElementById('UIMechanicsDeltaGo').click(); 0");
    let shift = 0;
    for (let k = 1; k <= 8; k++) {
        await page.js("new Promise((r) => setTimeout(() => r(0), 250))");
        const running = await assertSound(page, `${k * 0.25} s after Go`, 1e-9);
        for (const n of Object.keys(before.points))
            shift = Math.max(shift, Math.hypot(before.points[n][0] - running.points[n][0],
                                               before.points[n][1] - running.points[n][1]));
    }
    assert.ok(shift > 1e-2, `${page.name}: Go moves the mechanism (by ${shift})`);
    await page.js("document.getElementById('UIMechanicsDeltaGo').click(); 0");
    assert.strictEqual(await page.js("tau"), 0, `${page.name}: Stop resets the time`);
}

// ---- the screenshot: ink on every visible object of the "svg", inside the page's view ----

function decodePng(buffer) {
    let at = 8, width = 0, height = 0, type = 0;
    const data = [];
    while (at < buffer.length) {
        const length = buffer.readUInt32BE(at), kind = buffer.toString("ascii", at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + length);
        if (kind === "IHDR") [width, height, type] = [body.readUInt32BE(0), body.readUInt32BE(4), body[9]];
        if (kind === "IDAT") data.push(body);
        at += 12 + length;
    }
    const bpp = type === 6 ? 4 : 3, stride = width * bpp;
    const raw = zlib.inflateSync(Buffer.concat(data));
    const out = Buffer.alloc(height * stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        for (let x = 0; x < stride; x++) {
            const v = raw[y * (stride + 1) + 1 + x];
            const a = x >= bpp ? out[y * stride + x - bpp] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
            const c = x >= bpp && y > 0 ? out[(y - 1) * stride + x - bpp] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            out[y * stride + x] = (v + [0, a, b, (a + b) >> 1, paeth][filter]) & 255;
        }
    }
    return {width, height, ink: (x, y) => {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const i = y * stride + x * bpp;
        return out[i] < 200 || out[i + 1] < 200 || out[i + 2] < 200;
    }};
}

// World points on each visible object the "svg" draws with a name of the figure, clipped to
// the drawing's own frame: points, segment ends and middles, circle quarters, path nodes.
function svgObjects(svg, figure) {
    const view = svgFrame(svg);
    const frame = /<g transform='scale\(/.exec(svg);
    const inView = (p) => p[0] >= view.xmin && p[0] <= view.xmax && p[1] >= view.ymin && p[1] <= view.ymax;
    // Objects of the figure: the "xml" names them ("foo" is its word for an unnamed element).
    const names = new Set([...figure.ids].filter((id) => id !== "foo"));
    const objects = [];
    const body = svg.slice(frame.index);
    for (const m of body.matchAll(/<(circle|line|path|ellipse) ([^>]*)\/>/g)) {
        const a = attributes(m[2]);
        if (!names.has(a.id) || a.visibility === "hidden") continue;
        let pts = [];
        if (m[1] === "circle" && a.fill !== "none") pts = [[Number(a.cx), Number(a.cy)]];
        else if (m[1] === "circle") {
            const [cx, cy, r] = [a.cx, a.cy, a.r].map(Number);
            pts = [[cx + r, cy], [cx, cy + r], [cx - r, cy], [cx, cy - r]];
        } else if (m[1] === "line") {
            const [x1, y1, x2, y2] = [a.x1, a.y1, a.x2, a.y2].map(Number);
            pts = [[x1, y1], [(x1 + x2) / 2, (y1 + y2) / 2], [x2, y2]];
        } else if (m[1] === "path") {
            const nums = (a.d || "").match(/-?[\d.]+(?:e-?\d+)?/g) || [];
            for (let i = 0; i + 1 < nums.length; i += 2) pts.push([Number(nums[i]), Number(nums[i + 1])]);
            // A quadratic piece's control point is off the curve: its ends are kept.
            if (/Q/.test(a.d)) pts = [pts[0], pts[pts.length - 1]];
        }
        // A line of the figure or a path that leaves the drawing's frame is unbounded: the page
        // must show a piece of it, not all of it.
        const bounded = !(m[1] === "line" && a.id in figure.lines) && pts.every(inView);
        pts = pts.filter(inView);
        if (pts.length) objects.push({id: a.id, kind: m[1], points: pts, bounded});
    }
    return objects;
}

async function checkScreenshot(page) {
    // A simulated run's drawing shows the motion's end, not the figure the page opens on.
    if (/^simulate /m.test(page.program)) return 0;
    const svg = runLumbra("svg", page.program);
    const objects = svgObjects(svg, page.figure);
    const view = await page.js(VIEW);
    const shot = await page.client.Page.captureScreenshot({format: "png"});
    const png = decodePng(Buffer.from(shot.data, "base64"));
    const w = view.world;
    const pad = 1e-9 * page.figure.size;
    const inside = ([x, y]) => x >= w.xmin - pad && x <= w.xmax + pad && y >= w.ymin - pad && y <= w.ymax + pad;
    // Some drawn pixel within three device pixels of the world point.
    const inked = ([x, y]) => {
        const c = clientOf(view, x, y);
        const px = Math.round(c.x * view.ratio), py = Math.round(c.y * view.ratio);
        for (let dy = -3; dy <= 3; dy++)
            for (let dx = -3; dx <= 3; dx++)
                if (png.ink(px + dx, py + dy)) return true;
        return false;
    };
    for (const o of objects) {
        const seen = o.points.filter(inside);
        if (o.bounded)
            assert.deepStrictEqual(seen, o.points, `${page.name}: ${o.kind} ${o.id} lies within the page's view ` +
                                                   JSON.stringify(w));
        assert.ok(seen.some(inked), `${page.name}: the screenshot shows ${o.kind} ${o.id} at one of ` +
                                    JSON.stringify(o.points));
    }
    assertFills(page, png, view, objects.filter((o) => o.bounded), svgFrame(svg));
    return objects.length;
}

// The figure fills the view: the drawn pixels of the canvas reach across at least 40% of its
// width or of its height (the view's margins and the aspect ratio leave about 70% of one of
// them) and their middle lies in the canvas's middle half, so the figure is neither a dot nor
// in a corner; and the bounded objects of the "svg" (points, segments, circles: an infinite
// line or a parabola crosses any view) span at least half as much of the shorter side of the
// page's view as of the svg's frame.
function assertFills(page, png, view, bounded, frame) {
    const x0 = Math.ceil(view.left * view.ratio), y0 = Math.ceil(view.top * view.ratio);
    const w = Math.floor(view.width * view.ratio), h = Math.floor(view.height * view.ratio);
    let [xmin, xmax, ymin, ymax] = [Infinity, -Infinity, Infinity, -Infinity];
    // Every second pixel is enough for a box and quarters the time.
    for (let y = 2; y < h - 2; y += 2)
        for (let x = 2; x < w - 2; x += 2)
            if (png.ink(x0 + x, y0 + y)) [xmin, xmax, ymin, ymax] = [Math.min(xmin, x), Math.max(xmax, x),
                                                                      Math.min(ymin, y), Math.max(ymax, y)];
    const box = JSON.stringify({xmin, xmax, ymin, ymax, w, h});
    assert.ok(xmax - xmin >= 0.4 * w || ymax - ymin >= 0.4 * h, `${page.name}: the drawing fills the view, ${box}`);
    const [cx, cy] = [(xmin + xmax) / 2, (ymin + ymax) / 2];
    assert.ok(Math.abs(cx - w / 2) <= w / 4 && Math.abs(cy - h / 2) <= h / 4,
              `${page.name}: the drawing sits in the middle of the view, ${box}`);
    const points = bounded.flatMap((o) => o.points);
    if (points.length < 2) return;
    const span = (ps) => [Math.max(...ps.map((p) => p[0])) - Math.min(...ps.map((p) => p[0])),
                          Math.max(...ps.map((p) => p[1])) - Math.min(...ps.map((p) => p[1]))];
    const [sw, sh] = span(points);
    const inSvg = Math.max(sw / (frame.xmax - frame.xmin), sh / (frame.ymax - frame.ymin));
    const [pw, ph] = span(points.map(([x, y]) => [(clientOf(view, x, y).x - view.left) * view.ratio,
                                                   (clientOf(view, x, y).y - view.top) * view.ratio]));
    // The svg's frame is square; the page's view is as wide as the window: its shorter side
    // holds the figure's frame.
    const inPage = Math.max(pw, ph) / Math.min(w, h);
    assert.ok(inPage >= 0.5 * inSvg, `${page.name}: the figure spans ${inPage} of the view, ${inSvg} of the svg's`);
}

// ---- the issue's programs, each a row with its own check after the common ones ----

// Three corners on a circle of radius 3 about the origin.
const CIRCUMCIRCLE = "coordinates O 0 0\ncircumcircle c O A B C\nradius c 3\ntriangle A B C\n";

const ROWS = [
    {item: 1, name: "a slider opens at the solved value", program: "value a 0.123456 0 1\npoint P\ncoordinates P a 0\n",
     async check(page) {
         assert.strictEqual(await page.js("a"), 0.123456, "the slider keeps a = 0.123456");
         const [min, max] = await page.js(`[document.getElementById("UIa").min, document.getElementById("UIa").max]`);
         assert.deepStrictEqual([Number(min), Number(max)], [0, 1]);
     }},
    {item: 2, name: "points on an ellipse and a hyperbola stay at load",
     program: "ellipse e F1 F2 P\npoint Q\nincident Q e\nhyperbola h G1 G2 R\npoint S\nincident S h\n",
     async check(page) {
         // Full updates (as a slider or the window gives) re-read no parameter from its handle.
         await page.js("onTime(); onTime(); 0");
         await assertSolved(page, "after two full updates");
     }},
    {item: 3, name: "a slider at its minimum", file: "app_triangle_side.lmb",
     async check(page) {
         await setSlider(page, "UId", 0);
         await assertSound(page, "d = 0");
         const original = String(page.figure.points.B);
         await setSlider(page, "UId", await page.js("rangeUId.y"));
         await setSlider(page, "UId", page.solvedD);
         await assertSolved(page, `d back at ${page.solvedD}, B solved at ${original}`);
     }},
    {item: 4, name: "a drag the figure cannot take",
     program: "point O\npoint D\npoint S\npoint A\nsegment O D\nvalue h 1 0 2\ndistance O A h\ndistance A S 2\n",
     async check(page) {
         const o = page.map.points.O;
         const handles = await page.js(`dragHandlesList.map((h) => h.x === ${o}X && h.y === ${o}Y)`);
         const i = handles.indexOf(true);
         assert.ok(i >= 0, "O has a handle");
         await dragHandle(page, i, 55, -35);
         await assertSound(page, "O dragged by (55, -35)");
     }},
    {item: 4, name: "a slider after a drag", file: "app_triangle_side.lmb",
     async check(page) {
         const o = page.map.points.O;
         const i = (await page.js(`dragHandlesList.map((h) => h.x === ${o}X && h.y === ${o}Y)`)).indexOf(true);
         assert.ok(i >= 0, "O has a handle");
         await dragHandle(page, i, 55, -35);
         await setSlider(page, "UId", 21.2);
         await assertSound(page, "d = 21.2 after O was dragged");
     }},
    {item: 5, name: "Go on the mechanics examples", files: ["mechanics.lmb", "pendulum.lmb", "app_pendulum.lmb"],
     async check(page) {
         const label = await page.js(`(() => { const o = document.querySelector("span[id^=UIOUT]");
             return o ? o.closest("tr").querySelector("td").innerText : null; })()`);
         if (label !== null) assert.ok(label.trim().length > 0, "the simulated coordinate's value has a label");
         // No word of a panel label is broken across lines.
         const broken = await page.js(`[...document.querySelectorAll("#qzInputOutput td")].flatMap((td) => {
             const out = [];
             for (const node of td.childNodes) {
                 if (node.nodeType !== 3) continue;
                 for (const m of node.data.matchAll(/\\S+/g)) {
                     const r = document.createRange();
                     r.setStart(node, m.index);
                     r.setEnd(node, m.index + m[0].length);
                     if (new Set([...r.getClientRects()].map((q) => Math.round(q.top))).size > 1) out.push(m[0]);
                 }
             }
             return out;
         })`);
         assert.deepStrictEqual(broken, [], "no word of the panel breaks across lines");
         // The bob's label is drawn over its mass.
         const order = page.drawn.order.filter((n) => n === "drawMass" || n === "drawString");
         if (order.includes("drawMass")) assert.strictEqual(order[order.length - 1], "drawString", "labels last");
     }},
    {item: 6, name: "an envelope of circles is drawn",
     program: "point O\ncoordinates O 0 0\ncircle k O\nradius k 2\npoint P\nparametric P k t\ncircle c P\nradius c 1\n" +
              "envelope E c t 0 6.2831853\n",
     async check(page) {
         assert.ok(page.drawn.curves.length > 0, "the envelope is drawn");
         for (const c of page.drawn.curves)
             for (const [x, y] of c.samples) {
                 const r = Math.hypot(x, y);
                 assert.ok(Math.min(Math.abs(r - 1), Math.abs(r - 3)) <= 1e-9, `(${x}, ${y}) on the envelope`);
             }
     }},
    {item: 7, name: "a function graph keeps its range", file: "app_function.lmb",
     async check(page) {
         assert.deepStrictEqual(page.drawn.functions.map((f) => [f.min, f.max]), [[-3, 3]]);
     }},
    {item: 8, name: "conics and lines in view",
     program: "ellipse e F1 F2 P\nhyperbola h G1 G2 Q\nline l\ncoefficients l 0 1 1\n"},
    {item: 9, name: "hidden objects are not drawn",
     program: "point O\ncircle k O\npoint P\nincident P k\npoint Z visible=false\nsegment O Z visible=false\n" +
              "line l\nproject F P l\n"},
    // The page's second round: each row below failed before its mend.
    {item: "2.1", name: "a parabola is framed as the svg frames it",
     files: ["app_parabola.lmb"], programs: ["point F\ncoordinates F 3 1\npoint V\ncoordinates V -2 4\nparabola p F V\n"],
     async check(page) {
         const frame = svgFrame(runLumbra("svg", page.program));
         const w = (await page.js(VIEW)).world;
         const size = Math.max(frame.xmax - frame.xmin, frame.ymax - frame.ymin);
         for (const side of ["xmin", "ymin"]) assert.ok(w[side] <= frame[side] + 1e-9 * size, `${side} of ${JSON.stringify(w)}`);
         for (const side of ["xmax", "ymax"]) assert.ok(w[side] >= frame[side] - 1e-9 * size, `${side} of ${JSON.stringify(w)}`);
         assert.ok(Math.max(w.xmax - w.xmin, w.ymax - w.ymin) <= 3 * size,
                   `the view ${JSON.stringify(w)} frames the svg's ${JSON.stringify(frame)}`);
     }},
    {item: "2.2", name: "sliders at 0 and the play button keep the figure",
     programs: ["point O\ncoordinates O 0 0\ncircle c O\nradius c r\npoint P\nincident P c\n",
                "point A\ncoordinates A 0 0\npoint B\ncoordinates B 4 0\npoint D\ncoordinates D 0 4\npoint C\n" +
                "angle D A C w\nangle A B C pi/2\nsegment A C\nsegment B C\n"],
     async check(page) {
         const sliders = await exerciseSliders(page);
         assert.ok(sliders > 0, "the figure has a slider");
         const id = await page.js(`document.querySelector("input[type=range]").id`);
         const value = await page.js(`document.getElementById(${JSON.stringify(id)}).value`);
         // Play starts at the minimum and runs for a while; stopped, the slider goes back.
         await page.js(`document.getElementById(${JSON.stringify(id + "Button")}).click(); 0`);
         await page.js("new Promise((r) => setTimeout(() => r(0), 600))");
         await page.js(`document.getElementById(${JSON.stringify(id + "Button")}).click(); 0`);
         await assertSound(page, "after play");
         await setSlider(page, id, value);
         await assertSolved(page, `slider back at ${value} after play`);
     }},
    {item: "2.3", name: "drags of incircles' and excircles' centres keep every relation",
     files: ["classical_incentre.lmb", "classical_excentre.lmb", "circles.lmb"],
     async check(page) {
         // The handles on the circles' centres, each dragged as every handle of an example is.
         const centres = [...new Set(Object.values(page.figure.circles).map((c) => c[0]))]
             .filter((n) => page.map.points[n]).map((n) => page.map.points[n]);
         const at = await page.js(`dragHandlesList.map((h) => [${centres.map((o) => `h.x === ${o}X && h.y === ${o}Y`)}]
             .some((x) => x))`);
         const handles = at.flatMap((on, i) => (on ? [i] : []));
         assert.ok(handles.length > 0, "a centre has a handle");
         await exerciseDrags(page, handles);
     }},
    {item: "2.4", name: "a press on a point grabs that point",
     programs: ["point A\npoint B\ndistance A B 0.1\npoint C\ndistance A C 8\nsegment A C\n"],
     async check(page) {
         const handles = await page.js("dragHandlesList.map((h) => [h.x, h.y])");
         const view = await page.js(VIEW);
         const close = Object.keys(page.map.points).filter((n) => n !== "C");
         assert.strictEqual(close.length, 2, `two points close together: ${close}`);
         for (const name of close) {
             const o = page.map.points[name];
             const at = await page.js(`[${o}X, ${o}Y]`);
             const i = handles.findIndex((h) => h[0] === at[0] && h[1] === at[1]);
             assert.ok(i >= 0, `${name} has a handle`);
             const c = clientOf(view, at[0], at[1]);
             await page.client.Input.dispatchMouseEvent({type: "mousePressed", x: c.x, y: c.y, button: "left",
                                                         clickCount: 1});
             assert.strictEqual(await page.js("commonGlobal.currentDraggable"), i, `a press on ${name} grabs it`);
             await page.client.Input.dispatchMouseEvent({type: "mouseReleased", x: c.x, y: c.y, button: "left",
                                                         clickCount: 1});
         }
     }},
    {item: "2.5", name: "a release outside the canvas ends the drag", file: "app_drag_free.lmb",
     async check(page) {
         const view = await page.js(VIEW);
         const h = await page.js("[dragHandlesList[0].x, dragHandlesList[0].y]");
         const c = clientOf(view, h[0], h[1]);
         const {Input} = page.client;
         const outside = {x: view.left + view.width + 30, y: c.y};
         await Input.dispatchMouseEvent({type: "mouseMoved", x: c.x, y: c.y});
         await Input.dispatchMouseEvent({type: "mousePressed", x: c.x, y: c.y, button: "left", clickCount: 1});
         assert.ok(await page.js("commonGlobal.dragging"), "the handle is grabbed");
         await Input.dispatchMouseEvent({type: "mouseMoved", x: outside.x, y: outside.y, buttons: 1, button: "left"});
         await Input.dispatchMouseEvent({type: "mouseReleased", x: outside.x, y: outside.y, button: "left",
                                         clickCount: 1});
         const before = await page.js("[dragHandlesList[0].x, dragHandlesList[0].y]");
         await Input.dispatchMouseEvent({type: "mouseMoved", x: c.x - 40, y: c.y + 30});
         assert.ok(!(await page.js("commonGlobal.dragging")), "released outside, the drag is over");
         assert.deepStrictEqual(await page.js("[dragHandlesList[0].x, dragHandlesList[0].y]"), before,
                                "a move over the canvas with no button drags nothing");
     }},
    {item: "2.6", name: "hidden helpers do not widen the view",
     programs: ["point O\ncoordinates O 0 0\ncircle k O\nradius k 1\npoint P\nincident P k\n" +
                "point Z visible=false\ncoordinates Z 40 30\nsegment O Z visible=false\n"]},
    {item: "2.7", name: "after a long drag the figure is framed again",
     programs: ["point O\ncoordinates O 0 0\npoint P\ncoordinates P 1 0\npoint Q\ncircle k Q P\nsegment O Q\n"],
     async check(page) {
         const q = page.map.points.Q;
         const i = (await page.js(`dragHandlesList.map((h) => h.x === ${q}X && h.y === ${q}Y)`)).indexOf(true);
         assert.ok(i >= 0, "Q has a handle");
         // Ten drags of 250 px each away from O: 2,500 px in all.
         for (let k = 0; k < 10; k++) assert.ok((await dragHandle(page, i, 200, -150, 4)) >= 0, `drag ${k} grabs Q`);
         const circles = [...page.html.matchAll(/^let (JGOB\d+)R = /gm)].map((m) => m[1]);
         assert.ok(circles.length > 0, "the circle is in the page");
         const w = (await page.js(VIEW)).world;
         for (const c of circles) {
             const [x, y, r] = await page.js(`[${c}X, ${c}Y, ${c}R]`);
             assert.ok(x - r >= w.xmin && x + r <= w.xmax && y - r >= w.ymin && y + r <= w.ymax,
                       `circle ${c} (${x}, ${y}, ${r}) lies in the view ${JSON.stringify(w)}`);
         }
     }},
    // The third round.
    {item: "3.5", name: "an incircle and an excircle on a fixed circumcircle open as solved",
     programs: [CIRCUMCIRCLE + "incircle i I T A B C\n", CIRCUMCIRCLE + "excircle e E S A B C\n",
                "point O\ncoordinates O 0 0\ncircle c O\nradius c 3\npoint A\nincident A c\npoint B\nincident B c\n" +
                "point C\ntriangle A B C\nincircle i I T A B C\n"],
     async check(page) {
         await page.js("onTime(); onTime(); 0");
         await assertSolved(page, "after two full updates");
     }},
    {item: "3.6", name: "sliders after a drag",
     files: ["app_point_on_segment.lmb", "app_triangle_side.lmb", "app_locus.lmb", "constraints.lmb"],
     async check(page) {
         const sliders = await page.js(`[...document.querySelectorAll("input[type=range]")].map((s) =>
             ({id: s.id, min: Number(s.min), max: Number(s.max), value: Number(s.value)}))`);
         assert.ok(sliders.length > 0, "the figure has a slider");
         const count = await page.js("dragHandlesList.length");
         for (let i = 0; i < count; i++) {
             if ((await dragHandle(page, i, 40, 0)) < 0) continue;
             await assertSound(page, `handle ${i} dragged by 40 px`);
             for (const s of sliders) {
                 const now = await page.js(`Number(document.getElementById(${JSON.stringify(s.id)}).value)`);
                 const wanted = now + (s.max - now) / 3;
                 await setSlider(page, s.id, wanted);
                 const took = await page.js(`Number(document.getElementById(${JSON.stringify(s.id)}).value)`);
                 assert.ok(Math.abs(took - wanted) <= 1e-12 * Math.max(1, Math.abs(wanted)),
                           `${page.name}: after handle ${i} was dragged, slider ${s.id} moved to ${wanted} stays there, not at ${took}`);
                 await assertSound(page, `slider ${s.id} at ${wanted} after handle ${i} was dragged`);
             }
         }
     }},
    {item: "3.7", name: "every control has ids and script names of its own",
     programs: ["value r 1.5 1 3\nvalue rButton 2 1 4\npoint A\ncoordinates A 0 0\npoint B\ndistance A B r\n" +
                "point C\ndistance A C rButton\nsegment A B\nsegment A C\n",
                "value undefined 2 0 5\npoint A\ncoordinates A 0 0\npoint B\ncoordinates B 1 0\nsegment A B\n",
                "value window 2 0 5\nvalue Math 1 0 3\npoint A\ncoordinates A 0 0\npoint B\ndistance A B Math\nsegment A B\n",
                // Names the page's own objects, controls and library take.
                "value r 1.5 1 3\nvalue sliderUIr 2 1 4\nvalue JGOB0X 1 0.5 2\nvalue rangeVal 3 2 4\npoint A\n" +
                "coordinates A 0 0\npoint B\ndistance A B r\npoint C\ndistance A C sliderUIr\npoint D\n" +
                "distance A D JGOB0X\npoint E\ndistance A E rangeVal\nsegment B C\nsegment D E\n"],
     async check(page) {
         const ids = await page.js(`[...document.querySelectorAll("[id]")].map((e) => e.id)`);
         assert.deepStrictEqual(ids.filter((id, i) => ids.indexOf(id) !== i), [], `${page.name}: ids ${ids}`);
         const sliders = await page.js(`[...document.querySelectorAll("input[type=range]")].map((s) =>
             ({id: s.id, max: Number(s.max), value: Number(s.value)}))`);
         assert.ok(sliders.length > 0, "the figure has a slider");
         for (const s of sliders) {
             const wanted = (s.value + s.max) / 2;
             await setSlider(page, s.id, wanted);
             const [took, shown] = await page.js(`[Number(document.getElementById(${JSON.stringify(s.id)}).value),
                 document.getElementById(${JSON.stringify("UIIN" + s.id)}).innerText]`);
             assert.strictEqual(took, wanted, `${page.name}: slider ${s.id} keeps ${wanted}`);
             assert.strictEqual(Number(shown), Number(wanted.toPrecision(5)), `${page.name}: slider ${s.id} shows its value`);
             await assertSound(page, `slider ${s.id} at ${wanted}`);
         }
     }},
    {item: "3.8", name: "a hidden free point has no handle",
     programs: ["point A\ncoordinates A 0 0\npoint Z visible=false\nmidpoint M A Z\nsegment A M\n"],
     async check(page) {
         const z = page.map.points.Z;
         assert.ok(z, "Z is in the page's script");
         const at = await page.js(`[${z}X, ${z}Y]`);
         const handles = await page.js("dragHandlesList.map((h) => [h.x, h.y])");
         assert.ok(!handles.some((h) => h[0] === at[0] && h[1] === at[1]), `no handle on the hidden Z at (${at})`);
         // Zoomed out until Z is in view, a press on it grabs nothing there.
         const {Input} = page.client;
         for (let k = 0; k < 40; k++) {
             const w = (await page.js(VIEW)).world;
             if (at[0] > w.xmin && at[0] < w.xmax && at[1] > w.ymin && at[1] < w.ymax) break;
             const view = await page.js(VIEW);
             await Input.dispatchMouseEvent({type: "mouseWheel", x: view.left + view.width / 2,
                                             y: view.top + view.height / 2, deltaX: 0, deltaY: 100});
         }
         const c = clientOf(await page.js(VIEW), at[0], at[1]);
         await Input.dispatchMouseEvent({type: "mousePressed", x: c.x, y: c.y, button: "left", clickCount: 1});
         const grabbed = await page.js("commonGlobal.dragging ? dragHandlesList[commonGlobal.currentDraggable] : null");
         await Input.dispatchMouseEvent({type: "mouseReleased", x: c.x, y: c.y, button: "left", clickCount: 1});
         assert.ok(!grabbed || grabbed.x !== at[0] || grabbed.y !== at[1], "a press on the hidden Z grabs no handle there");
         await assertSolved(page, "after a press on the hidden Z");
     }},
    {item: "3.9", name: "a slider at its minimum that makes the figure degenerate is refused", file: "constraints.lmb",
     async check(page) {
         const solved = await page.js("s");
         await setSlider(page, "UIs", 0);
         assert.strictEqual(await page.js("s"), solved, "s = 0 puts A, B, C and D on one point: refused");
         await assertSound(page, "s = 0");
         await assertSolved(page, "s = 0 refused");
     }},
];


// The world frame of the "svg": its scale and translation over the 500 by 500 drawing.
function svgFrame(svg) {
    const frame = /<g transform='scale\(([-\d.e]+)\) translate\(([-\d.e]+) ([-\d.e]+)\)'>/.exec(svg);
    assert.ok(frame, "the svg has its world frame");
    const [sc, tx, ty] = frame.slice(1).map(Number);
    return {xmin: -tx, xmax: 500 / sc - tx, ymin: -ty, ymax: 500 / sc - ty};
}

function examplePrograms() {
    const names = fs.readdirSync(examples).filter((f) => /^app_.*\.lmb$/.test(f) || f === "mechanics.lmb" ||
                                                         f === "pendulum.lmb").sort();
    return names.map((f) => ({name: f, program: fs.readFileSync(path.join(examples, f), "utf8")}));
}

async function exercise(CDP, port, dir, name, program, row) {
    const page = await openProgram(CDP, port, dir, name, program);
    try {
        page.solvedD = await page.js("typeof d === 'number' ? d : null");
        await checkScreenshot(page);
        if (row && row.check) {
            await row.check(page);
            return;
        }
        await exerciseSliders(page);
        await exerciseGo(page);
        await exerciseDrags(page);
    } finally {
        await closePage(page);
    }
}

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-interaction-"));
    try {
        if (part !== "rows")
            for (const {name, program} of examplePrograms()) await exercise(CDP, port, dir, name, program, null);
        for (const row of part === "examples" ? [] : ROWS) {
            const files = row.files || (row.file ? [row.file] : []);
            const programs = files.map((f) => fs.readFileSync(path.join(examples, f), "utf8"))
                                 .concat(row.programs || (row.program ? [row.program] : []));
            for (const program of programs) {
                const title = `item ${row.item} (${row.name})`;
                await exercise(CDP, port, dir, title, program, row).catch((e) => {
                    e.message = `${title}: ${e.message}`;
                    throw e;
                });
            }
        }
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// The rows' programs are pages of their own for the check of every page at load.
module.exports = {ROWS, readXml};

if (require.main === module) exitWith(withChromium(run, 1780000));
