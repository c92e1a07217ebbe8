// Drives headless chromium over its DevTools protocol on a page that carries the script
// library and a hand-written script of one free point handle and one circle.
// Exits 77 (skipped) when chromium or the chrome-remote-interface package is missing.
"use strict";

const assert = require("node:assert");
const {spawn} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {LIBRARY} = require("./commonjs_harness.js");

const CHROMIUM = process.env.LUMBRA_CHROMIUM || "/usr/bin/chromium";
const SKIP = 77;
const SCALE = 2;  // device pixels per CSS pixel
const CIRCLE_RGB = [0, 128, 255];

function loadCdp() {
    try {
        return require(path.join(__dirname, "..", "node_modules", "chrome-remote-interface"));
    } catch (e) {
        try {
            return require("chrome-remote-interface");
        } catch (e2) {
            return null;
        }
    }
}

// What the generated script would define for a free point (1, 1) and a circle of radius 2.
const FIGURE_SCRIPT = `
let FIXED_ASPECT_RATIO = 1;
let FIXED_BOUNDS = 0;
let nInteractiveTraces = 0;
let interactiveTraces = new Array();
let dragHandlesList = new Array(new Circle(1, 1, 6));
let px = 1;
let py = 1;
function init() {
    doFullUpdate(commonGlobal.world, commonGlobal.screenBox, commonGlobal.canvas, commonGlobal.context,
                 commonGlobal.world2Screen, commonGlobal.screen2World);
}
function setMinBounds(wrld) {
    wrld.extend(px, py);
    wrld.extend(-2, -2);
    wrld.extend(2, 2);
}
function drawShapes(TranMat, InvTranMat, wrld, ctx) {
    drawCircle(TranMat, ctx, 0, 0, 2, false, ${CIRCLE_RGB.join(", ")}, 1, 6);
    drawPoint(TranMat, ctx, px, py, 5, "#ff0000", true);
}
function computeGeometry() {}
function updateInputs() {}
function updateInputsOnMouseMove(updateAll) {
    if ((commonGlobal.currentDraggable == 0) || updateAll) {
        px = dragHandlesList[0].x;
        py = dragHandlesList[0].y;
    }
}
function updateOutputs() {}
function updateTimers() {}
`;

function pageText() {
    return `<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
<title>page library test</title>
<style type="text/css">
* { box-sizing: border-box; margin: 0; padding: 0; }
#qzWrapper { display: flex; width: 800px; height: 400px; }
#qzSidePanel { width: 200px; min-width: 200px; max-width: 600px; height: 400px; position: relative; }
#qzResizeHandle { position: absolute; top: 0; right: 0; width: 6px; height: 100%; }
#qzCanvas { flex: 1; height: 400px; display: flex; align-items: center; justify-content: center; }
#display { border: none; max-width: 100%; max-height: 100%; }
</style>
<script type="text/javascript">
${FIGURE_SCRIPT}
${fs.readFileSync(LIBRARY, "utf8")}
</script>
</head>
<body onload="load()" onresize="onResize()">
<div id="qzWrapper">
<div id="qzSidePanel"><div id="qzResizeHandle"></div></div>
<div id="qzCanvas">
<canvas id="display" tabindex="1" onkeypress="onKeyPressCanvas(event)" onkeydown="onKeyDownCanvas(event)" onkeyup="onKeyUpCanvas(event)" onmousedown="onMouseDownCanvas(event)" onmousemove="onMouseMoveCanvas(event)" onmouseup="onMouseUpCanvas(event)"></canvas>
</div>
</div>
</body>
</html>
`;
}

// Starts chromium with a DevTools port of its own choosing; resolves with the port.
function startChromium(profile, child) {
    return new Promise((resolve, reject) => {
        let err = "";
        const timer = setTimeout(() => reject(new Error("chromium did not start: " + err)), 30000);
        child.stderr.on("data", (chunk) => {
            err += chunk;
            const m = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(err);
            if (m) {
                clearTimeout(timer);
                resolve(Number(m[1]));
            }
        });
        child.on("exit", (code) => reject(new Error(`chromium exited with ${code}: ${err}`)));
    });
}

