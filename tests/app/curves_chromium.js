// The turned or reflected image of a graph without a range has no ends: the page draws it across
// the view it shows, at load, after the wheel zooms the view out and after a drag of the canvas
// pans it, as the svg traces it across its view. The canvas is read: the pixels of the curve's
// colour that lie on the image span the view along the axis the image runs out of it by. A point
// on the image dragged with real mouse events to where the image leaves x = -10 ... 10 follows
// the pointer along it. Each program runs at a sample of seeds 1 to 10 (every seed with
// LUMBRA_TEST_SEEDS=all), plain and with nooptimize, without console errors.
// Arguments: lumbra. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFile} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, watchedClient, loadPage, sampledSeeds, VIEW, clientOf, worldOf, labelledPoints} =
    require("./chromium_page.js");

const [lumbra] = process.argv.slice(2);

// Each program, the image's curve as the gap of a world point from it, the axis the image runs out
// of the view by, and the labelled point on it that is dragged, if any, to the x given as a share
// of the view's right half.
const PROGRAMS = [
    {name: "a half turn of y = sin(x) + 3, the figure 40 wide",
     program: "function f sin(x)+3\ncoordinates O 0 0\nrotationtransform r O pi\ntransformcurve h r f\n" +
              "coordinates A 20 0\ncoordinates B -20 0\npoint P\nincident P h\n",
     image: (x) => Math.sin(x) - 3, axis: 0, drag: "P"},
    {name: "a reflection of y = x/4 + 3 in the x axis",
     program: "function f x/4+3\nline m\ncoefficients m 0 1 0\nreflectiontransform r m\ntransformcurve h r f\n" +
              "coordinates A 15 0\ncoordinates B -15 0\n",
     image: (x) => -x / 4 - 3, axis: 0},
    // Turned a quarter, y = x^2/100 runs out of the view at its top and bottom.
    {name: "a quarter turn of y = x^2/100",
     program: "function f x^2/100\ncoordinates O 0 0\nrotationtransform r O pi/2\ntransformcurve h r f\n" +
              "coordinates A 0 30\ncoordinates B 0 -30\n",
     image: (y) => -y * y / 100, axis: 1},
];

function lumbraRun(args, program) {
    return new Promise((resolve, reject) => {
        const child = execFile(lumbra, args, {encoding: "utf8", maxBuffer: 1 << 28},
                               (error, stdout) => (error ? reject(error) : resolve(JSON.parse(stdout))));
        child.stdin.end(program);
    });
}

