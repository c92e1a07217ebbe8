// Repeated drags do not grow the view without bound: a triangle's vertices are dragged 250 CSS
// pixels at a time with real mouse events, and every third drag ends a pixel short of the line of
// the other two vertices, where the circumcircle grows far beyond the triangle. After every drag the view stays within six
// times the box of the opening view and the handles, every handle is in view, and a press on each
// handle picks that handle. Each program
// runs at a sample of seeds 1 to 10 (every seed with LUMBRA_TEST_SEEDS=all), without console errors.
// Arguments: lumbra. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFile} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, openPage, sampledSeeds} = require("./chromium_page.js");

const [lumbra] = process.argv.slice(2);
const seedsOf = (index) => sampledSeeds(index, 3);
const DRAG = 250;  // CSS pixels
const DRAGS = 12;

const PROGRAMS = [
    {name: "a triangle and its circumcircle", program: "point A\npoint B\npoint C\ntriangle A B C\ncircumcircle k O A B C\n"},
    {name: "a triangle, its circumcircle and a circle about a side's midpoint",
     program: "point A\npoint B\npoint C\ntriangle A B C\ncircumcircle k O A B C\nmidpoint M A B\ncircle m M C\n"},
];

function solve(program, seed) {
    return new Promise((resolve, reject) => {
        const child = execFile(lumbra, ["app", `seed=${seed}`], {encoding: "utf8", maxBuffer: 1 << 28},
                               (error, stdout) => (error ? reject(error) : resolve(JSON.parse(stdout))));
        child.stdin.end(program);
    });
}

const VIEW = `(() => {
    const g = commonGlobal, r = g.canvas.getBoundingClientRect();
    return {xmin: g.world.xmin, xmax: g.world.xmax, ymin: g.world.ymin, ymax: g.world.ymax, left: r.left,
            top: r.top, width: r.width, height: r.height, m: g.world2Screen, ratio: window.devicePixelRatio,
            handles: dragHandlesList.map((h) => [h.x, h.y])};
})()`;

function clientOf(view, x, y) {
    const sx = view.m.m11 * x + view.m.m12 * y + view.m.dx;
    const sy = view.m.m21 * x + view.m.m22 * y + view.m.dy;
    return {x: view.left + (sx - 0.5) / view.ratio, y: view.top + (sy - 0.5) / view.ratio};
}

// The box of world points, its larger side.
function side(points) {
    const xs = points.map((p) => p[0]), ys = points.map((p) => p[1]);
    return Math.max(Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys));
}