async function evaluate(Runtime, expression) {
    const r = await Runtime.evaluate({expression: expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails)}`);
    return r.result.value;
}

// The world box and the canvas's client origin, in one read.
const VIEW = `(() => {
    const g = commonGlobal, r = g.canvas.getBoundingClientRect();
    return {xmin: g.world.xmin, xmax: g.world.xmax, ymin: g.world.ymin, ymax: g.world.ymax,
            left: r.left, top: r.top, right: r.right, bottom: r.bottom, m: g.world2Screen, inv: g.screen2World};
})()`;

// CSS client position of a world point.
function clientOf(view, x, y) {
    const sx = view.m.m11 * x + view.m.m12 * y + view.m.dx;
    const sy = view.m.m21 * x + view.m.m22 * y + view.m.dy;
    return {x: view.left + (sx - 0.5) / SCALE, y: view.top + (sy - 0.5) / SCALE};
}

// The world point under a CSS client position: the inverse of clientOf.
function worldOf(view, cx, cy) {
    const sx = (cx - view.left) * SCALE + 0.5, sy = (cy - view.top) * SCALE + 0.5;
    return [view.inv.m11 * sx + view.inv.m12 * sy + view.inv.dx, view.inv.m21 * sx + view.inv.m22 * sy + view.inv.dy];
}

// The page's labelled points: each label with the stem of the variables that hold its place.
function labelledPoints(app) {
    const points = {};
    for (const m of app.matchAll(/drawString\(wrld, TranMat, ctx, (\w+)X , \1Y , "([^"]+)"/g)) points[m[2]] = m[1];
    return points;
}

// Connects and collects every console error and thrown exception of the pages it loads into
// client.errors, which a caller may replace with an empty list before each load.
async function watchedClient(CDP, port) {
    const client = await CDP({port: port});
    const {Page, Runtime, Log} = client;
    client.errors = [];
    Runtime.consoleAPICalled((e) => e.type === "error" && client.errors.push(JSON.stringify(e.args)));
    Runtime.exceptionThrown((e) => client.errors.push(JSON.stringify(e.exceptionDetails)));
    Log.entryAdded((e) => e.entry.level === "error" && client.errors.push(e.entry.text));
    await Promise.all([Page.enable(), Runtime.enable(), Log.enable()]);
    return client;
}

// Loads the page file and waits for its first frame.
async function loadPage(client, file) {
    const loaded = client.Page.loadEventFired();
    await client.Page.navigate({url: "file://" + file});
    await loaded;
    await evaluate(client.Runtime, "new Promise((r) => requestAnimationFrame(() => r(0)))");
}

// Connects, collects every console error and thrown exception into errors, loads the page
// file and waits for its first frame.
async function openPage(CDP, port, file) {
    const client = await watchedClient(CDP, port);
    await loadPage(client, file);
    return {client, errors: client.errors};
}

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-page-"));
    const file = path.join(dir, "page.html");
    fs.writeFileSync(file, pageText());
    const {client, errors} = await openPage(CDP, port, file);
    const {Runtime, Input} = client;
    fs.rmSync(dir, {recursive: true, force: true});

    assert.deepStrictEqual(errors, [], "the page loads without console errors");
    assert.strictEqual(await evaluate(Runtime, "window.devicePixelRatio"), SCALE);

    // A pixel of the circle's colour is on the canvas.
    const circlePixels = await evaluate(Runtime, `(() => {
        const c = commonGlobal.canvas, d = commonGlobal.context.getImageData(0, 0, c.width, c.height).data;
        let n = 0;
        for (let i = 0; i < d.length; i += 4)
            if (d[i] == ${CIRCLE_RGB[0]} && d[i + 1] == ${CIRCLE_RGB[1]} && d[i + 2] == ${CIRCLE_RGB[2]} && d[i + 3] == 255) n++;
        return n;
    })()`);
    assert.ok(circlePixels > 0, "the circle is drawn");

    // A wheel step up zooms to 90% about the pointer.
    let view = await evaluate(Runtime, VIEW);
    const pointer = {x: view.left + 200, y: view.top + 150};
    const under = await evaluate(Runtime, `(() => {
        const r = commonGlobal.canvas.getBoundingClientRect();
        return transformCoord(commonGlobal.screen2World, (${pointer.x} - r.left) * ${SCALE} + 0.5,
                              (${pointer.y} - r.top) * ${SCALE} + 0.5);
    })()`);
    await Input.dispatchMouseEvent({type: "mouseWheel", x: pointer.x, y: pointer.y, deltaX: 0, deltaY: -100});
    let zoomed = await evaluate(Runtime, VIEW);
    const width0 = view.xmax - view.xmin;
    assert.ok(Math.abs((zoomed.xmax - zoomed.xmin) - 0.9 * width0) < 1e-9 * width0, "wheel zooms to 90%");
    const fixedPoint = {
        x: zoomed.inv.m11 * ((pointer.x - zoomed.left) * SCALE + 0.5) + zoomed.inv.dx,
        y: zoomed.inv.m22 * ((pointer.y - zoomed.top) * SCALE + 0.5) + zoomed.inv.dy,
    };
    assert.ok(Math.abs(fixedPoint.x - under.x) < 1e-9 && Math.abs(fixedPoint.y - under.y) < 1e-9,
              "the world point under the pointer stays");

    // "+" zooms to 80% about the view's centre.
    await evaluate(Runtime, "commonGlobal.canvas.focus()");
    await Input.dispatchKeyEvent({type: "char", text: "+", unmodifiedText: "+"});
    view = await evaluate(Runtime, VIEW);
    assert.ok(Math.abs((view.xmax - view.xmin) - 0.8 * 0.9 * width0) < 1e-9 * width0, "'+' zooms to 80%");

    // A drag moves the handle to the pointer within one device pixel.
    const start = clientOf(view, 1, 1);
    // Whole CSS pixels: the browser reports pointer positions in them.
    const target = {x: Math.round(start.x) - 73, y: Math.round(start.y) + 41};
    await Input.dispatchMouseEvent({type: "mouseMoved", x: start.x, y: start.y});
    await Input.dispatchMouseEvent({type: "mousePressed", x: start.x, y: start.y, button: "left", clickCount: 1});
    assert.ok(await evaluate(Runtime, "commonGlobal.dragging"), "the press is on the handle");
    await Input.dispatchMouseEvent({type: "mouseMoved", x: target.x, y: target.y, button: "left"});
    await Input.dispatchMouseEvent({type: "mouseReleased", x: target.x, y: target.y, button: "left", clickCount: 1});
    const moved = await evaluate(Runtime, `(() => {
        const s = transformCoord(commonGlobal.world2Screen, px, py), r = commonGlobal.canvas.getBoundingClientRect();
        return {x: s.x, y: s.y, left: r.left, top: r.top, dragging: commonGlobal.dragging};
    })()`);
    const pointerDevice = {x: (target.x - moved.left) * SCALE, y: (target.y - moved.top) * SCALE};
    assert.ok(Math.abs(moved.x - pointerDevice.x) <= 1 && Math.abs(moved.y - pointerDevice.y) <= 1,
              `the handle is at (${moved.x}, ${moved.y}), the pointer at (${pointerDevice.x}, ${pointerDevice.y})`);
    assert.ok(!moved.dragging);

    // The side panel follows its handle within 200 ... 600 pixels; a size beyond is ignored.
    const grip = await evaluate(Runtime, `(() => {
        const r = document.getElementById("qzResizeHandle").getBoundingClientRect();
        return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    })()`);
    await Input.dispatchMouseEvent({type: "mousePressed", x: grip.x, y: grip.y, button: "left", clickCount: 1});
    await Input.dispatchMouseEvent({type: "mouseMoved", x: grip.x + 150, y: grip.y, button: "left"});
    await Input.dispatchMouseEvent({type: "mouseMoved", x: grip.x + 450, y: grip.y, button: "left"});
    await Input.dispatchMouseEvent({type: "mouseReleased", x: grip.x + 450, y: grip.y, button: "left", clickCount: 1});
    const panel = await evaluate(Runtime, `(() => ({
        width: document.getElementById("qzSidePanel").offsetWidth,
        canvas: commonGlobal.canvas.getBoundingClientRect().width,
        screen: commonGlobal.screenBox.xmax,
    }))()`);
    assert.strictEqual(panel.width, 350, "the panel keeps the last width inside the range");
    assert.strictEqual(panel.screen, panel.canvas * SCALE, "the canvas is fitted again");
    assert.deepStrictEqual(errors, [], "no console errors while interacting");
    await client.Browser.close();
    await client.close();
}

// Waits up to ms for the child to exit; true when it has.
function exited(child, ms) {
    if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve(true);
    return new Promise((resolve) => {
        const timer = setTimeout(() => resolve(false), ms);
        child.once("exit", () => {
            clearTimeout(timer);
            resolve(true);
        });
    });
}

// Starts headless chromium, runs body(CDP, port) against it and always ends it; resolves with
// the exit code (SKIP when chromium or the protocol package is missing). The whole run is
// stopped after guardMs.
async function withChromium(body, guardMs = 90000) {
    if (!fs.existsSync(CHROMIUM)) {
        console.log(`${CHROMIUM} is not installed; skipped`);
        return SKIP;
    }
    const CDP = loadCdp();
    if (!CDP) {
        console.log("the npm package chrome-remote-interface is not installed (scripts/install-deps.sh); skipped");
        return SKIP;
    }
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-chromium-"));
    const child = spawn(CHROMIUM, [
        "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
        "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1", `--user-data-dir=${profile}`,
        `--force-device-scale-factor=${SCALE}`, "--window-size=800,600", "about:blank",
    ], {stdio: ["ignore", "ignore", "pipe"], detached: true});
    // Chromium's helper processes share its process group, which ends with it.
    const killGroup = () => {
        try {
            process.kill(-child.pid, "SIGKILL");
        } catch (e) {
            // already gone
        }
    };
    const guard = setTimeout(() => {
        console.error("timed out");
        killGroup();
        process.exit(1);
    }, guardMs);
    try {
        const port = await startChromium(profile, child);
        await body(CDP, port);
        console.log("1 passed, 0 failed");
        return 0;
    } finally {
        clearTimeout(guard);
        child.removeAllListeners("exit");
        if (!(await exited(child, 5000))) killGroup();
        await exited(child, 5000);
        killGroup();
        fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
    }
}

// The seeds of 1 to 10 a program runs at: `sample` of them (every seed with
// LUMBRA_TEST_SEEDS=all), evenly spaced from a first seed that moves on with the program's index,
// so that the programs between them take every seed.
function sampledSeeds(index, sample) {
    const seeds = 10;
    const count = process.env.LUMBRA_TEST_SEEDS === "all" ? seeds : sample;
    const step = Math.floor(seeds / count);
    return Array.from({length: count}, (_, k) => 1 + ((index + k * step) % seeds)).sort((a, b) => a - b);
}

// Runs a test's main and exits with its code.
function exitWith(promise) {
    promise.then((code) => process.exit(code), (e) => {
        console.error(e && e.stack ? e.stack : e);
        process.exit(1);
    });
}

module.exports = {withChromium, exitWith, evaluate, openPage, watchedClient, loadPage, sampledSeeds, VIEW, clientOf,
                  worldOf, labelledPoints};

if (require.main === module) exitWith(withChromium(run));