// The least and greatest world coordinate along the axis of the red pixels within three device
// pixels of the image, and the view's span along it.
function spanOnCanvas(js, row) {
    return js(`(() => {
        const g = commonGlobal, c = g.canvas, d = g.context.getImageData(0, 0, c.width, c.height).data;
        const image = ${row.image.toString()}, axis = ${row.axis}, gap = 3 * Math.abs(g.screen2World.m11);
        let low = Infinity, high = -Infinity;
        for (let sy = 0; sy < c.height; sy++)
            for (let sx = 0; sx < c.width; sx++) {
                const i = 4 * (sy * c.width + sx);
                if (!(d[i] > 200 && d[i + 1] < 60 && d[i + 2] < 60)) continue;
                const p = transformCoord(g.screen2World, sx + 0.5, sy + 0.5);
                const [along, across] = axis === 0 ? [p.x, p.y] : [p.y, p.x];
                if (Math.abs(across - image(along)) > gap) continue;
                low = Math.min(low, along);
                high = Math.max(high, along);
            }
        const w = g.world;
        return {low, high, from: axis === 0 ? w.xmin : w.ymin, to: axis === 0 ? w.xmax : w.ymax};
    })()`);
}

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-curves-"));
    const client = await watchedClient(CDP, port);
    const js = (expression) => evaluate(client.Runtime, expression);
    const {Input} = client;
    const failures = [];
    try {
        for (const [index, row] of PROGRAMS.entries()) {
            for (const seed of sampledSeeds(index, 2))
                for (const mode of [[], ["nooptimize"]]) {
                    const what = `${row.name} at seed ${seed}${mode.length ? " nooptimize" : ""}`;
                    const answer = await lumbraRun(["app", `seed=${seed}`, ...mode], row.program);
                    assert.deepStrictEqual(answer.errors, [], `${what}: no errors`);
                    const file = path.join(dir, "page.html");
                    fs.writeFileSync(file, answer.app);
                    client.errors = [];
                    await loadPage(client, file);
                    const frame = () => js("new Promise((r) => requestAnimationFrame(() => r(0)))");
                    const spans = async (when) => {
                        await frame();
                        const s = await spanOnCanvas(js, row);
                        // Within two hundredths of the view of each of its ends.
                        const slack = 0.02 * (s.to - s.from);
                        if (!(s.low <= s.from + slack && s.high >= s.to - slack))
                            failures.push(`${what}: ${when} the image is drawn from ${s.low.toFixed(3)} to ` +
                                          `${s.high.toFixed(3)} of a view from ${s.from.toFixed(3)} to ${s.to.toFixed(3)}`);
                    };
                    await spans("at load");
                    let view = await js(VIEW);
                    const middle = {x: (view.left + view.right) / 2, y: (view.top + view.bottom) / 2};
                    for (let k = 0; k < 3; k++)
                        await Input.dispatchMouseEvent({type: "mouseWheel", x: middle.x, y: middle.y, deltaX: 0, deltaY: 100});
                    await spans("zoomed out");
                    // A press away from every handle grabs the canvas.
                    const grab = {x: view.left + 0.8 * (view.right - view.left), y: view.top + 0.15 * (view.bottom - view.top)};
                    await Input.dispatchMouseEvent({type: "mousePressed", x: grab.x, y: grab.y, button: "left", clickCount: 1});
                    if (await js("commonGlobal.dragging")) failures.push(`${what}: the press for a pan takes a handle`);
                    await Input.dispatchMouseEvent({type: "mouseMoved", x: grab.x - 150, y: grab.y + 40, button: "left"});
                    await Input.dispatchMouseEvent({type: "mouseReleased", x: grab.x - 150, y: grab.y + 40, button: "left",
                                                    clickCount: 1});
                    const panned = await js(VIEW);
                    if (!(panned.xmin > view.xmin)) failures.push(`${what}: the drag of the canvas does not pan it`);
                    await spans("panned");
                    if (row.drag) {
                        // The point is pressed where it stands and released on the image near the
                        // view's right edge, beyond x = 10.
                        view = await js(VIEW);
                        const stem = labelledPoints(answer.app)[row.drag];
                        const at = await js(`[${stem}X, ${stem}Y]`);
                        const x = view.xmin + 0.9 * (view.xmax - view.xmin);
                        const target = clientOf(view, x, row.image(x));
                        const [tx, ty] = [Math.round(target.x), Math.round(target.y)];
                        const start = clientOf(view, at[0], at[1]);
                        await Input.dispatchMouseEvent({type: "mouseMoved", x: start.x, y: start.y});
                        await Input.dispatchMouseEvent({type: "mousePressed", x: start.x, y: start.y, button: "left",
                                                        clickCount: 1});
                        for (let k = 1; k <= 8; k++)
                            await Input.dispatchMouseEvent({type: "mouseMoved", x: start.x + (k / 8) * (tx - start.x),
                                                            y: start.y + (k / 8) * (ty - start.y), button: "left"});
                        await Input.dispatchMouseEvent({type: "mouseReleased", x: tx, y: ty, button: "left", clickCount: 1});
                        const pointer = worldOf(view, tx, ty);
                        const now = await js(`[${stem}X, ${stem}Y]`);
                        const pixel = Math.abs(1 / view.m.m11);
                        const gap = Math.hypot(now[0] - pointer[0], now[1] - pointer[1]);
                        if (!(x > 10 && gap <= 4 * pixel && Math.abs(now[1] - row.image(now[0])) <= 1e-6 * Math.max(1, x)))
                            failures.push(`${what}: ${row.drag} dragged to (${pointer.map((v) => v.toFixed(3))}) stands at ` +
                                          `(${now.map((v) => v.toFixed(3))})`);
                        await spans("after the drag");
                    }
                    if (client.errors.length) failures.push(`${what}: console errors ${client.errors.join(" ")}`);
                }
        }
    } finally {
        await client.close();
        fs.rmSync(dir, {recursive: true, force: true});
    }
    assert.deepStrictEqual(failures, [], `${failures.length} failures:\n${failures.join("\n")}`);
}

exitWith(withChromium(run, process.env.LUMBRA_TEST_SEEDS === "all" ? 1800000 : 300000));