// Drags handle i by (dx, dy) CSS pixels in five steps; false when the press does not pick it.
async function drag(client, i, dx, dy) {
    const js = (e) => evaluate(client.Runtime, e);
    const view = await js(VIEW);
    const start = clientOf(view, view.handles[i][0], view.handles[i][1]);
    const {Input} = client;
    await Input.dispatchMouseEvent({type: "mouseMoved", x: start.x, y: start.y});
    await Input.dispatchMouseEvent({type: "mousePressed", x: start.x, y: start.y, button: "left", clickCount: 1});
    // A handle on another's place (a midpoint on its side's end) may give way to it.
    const shared = view.handles.some((h, q) => {
        const c = clientOf(view, h[0], h[1]);
        return q !== i && Math.hypot(c.x - start.x, c.y - start.y) < 3;
    });
    const picked = (await js("commonGlobal.dragging")) && (shared || (await js("commonGlobal.currentDraggable")) === i);
    for (let k = 1; k <= 5; k++)
        await Input.dispatchMouseEvent({type: "mouseMoved", x: start.x + (dx * k) / 5, y: start.y + (dy * k) / 5,
                                        button: "left"});
    await Input.dispatchMouseEvent({type: "mouseReleased", x: start.x + dx, y: start.y + dy, button: "left",
                                    clickCount: 1});
    return picked;
}

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-view-"));
    const failures = [];
    const figures = [];
    try {
        for (const [index, p] of PROGRAMS.entries()) {
            for (const seed of seedsOf(index)) {
                const what = `${p.name} at seed ${seed}`;
                const answer = await solve(p.program, seed);
                assert.deepStrictEqual(answer.errors, [], `${what}: no errors`);
                const file = path.join(dir, "page.html");
                fs.writeFileSync(file, answer.app);
                const page = await openPage(CDP, port, file);
                const js = (e) => evaluate(page.client.Runtime, e);
                const opening = await js(VIEW);
                const n = opening.handles.length;
                let widest = 0;
                for (let k = 0; k < DRAGS; k++) {
                    const view = await js(VIEW);
                    const i = k % n;
                    // Every third drag ends a pixel short of the line of the other two vertices,
                    // where the circumcircle grows far beyond the triangle.
                    let dx = Math.round(DRAG * Math.cos(2.399963 * k + seed));
                    let dy = Math.round(DRAG * Math.sin(2.399963 * k + seed));
                    if (k % 3 === 2) {
                        const [a, b] = [view.handles[(i + 1) % n], view.handles[(i + 2) % n]]
                            .map((h) => clientOf(view, h[0], h[1]));
                        const at = clientOf(view, view.handles[i][0], view.handles[i][1]);
                        const ux = b.x - a.x, uy = b.y - a.y, len = Math.hypot(ux, uy);
                        const off = ((at.x - a.x) * uy - (at.y - a.y) * ux) / len;
                        const short = off - Math.sign(off);
                        [dx, dy] = [-(short * uy) / len, (short * ux) / len];
                    }
                    if (!(await drag(page.client, i, dx, dy))) failures.push(`${what}: drag ${k} does not pick handle ${i}`);
                    const now = await js(VIEW);
                    const viewSide = Math.max(now.xmax - now.xmin, now.ymax - now.ymin);
                    // Four times the box of the opening view and the handles, with the margin, on
                    // the canvas's shape.
                    const aspect = Math.max(now.width / now.height, now.height / now.width);
                    const bound = 6 * aspect * side([...now.handles, [opening.xmin, opening.ymin], [opening.xmax, opening.ymax]]);
                    widest = Math.max(widest, viewSide / (bound / (6 * aspect)));
                    if (!(viewSide <= bound))
                        failures.push(`${what}: after drag ${k} the view is ${viewSide}, over ${bound}`);
                    // Every handle is in view, apart from the others on the canvas, and a press picks it.
                    const at = now.handles.map((h) => clientOf(now, h[0], h[1]));
                    at.forEach((c, j) => {
                        if (!(c.x >= now.left && c.x <= now.left + now.width && c.y >= now.top && c.y <= now.top + now.height))
                            failures.push(`${what}: after drag ${k} handle ${j} is out of view`);
                    });
                    for (let j = 0; j < n; j++) {
                        const near = at.some((c, q) => q !== j && Math.hypot(c.x - at[j].x, c.y - at[j].y) < 3);
                        if (near) continue;  // dragged onto another: the nearest is picked, as it should be
                        const {Input} = page.client;
                        await Input.dispatchMouseEvent({type: "mouseMoved", x: at[j].x, y: at[j].y});
                        await Input.dispatchMouseEvent({type: "mousePressed", x: at[j].x, y: at[j].y, button: "left",
                                                        clickCount: 1});
                        const picked = await js("commonGlobal.dragging ? commonGlobal.currentDraggable : -1");
                        await Input.dispatchMouseEvent({type: "mouseReleased", x: at[j].x, y: at[j].y, button: "left",
                                                        clickCount: 1});
                        if (picked !== j) failures.push(`${what}: after drag ${k} a press on handle ${j} picks ${picked}`);
                    }
                }
                figures.push(`${what}: ${DRAGS} drags, the view at most ${widest.toFixed(2)} times the box of the opening view and the handles`);
                if (page.errors.length) failures.push(`${what}: console errors ${page.errors.join(" ")}`);
                await page.client.close();
            }
        }
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
    console.log(figures.join("\n"));
    assert.deepStrictEqual(failures, [], `${failures.length} failures`);
}

exitWith(withChromium(run, 600000));
