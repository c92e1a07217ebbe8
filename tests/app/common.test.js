// The page script library in a vm context: mathematics, view, drawing and runtime.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const vm = require("vm");
const {loadLibrary, makeView, RecordingContext, DEFAULT_STATE, LIBRARY} = require("./commonjs_harness.js");

const PI = Math.PI;

function near(actual, expected, tol, what) {
    assert.ok(Math.abs(actual - expected) <= (tol || 1e-12), `${what || "value"}: ${actual} is not ${expected}`);
}

// The generated script declares these with let in the same script element: the library
// must leave them alone, or the whole page fails to parse.
test("the library declares none of the generated script's names", () => {
    const generated = ["init", "setMinBounds", "drawShapes", "computeGeometry", "recalcGeometry", "updateInputs",
                       "updateInputsOnMouseMove", "updateOutputs", "updateTimers", "advanceSimulation",
                       "resetSimulation", "ClearDataSets", "MechanicsDelta", "FIXED_BOUNDS", "FIXED_ASPECT_RATIO",
                       "dragHandlesList", "nInteractiveTraces", "interactiveTraces", "BACKGROUND_COLOR",
                       "qzSaveState", "qzRestoreState", "qzStateInputs", "qzStateFigure"];
    const page = generated.map((name) => `let ${name} = 0;`).join("\n") + "\n" + fs.readFileSync(LIBRARY, "utf8");
    assert.doesNotThrow(() => new vm.Script(page));
});

test("infix powers become pow calls", () => {
    const lib = loadLibrary();
    const cases = [
        ["2*x^3+1", "2*pow(x,3)+1"],
        ["a^b^c", "pow(pow(a,b),c)"],
        ["f(a,b^2)", "f(pow(a,b,2))"],  // a comma is no boundary
        ["2^-1", "pow(2,)-1"],          // the exponent stops at its sign
        ["sin(x)^2", "pow(sin(x),2)"],
        ["x^(1/2)", "pow(x,(1/2))"],
        ["-x^2", "-pow(x,2)"],
        ["^x+1", "^x+1"],  // first and last characters are never operators
        ["x+1^", "x+1^"],
        ["^", "^"],
        ["", ""],
    ];
    for (const [input, expected] of cases) assert.strictEqual(lib.ReplaceInfixPower(input), expected, input);
});

test("mathematics functions at their edges", () => {
    const lib = loadLibrary();
    assert.ok(Number.isNaN(lib.arcsec(1)));
    assert.ok(Number.isNaN(lib.arcsec(-1)));
    assert.ok(Number.isNaN(lib.arccsc(-1)));
    near(lib.arccsc(-2), -5 * PI / 6, 1e-12, "arccsc(-2)");
    near(lib.arcsec(-2), 2 * PI / 3, 1e-12, "arcsec(-2)");
    near(lib.arcsec(2), PI / 3, 1e-12, "arcsec(2)");
    near(lib.log(8, 2), 3, 1e-15, "log(8,2)");
    near(lib.log(Math.E), 1, 1e-15, "log(e)");
    assert.ok(Number.isNaN(lib.log()));
    assert.strictEqual(lib.safePow(0, -1), 0);
    assert.strictEqual(lib.safePow(2, 10), 1024);
    // A tiny base keeps a power that is a number, and one that is none is 0.
    for (const [base, exponent, power] of [[1e-5, 4, 1e-20], [1e-10, 2, 1e-20], [1e-9, -1, 1e9], [-1e-12, 0.5, 0], [0, -2, 0]])
        near(lib.safePow(base, exponent), power, 1e-12 * Math.abs(power), `safePow(${base}, ${exponent})`);
    assert.strictEqual(lib.lerp(0, 1, 5, 7, 1), 7);
    assert.strictEqual(lib.lerp(0, 1, 5, 7, 0.5), 6);
    near(lib.tanh(0.5), Math.tanh(0.5), 1e-15, "tanh");
    near(lib.arcsinh(lib.sinh(0.7)), 0.7, 1e-12, "arcsinh");
    near(lib.arccosh(lib.cosh(0.7)), 0.7, 1e-12, "arccosh");
    near(lib.arctanh(0.5), Math.atanh(0.5), 1e-15, "arctanh");
    assert.strictEqual(Math.abs(lib.getGCD(12, -18)), 6);
    assert.ok(lib.parameterOnSegment(3, 0, 0, 0, 2, 0) > 1, "projections are not clamped");
    assert.strictEqual(lib.parameterOnSegment(3, 0, 1, 1, 1, 1), 0);
});

test("conics are classified", () => {
    const lib = loadLibrary();
    const circle = lib.findConic(1, 1, 0, -1, -2, 1);
    assert.strictEqual(circle.type, "ellipse");
    near(circle.centerx, 1);
    near(circle.centery, 2);
    near(circle.p0x, 3);
    near(circle.p0y, 2);
    near(circle.minor, 2);

    const parabola = lib.findConic(1, 0, 0, 0, -0.5, 0);
    assert.strictEqual(parabola.type, "parabola");
    near(parabola.vx, 0);
    near(parabola.vy, 0);
    near(parabola.fx, 0);
    near(parabola.fy, 0.25);

    const hyperbola = lib.findConic(1, -1, 0, 0, 0, -1);
    assert.strictEqual(hyperbola.type, "hyperbola");
    near(hyperbola.f0x, -Math.SQRT2);
    near(hyperbola.f1x, Math.SQRT2);
    near(hyperbola.f0y, 0);
    near(hyperbola.p0x, 1);
    near(hyperbola.p0y, 0);

    // x^2 - y^2 = 0: the lines x - y = 0 and x + y = 0.
    const pair = lib.findConic(1, -1, 0, 0, 0, 0);
    assert.strictEqual(pair.type, "line pair");
    const slopes = [pair.B0 / pair.A0, pair.B1 / pair.A1].sort();
    near(slopes[0], -1);
    near(slopes[1], 1);

    // The same conics at a thousandth and ten thousand times the size:
    // (x/s - 1)^2 + (y/s - 2)^2 = 4 and x^2 - y^2 = 0 scaled keep their kinds and places.
    for (const s of [1e-3, 1e4]) {
        const big = lib.findConic(1 / (s * s), 1 / (s * s), 0, -1 / s, -2 / s, 1);
        assert.strictEqual(big.type, "ellipse", `circle at size ${s}`);
        near(big.centerx / s, 1);
        near(big.centery / s, 2);
        near(big.minor / s, 2);
        assert.strictEqual(lib.findConic(1 / (s * s), -1 / (s * s), 0, 0, 0, 0).type, "line pair", `pair at size ${s}`);
    }
});

test("grid spacing and axis ticks", () => {
    const lib = loadLibrary();
    lib.commonGlobal.axisIdealLabelCount = 10;

    const v = makeView(lib, -1, -2, 11, 2, 1200, 400);
    const label = {symbol: "", divisor: 1, magnitude: 1};
    assert.strictEqual(lib.getGridSpacing(v.world, 0, label), 1);
    const ctx = new RecordingContext(1200, 400);
    lib.drawAxis(v.world, v.toScreen, v.toWorld, ctx, 0, 1, 0, "#000000", 1, 0, 0, true, "#111111");
    // The axis line, then one vertical tick per position -1 ... 10, none at xmax.
    const tickX = ctx.ops("moveTo").slice(1).map((c) => Math.round(lib.transformCoord(v.toWorld, c.args[0], 0).x));
    assert.deepStrictEqual(tickX, [-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    const texts = ctx.ops("fillText").map((c) => c.args[0]);
    assert.deepStrictEqual(texts, ["-1", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"]);

    // Fractions of pi: a view 4 pi wide ticks every pi/2.
    const piView = makeView(lib, -2 * PI, -1, 2 * PI, 1, 800, 200);
    const piLabel = {symbol: "", divisor: 1, magnitude: 1};
    near(lib.getGridSpacing(piView.world, 2, piLabel), PI / 2);
    const piCtx = new RecordingContext(800, 200);
    lib.drawAxis(piView.world, piView.toScreen, piView.toWorld, piCtx, 0, 1, 0, "#000", 1, 0, 2, true, "#000");
    assert.deepStrictEqual(piCtx.ops("fillText").map((c) => c.args[0]),
                           ["-2\u03c0", "-3\u03c0/2", "-\u03c0", "-\u03c0/2", "\u03c0/2", "\u03c0", "3\u03c0/2"]);

    // Thirds of pi: an ideal step of pi/40 gives pi/36, and 5 pi/36 keeps its fraction.
    const thirds = makeView(lib, -PI / 8, -PI / 8, PI / 8, PI / 8, 400, 400);
    const thirdsLabel = {symbol: "", divisor: 1, magnitude: 1};
    near(lib.getGridSpacing(thirds.world, 3, thirdsLabel), PI / 36);
    const thirdsCtx = new RecordingContext(400, 400);
    lib.drawTicLabel(thirds.toScreen, thirdsCtx, 0, 5 * PI / 36, PI / 36, 3, thirdsLabel, "#000", 5);
    assert.strictEqual(thirdsCtx.ops("fillText")[0].args[0], "5\u03c0/36");

    // Decimal choices break ties towards the smaller step.
    assert.strictEqual(lib.getSingleAxisGridSpacing(7.5, 1), 5);
    assert.strictEqual(lib.getSingleAxisGridSpacing(1.5, 1), 1);
    near(lib.getSingleAxisGridSpacing(0.3, 1), 0.2, 1e-15);
});

// Splits the recorded path into its runs of connected screen points.
function pathRuns(ctx) {
    const runs = [];
    for (const c of ctx.calls) {
        if (c.op === "moveTo") runs.push([c.args]);
        else if (c.op === "lineTo") runs[runs.length - 1].push(c.args);
    }
    return runs;
}

test("curves and function graphs break where they are not finite", () => {
    const lib = loadLibrary();
    const v = makeView(lib, -5, -5, 5, 5, 500, 500);
    lib.commonGlobal.screenBox = v.screen;

    const ctx = new RecordingContext(500, 500);
    lib.drawCurve(v.toScreen, ctx, (t) => t, (t) => (t > 0.4 && t < 0.6 ? NaN : t), 0, 1, "#f00", 2);
    const runs = pathRuns(ctx);
    assert.strictEqual(runs.length, 2);
    let finite = 0;
    for (let i = 0; i < 224; i++) finite += i / 223 > 0.4 && i / 223 < 0.6 ? 0 : 1;
    assert.strictEqual(runs[0].length + runs[1].length, finite);

    // A view tall enough to hold the steep steps beside the pole.
    const tall = makeView(lib, -5, -50, 5, 50, 500, 500);
    lib.commonGlobal.screenBox = tall.screen;
    const fctx = new RecordingContext(500, 500);
    lib.drawFunction(tall.world, tall.toScreen, fctx, (x) => 1 / x, 0, 0, "#00f", 1);
    const fruns = pathRuns(fctx);
    assert.ok(fruns.length >= 2, "the graph of 1/x is broken at its pole");
    // No drawn step joins the two branches across the pole.
    for (const run of fruns) {
        for (let i = 1; i < run.length; i++) {
            const a = lib.transformCoord(tall.toWorld, run[i - 1][0], run[i - 1][1]);
            const b = lib.transformCoord(tall.toWorld, run[i][0], run[i][1]);
            assert.ok(!(a.x < 0 && b.x > 0), `a line crosses the pole from ${a.x} to ${b.x}`);
        }
    }
    // The steep step next to the pole was refined: more samples than the 224 of the graph.
    assert.ok(fctx.ops("moveTo").length + fctx.ops("lineTo").length > 224);

    // drawPolyLine joins across a non-finite point.
    const pctx = new RecordingContext(500, 500);
    lib.drawPolyLine(v.toScreen, pctx, [new lib.Point(0, 0), new lib.Point(NaN, 1), new lib.Point(1, 1)], "#000", 1);
    assert.deepStrictEqual(pathRuns(pctx).map((r) => r.length), [2]);
});

test("every drawing call leaves the context state as it found it", () => {
    const lib = loadLibrary();
    const v = makeView(lib, -5, -5, 5, 5, 500, 500);
    lib.commonGlobal.screenBox = v.screen;
    const m = v.toScreen, w = v.world;
    const rgbaDefault = "rgba(0, 0, 0, 1.0)";
    const calls = [
        ["drawPoint", (c) => lib.drawPoint(m, c, 1, 1, 5, "#ff0000", true), "#000000"],
        ["drawLine", (c) => lib.drawLine(m, c, 0, 0, 2, 1, "#00ff00", 3, 4), "#000000"],
        ["drawInfiniteLine", (c) => lib.drawInfiniteLine(w, m, c, 1, 2, 1, "#00ff00", 3), "#000000"],
        ["drawCircle", (c) => lib.drawCircle(m, c, 0, 0, 2, false, 10, 20, 30, 0.5, 4), rgbaDefault],
        ["drawCircle filled", (c) => lib.drawCircle(m, c, 0, 0, 2, true, 10, 20, 30, 0.5, 4), rgbaDefault],
        ["drawConic", (c) => lib.drawConic(w, m, c, 1, 1, 0, 0, 0, -4, false, 1, 2, 3, 1, 2), rgbaDefault],
        ["drawConic parabola", (c) => lib.drawConic(w, m, c, 1, 0, 0, 0, -0.5, 0, false, 1, 2, 3, 1, 2), "#000000"],
        ["drawCurve", (c) => lib.drawCurve(m, c, Math.cos, Math.sin, 0, 6, "#123456", 2), "#000000"],
        ["drawFunction", (c) => lib.drawFunction(w, m, c, Math.sin, 0, 0, "#123456", 2), "#000000"],
        ["drawPolyLine", (c) => lib.drawPolyLine(m, c, [new lib.Point(0, 0), new lib.Point(1, 2)], "#1", 2), "#000000"],
        ["drawAxis", (c) => lib.drawAxis(w, m, v.toWorld, c, 0, 1, 0, "#222", 2, 0, 0, true, "#333"), "#000000"],
        ["drawSDA", (c) => lib.drawSDA(m, c, -4, 0, 4, 0, "#444", 2, true), "#000000"],
        ["drawForceArrow", (c) => lib.drawForceArrow(m, c, 0, 0, 1, 1, 2, "#555", "#666"), "#000000"],
        ["drawString", (c) => lib.drawString(w, m, c, 1, 1, "A", 5, "#777", "12px sans-serif"), "#000000"],
        ["submitStroke", (c) => lib.submitStroke(c, "#888", 5), "#000000"],
        ["submitFill", (c) => lib.submitFill(c, 1, 2, 3, 0.5), "#000000"],
    ];
    for (const [name, draw, black] of calls) {
        const ctx = new RecordingContext(500, 500);
        draw(ctx);
        assert.ok(ctx.calls.length > 0, `${name} draws`);
        for (const prop of ["strokeStyle", "fillStyle"]) {
            const changed = ctx.calls.some((c) => c.op === "set" && c.prop === prop);
            if (changed) assert.strictEqual(ctx.state[prop], black, `${name} leaves ${prop}`);
        }
        assert.strictEqual(ctx.state.lineWidth, DEFAULT_STATE.lineWidth, `${name} leaves the line width`);
        assert.strictEqual(ctx.state.globalAlpha, DEFAULT_STATE.globalAlpha, `${name} leaves the alpha`);
    }
});

test("shapes: arrows, springs and labels", () => {
    const lib = loadLibrary();
    const v = makeView(lib, 0, 0, 100, 100, 100, 100);  // one world unit per pixel

    // Arrow 3 centres its head on the middle: tip at middle + 16 along the segment.
    const actx = new RecordingContext(100, 100);
    lib.drawLine(v.toScreen, actx, 10, 50, 90, 50, "#000", 1, 3);
    const tip = actx.ops("lineTo")[2].args;
    assert.deepStrictEqual([tip[0], tip[1]], [66, 50]);

    // 150 pixels apart: 50-pixel arms at both ends; 40 apart: no arms.
    const sctx = new RecordingContext(100, 100);
    lib.drawSDA(v.toScreen, sctx, 0, 50, 150, 50, "#000", 1, false);
    const arms = sctx.ops("moveTo").slice(0, 2).map((c, i) => Math.abs(sctx.ops("lineTo")[i].args[0] - c.args[0]));
    assert.deepStrictEqual(arms, [50, 50]);
    const short = new RecordingContext(100, 100);
    lib.drawSDA(v.toScreen, short, 0, 50, 40, 50, "#000", 1, false);
    assert.strictEqual(short.ops("moveTo").length, 1);

    // A label left of and below the centre is right-aligned, baseline top.
    const tctx = new RecordingContext(100, 100);
    lib.drawString(v.world, v.toScreen, tctx, 20, 20, "P", 4, "#000", "10px sans-serif");
    assert.strictEqual(tctx.state.textAlign, "right");
    assert.strictEqual(tctx.state.textBaseline, "top");
    assert.deepStrictEqual(tctx.ops("fillText")[0].args.slice(1), [14, 86]);

    // A filled line pair draws nothing; a stroked one draws both lines.
    const fill = new RecordingContext(100, 100);
    lib.drawConic(v.world, v.toScreen, fill, 1, -1, 0, -50, 50, 0, true, 0, 0, 0, 1, 1);
    assert.strictEqual(fill.calls.length, 0);
    const pair = new RecordingContext(100, 100);
    lib.drawConic(v.world, v.toScreen, pair, 1, -1, 0, -50, 50, 0, false, 0, 0, 0, 1, 1);
    assert.strictEqual(pair.ops("stroke").length, 2);
});

test("view: bounds, default view and line flags", () => {
    let contribute = () => {};
    const lib = loadLibrary({setMinBounds: (wrld) => contribute(wrld)});
    const screen = new lib.BoundingBox(0, 0, 400, 400);
    const world = new lib.BoundingBox();
    const toScreen = new lib.Tran2DMatrix(), toWorld = new lib.Tran2DMatrix();

    // Nothing finite in the figure: a default view instead of NaN matrices.
    contribute = (w) => w.extend(NaN, 1);
    lib.resetBounds(world, screen, toScreen, toWorld);
    assert.deepStrictEqual([world.xmin, world.ymin, world.xmax, world.ymax], [-10, -10, 10, 10]);
    assert.ok(Number.isFinite(toScreen.m11) && Number.isFinite(toWorld.dy));

    // Only lines: the box is made of their feet of perpendiculars.
    contribute = (w) => {
        lib.iLineExtend(w, 1, 0, -2);  // x = 2
        lib.iLineExtend(w, 0, 1, -3);  // y = 3
    };
    lib.resetBounds(world, screen, toScreen, toWorld);
    near(world.xmin, 0 - 0.4 * 1);  // feet (2,0) and (0,3), then 20% margins
    near(world.xmax, 2 + 0.4);
    near(world.ymax, 3 + 0.6);

    // Once points give the box an extent, a line no longer widens it.
    contribute = (w) => {
        w.extend(0, 0);
        w.extend(1, 1);
        lib.iLineExtend(w, 1, 0, -50);
    };
    lib.resetBounds(world, screen, toScreen, toWorld);
    near(world.xmax, 1.2);

    // A single point becomes a 1 by 1 box.
    const box = new lib.BoundingBox();
    box.extend(3, 4);
    lib.correctDegenerate(box);
    assert.deepStrictEqual([box.xmin, box.ymin, box.xmax, box.ymax], [2.5, 3.5, 3.5, 4.5]);

    // Aspect ratio: the narrower extent grows about its middle.
    const wide = new lib.BoundingBox(0, 0, 20, 10);
    lib.correctAspectRatio(wide, new lib.BoundingBox(0, 0, 200, 200));
    assert.deepStrictEqual([wide.ymin, wide.ymax], [-5, 15]);
});

test("interactive traces slide at their capacity", () => {
    const lib = loadLibrary();
    const v = makeView(lib, 0, 0, 100, 100, 100, 100);
    lib.commonGlobal.world = v.world;
    lib.commonGlobal.world2Screen = v.toScreen;
    let x = 0;
    const trace = new lib.interactiveTrace(lib.InteractiveTraceArrayMax, () => x, () => 0, "#f00", 1, () => 1);
    lib.nInteractiveTraces = 1;
    lib.interactiveTraces = [trace];
    for (let i = 0; i < 400; i++) {
        x = i * 2;
        lib.AddToTraceArrays();
    }
    assert.strictEqual(lib.InteractiveTraceArrayN, 400);
    x = 1000;
    lib.AddToTraceArrays();
    assert.strictEqual(lib.InteractiveTraceArrayN, 391);
    assert.strictEqual(trace.pt[0].x, 20, "the oldest ten points are gone");
    assert.strictEqual(trace.pt[390].x, 1000);
    // A point that moved less than 1% of the world width adds nothing.
    x = 1000.5;
    lib.AddToTraceArrays();
    assert.strictEqual(lib.InteractiveTraceArrayN, 391);
    // Nothing is drawn while one point or none is held.
    lib.ResetTraceArrays();
    lib.AddToTraceArrays();
    const ctx = new RecordingContext(100, 100);
    lib.drawInteractiveTraces(v.toScreen, ctx);
    assert.strictEqual(ctx.calls.length, 0);
});

// A canvas stand-in whose client rectangle starts at (10, 20).
function fakeCanvas() {
    return {width: 400, height: 400, style: {}, getBoundingClientRect: () => ({left: 10, top: 20, x: 10, y: 20})};
}

function setUpPage(lib, dpr) {
    lib.window = {devicePixelRatio: dpr};
    const g = lib.commonGlobal;
    const v = makeView(lib, -10, -10, 10, 10, 400, 400);
    Object.assign(g, {
        canvas: fakeCanvas(),
        context: new RecordingContext(400, 400),
        screenBox: v.screen,
        world: v.world,
        world2Screen: v.toScreen,
        screen2World: v.toWorld,
        mouseScrn: new lib.Point(0.5, 0.5),
        mouseWrld: new lib.Point(0, 0),
        currentDraggable: 0,
        dragging: false,
        panning: false,
        zooming: false,
        panStart: new lib.Point(0, 0),
        panTouchGap: 0,
        zoomUpperLimit: 1.001,
        zoomLowerLimit: 0.999,
        panLimit: 2,
        axisIdealLabelCount: 10,
    });
    return g;
}

function touchEvent(points) {
    return {touches: points.map(([x, y]) => ({clientX: x, clientY: y})), preventDefault: () => {}};
}

test("pointer: the nearest handle wins, touches scale like the mouse, a pinch goes on", () => {
    const lib = loadLibrary();
    const g = setUpPage(lib, 2);
    // Handle 0 at the origin, 1 and 3 two screen pixels to its right (one point, two handles),
    // 2 one pixel to its left.
    lib.dragHandlesList = [new lib.Circle(0, 0, 6), new lib.Circle(0.1, 0, 6), new lib.Circle(-0.05, 0, 6),
                           new lib.Circle(0.1, 0, 6)];
    // The world origin is at screen (200, 200): client (10 + 99.75, 20 + 99.75) at ratio 2.
    for (const [clientX, picked] of [[109.75, 0], [110.75, 3], [109.25, 2], [109.5, 2]]) {
        lib.onMouseDownCanvas({clientX, clientY: 119.75});
        assert.ok(g.dragging);
        assert.strictEqual(g.currentDraggable, picked, `press at client x ${clientX}`);
        lib.onMouseUpCanvas({clientX, clientY: 119.75});
    }
    lib.onTouchStartCanvas(touchEvent([[110.75, 119.75]]));
    assert.strictEqual(g.currentDraggable, 3, "a touch takes the nearest handle too");
    lib.onTouchEndCanvas(touchEvent([]));

    const mouse = new lib.Point(0, 0), touch = new lib.Point(0, 0);
    lib.mouseCoord({clientX: 60, clientY: 50}, mouse);
    lib.qzTouchCoord({clientX: 60, clientY: 50}, touch);
    assert.deepStrictEqual([touch.x, touch.y], [mouse.x, mouse.y]);
    assert.deepStrictEqual([mouse.x, mouse.y], [100.5, 60.5]);

    // Two fingers 100 client pixels apart move to 125, then to 150: both steps zoom.
    lib.onTouchStartCanvas(touchEvent([[60, 120], [160, 120]]));
    assert.ok(g.panning);
    const width0 = g.world.xmax - g.world.xmin;
    lib.onTouchMoveCanvas(touchEvent([[47.5, 120], [172.5, 120]]));
    const width1 = g.world.xmax - g.world.xmin;
    near(width1, width0 * 0.8, 1e-9, "first pinch step");
    lib.onTouchMoveCanvas(touchEvent([[35, 120], [185, 120]]));
    near(g.world.xmax - g.world.xmin, width1 * (250 / 300), 1e-9, "second pinch step");
    lib.onTouchEndCanvas(touchEvent([]));
    assert.ok(!g.panning && !g.zooming);

    // Wheel up zooms to 90% about the pointer, and the key "+" to 80% about the centre.
    const before = g.world.xmax - g.world.xmin;
    lib.onScrollCanvas({deltaY: -1, clientX: 60, clientY: 50, preventDefault: () => {}});
    near(g.world.xmax - g.world.xmin, before * 0.9, 1e-9, "wheel");
    const pointer = lib.transformCoord(g.screen2World, g.mouseScrn.x, g.mouseScrn.y);
    near(pointer.x, g.mouseWrld.x, 1e-9, "the pointer keeps its world point");
    lib.onKeyPressCanvas({which: 43, preventDefault: () => {}});
    near(g.world.xmax - g.world.xmin, before * 0.72, 1e-9, "key +");
});

test("a restarted simulation begins with a step of zero", () => {
    const steps = [];
    const lib = loadLibrary({
        MechanicsDelta: 1,
        advanceSimulation: (dt) => steps.push(dt),
        resetSimulation: () => {},
        ClearDataSets: () => {},
        requestAnimationFrame: () => 1,
        cancelAnimationFrame: () => {},
    });
    setUpPage(lib, 1);
    lib.StartSimulation();
    lib.simulationStep(1000);
    lib.simulationStep(1016);
    lib.StopSimulation();
    lib.StartSimulation();
    lib.simulationStep(60000);
    lib.RestartSimulation();
    lib.simulationStep(70000);
    assert.deepStrictEqual(steps, [0, 0.016, 0, 0]);
});

// The integrator's clock runs on past a refused frame (it is no part of the figure's state), so
// the page must not step again from the kept state: a later step could land on a figure again
// (a spring driven through its length and then stretched by its crank).
test("a refused simulated frame holds the figure until the simulation restarts", () => {
    const page = {clock: 0, tau: 0, s: 1};
    const shapeAt = (t) => (t < 1 ? 1 - t / 2 : t < 2 ? NaN : t);
    const lib = loadLibrary({
        MechanicsDelta: 1,
        advanceSimulation: (dt) => { page.clock += dt; page.tau = page.clock; page.s = shapeAt(page.clock); },
        resetSimulation: () => Object.assign(page, {clock: 0, tau: 0, s: 1}),
        ClearDataSets: () => {},
        requestAnimationFrame: () => 1,
        cancelAnimationFrame: () => {},
        qzSaveState: () => [page.tau, page.s],
        qzRestoreState: (state) => { [page.tau, page.s] = state; },
    });
    setUpPage(lib, 1);
    const run = (stamps) => stamps.map((stamp) => { lib.simulationStep(stamp); return [page.tau, page.s]; });
    lib.qzKeepSoundState();
    const cases = [
        // [the frames' time stamps (ms), the figure's time and length after each]
        [[1000, 1500, 2000, 2500, 3500, 4000], [[0, 1], [0.5, 0.75], [0.5, 0.75], [0.5, 0.75], [0.5, 0.75], [0.5, 0.75]]],
        // Stopped and started again, the motion starts from the reset figure.
        [[10000, 10500, 11000, 12500], [[0, 1], [0.5, 0.75], [0.5, 0.75], [0.5, 0.75]]],
    ];
    for (const [stamps, figures] of cases) {
        lib.StopSimulation();
        lib.StartSimulation();
        assert.deepStrictEqual(run(stamps), figures, `frames at ${stamps}`);
    }
});

test("mouse pan keeps the grabbed point under the pointer; keys pan and zoom", () => {
    const moveUpdates = [];
    const lib = loadLibrary({updateInputsOnMouseMove: (all) => moveUpdates.push(all)});
    const g = setUpPage(lib, 1);
    lib.dragHandlesList = [new lib.Circle(5, 5, 6)];

    lib.onMouseDownCanvas({clientX: 110, clientY: 120});
    assert.ok(g.panning && !g.dragging);
    assert.strictEqual(g.canvas.style.cursor, "grabbing");
    const grabbed = {x: g.panStartWorld.x, y: g.panStartWorld.y};
    lib.onMouseMoveCanvas({clientX: 170, clientY: 95});
    const under = lib.transformCoord(g.screen2World, g.mouseScrn.x, g.mouseScrn.y);
    near(under.x, grabbed.x, 1e-9, "grabbed x");
    near(under.y, grabbed.y, 1e-9, "grabbed y");
    lib.onMouseUpCanvas({clientX: 170, clientY: 95});
    assert.strictEqual(g.canvas.style.cursor, "auto");
    assert.deepStrictEqual(moveUpdates, [false]);

    let prevented = 0;
    const key = (code) => ({keyCode: code, which: code, preventDefault: () => prevented++});
    const x0 = g.world.xmin, y0 = g.world.ymin;
    lib.onKeyDownCanvas(key(39));  // right: a tenth of the width
    near(g.world.xmin - x0, 2, 1e-12, "right arrow");
    lib.onKeyDownCanvas(key(40));  // down
    near(g.world.ymin - y0, -2, 1e-12, "down arrow");
    lib.onKeyDownCanvas(key(65));  // other keys are ignored
    lib.onKeyPressCanvas(key(95));  // "_" zooms out to 120%
    near(g.world.xmax - g.world.xmin, 24, 1e-12, "key _");
    lib.onKeyUpCanvas(key(187));
    lib.onKeyUpCanvas(key(13));
    assert.strictEqual(prevented, 4);
});

test("an ellipse's box from its coefficients; open conics add nothing", () => {
    const lib = loadLibrary();
    // (x - 1)^2 / 4 + (y + 2)^2 = 1 turned by 0.6 about (1, -2), written as A x^2 + B y^2 + 2C xy + 2D x + 2E y + F.
    const c = Math.cos(0.6), s = Math.sin(0.6), cx = 1, cy = -2;
    const p = c * c / 4 + s * s, q = s * s / 4 + c * c, r = c * s * (1 / 4 - 1);
    const A = p, B = q, C = r, D = -(p * cx + r * cy), E = -(r * cx + q * cy);
    const F = p * cx * cx + 2 * r * cx * cy + q * cy * cy - 1;
    const box = new lib.BoundingBox();
    lib.addConicBounds(box, A, B, C, D, E, F);
    let xmin = Infinity, xmax = -Infinity, ymin = Infinity, ymax = -Infinity;
    for (let k = 0; k < 100000; k++) {
        const t = 2 * PI * k / 100000, u = 2 * Math.cos(t), v = Math.sin(t);
        const x = cx + c * u - s * v, y = cy + s * u + c * v;
        [xmin, xmax, ymin, ymax] = [Math.min(xmin, x), Math.max(xmax, x), Math.min(ymin, y), Math.max(ymax, y)];
    }
    for (const [got, want] of [[box.xmin, xmin], [box.xmax, xmax], [box.ymin, ymin], [box.ymax, ymax]])
        near(got, want, 1e-8, "ellipse box");
    for (const open of [[1, -1, 0, 0, 0, -1], [1, 0, 0, 0, -0.5, 0], [1, 1, 0, 0, 0, 1]]) {
        const none = new lib.BoundingBox();
        lib.addConicBounds(none, ...open);
        assert.ok(!none.started, `no box for ${open}`);
    }
});

test("a value turned NaN puts the last sound state back", () => {
    let state = [1, 2, Infinity];
    const restored = [];
    const lib = loadLibrary({
        qzSaveState: () => state.slice(),
        qzRestoreState: (s) => { restored.push(s); state = s.slice(); },
    });
    assert.ok(lib.qzKeepSoundState(), "the first state is taken");
    state = [3, 4, NaN];
    assert.ok(lib.qzKeepSoundState(), "a value that was not a number may stay one");
    state = [5, NaN, 1];
    assert.ok(!lib.qzKeepSoundState(), "a number turned NaN is refused");
    assert.deepStrictEqual(state, [3, 4, NaN]);
    state = [6, -Infinity, 1];
    assert.ok(!lib.qzKeepSoundState(), "and so is one turned infinite");
    assert.deepStrictEqual(restored.length, 2);
    state = [7, 8, 9];
    assert.ok(lib.qzKeepSoundState());
    assert.deepStrictEqual(lib.qzSoundState, [7, 8, 9]);
});

test("a button let go off the canvas ends the drag; a drag that outgrew the view refits it", () => {
    let box = [-1, -1, 1, 1];
    const lib = loadLibrary({setMinBounds: (w) => { w.extend(box[0], box[1]); w.extend(box[2], box[3]); }});
    const g = setUpPage(lib, 1);
    lib.dragHandlesList = [new lib.Circle(0, 0, 6)];
    const press = {clientX: 210.5, clientY: 220.5, buttons: 1};
    const view = () => [g.world.xmin, g.world.ymin, g.world.xmax, g.world.ymax];

    // Released over the page beside the canvas: the window hears it.
    lib.onMouseDownCanvas(press);
    assert.ok(g.dragging);
    lib.qzOnMouseUpWindow({target: {}, clientX: 500, clientY: 500});
    assert.ok(!g.dragging, "released outside");
    lib.onMouseMoveCanvas({clientX: 260, clientY: 260});
    assert.deepStrictEqual([lib.dragHandlesList[0].x, lib.dragHandlesList[0].y], [0, 0], "a later move drags nothing");
    // A pan ends the same way; a release on the canvas is the canvas's own.
    lib.onMouseDownCanvas({clientX: 50, clientY: 50, buttons: 1});
    assert.ok(g.panning);
    lib.qzOnMouseUpWindow({target: g.canvas, clientX: 60, clientY: 60});
    assert.ok(g.panning, "the canvas's release is left to the canvas");
    lib.qzOnMouseUpWindow({target: {}, clientX: 60, clientY: 60});
    assert.ok(!g.panning);

    // The figure within the view: the view stays. Grown out of it: framed again with the margin,
    // as far as the box of the opening view ([-1.4, 1.4] square) and the handles grown by one and a
    // half times its side.
    const before = view();
    lib.onMouseDownCanvas(press);
    lib.onMouseUpCanvas(press);
    assert.deepStrictEqual(view(), before, "a figure in view keeps the view");
    lib.onMouseDownCanvas(press);
    box = [-50, -2, 40, 3];
    lib.onMouseUpCanvas(press);
    view().forEach((v, i) => near(v, [-7.84, -3, 7.84, 4][i], 1e-12, "the grown figure is framed near the handle"));
    // A handle carried far out is framed with the figure about it.
    const on = (x, y) => {
        const a = lib.transformCoord(g.world2Screen, x, y);
        return {clientX: a.x - 0.5 + 10, clientY: a.y - 0.5 + 20, buttons: 1};
    };
    lib.onMouseDownCanvas(on(0, 0));
    assert.ok(g.dragging, "the press is on the handle");
    lib.dragHandlesList[0].x = 45;
    box = [-50, -2, 46, 3];
    lib.onMouseUpCanvas(on(0, 0));
    near(g.world.xmin, -50 - 0.2 * 96, 1e-9, "the view's left edge");
    near(g.world.xmax, 46 + 0.2 * 96, 1e-9, "the view's right edge");
    // The handle back near the opening: the view that grew for it is framed again, not kept.
    lib.onMouseDownCanvas(on(45, 0));
    assert.ok(g.dragging, "the press is on the far handle");
    lib.dragHandlesList[0].x = 0;
    box = [-1, -1, 1, 1];
    lib.onMouseUpCanvas(on(45, 0));
    assert.ok(g.world.xmax - g.world.xmin < 10, "a view that grew for a drag shrinks back with the figure");
    lib.onMouseDownCanvas(on(0, 0));
    box = [-50, -2, 40, 3];
    lib.onMouseUpCanvas(on(0, 0));
    view().forEach((v, i) => near(v, [-7.84, -3, 7.84, 4][i], 1e-12, "framed near the handle again"));
    const framed = view();
    lib.onMouseDownCanvas({clientX: 50, clientY: 50, buttons: 1});
    box = [-500, -2, 40, 3];
    lib.onMouseUpCanvas({clientX: 50, clientY: 50});
    assert.deepStrictEqual(view(), framed, "a pan's release does not refit");
    // The reader's zoom cut the figure before the drag: the view stays.
    lib.dragHandlesList = [new lib.Circle(-5, 0, 6)];
    const at = lib.transformCoord(g.world2Screen, -5, 0);
    lib.onMouseDownCanvas({clientX: at.x - 0.5 + 10, clientY: at.y - 0.5 + 20});
    assert.ok(g.dragging, "the press is on the handle");
    box = [-600, -2, 40, 3];
    lib.onMouseUpCanvas({clientX: 50, clientY: 50});
    assert.deepStrictEqual(view(), framed, "a view that cut the figure at the press stays");
});

test("a parabola whose A B - C^2 rounds to a tiny number adds no box", () => {
    const lib = loadLibrary();
    // The parabola with focus (1, 2) and vertex (0.3, -0.4), coefficients as the page computes them.
    const [fx, fy, vx, vy] = [1, 2, 0.3, -0.4];
    const ux = fx - vx, uy = fy - vy, n = Math.hypot(ux, uy), p = 2 * n;
    const dx = vx - ux, dy = vy - uy;  // a point of the directrix
    // |X - F|^2 = ((X - D) . u / n)^2
    const a = ux / n, b = uy / n;
    const A = 1 - a * a, B = 1 - b * b, C = -a * b;
    const c0 = -(a * dx + b * dy);
    const D = -fx - a * c0, E = -fy - b * c0, F = fx * fx + fy * fy - c0 * c0;
    for (const k of [1, 3.7e-3, 2.9e4]) {
        const box = new lib.BoundingBox();
        lib.addConicBounds(box, k * A, k * B, k * C, k * D, k * E, k * F);
        assert.ok(!box.started, `the parabola scaled by ${k} adds nothing (p = ${p})`);
    }
    // A slightly flattened ellipse with the same scale still adds its box.
    const box = new lib.BoundingBox();
    lib.addConicBounds(box, 1e-3, 1, 0, 0, 0, -1e-3);
    near(box.xmax, 1, 1e-12, "ellipse x");
    near(box.ymax, Math.sqrt(1e-3), 1e-12, "ellipse y");
});

test("a move is refused when its figure disagrees with its recalculation or cannot be undone", () => {
    // P on a circle of radius r about the origin, its angle taken from where P stands.
    const page = {r: 2, t: 0, x: 2 * Math.cos(1.2), y: 2 * Math.sin(1.2), d: 0};
    const recalc = () => {
        page.t = Math.atan2(page.y, page.x);
        page.x = page.r * Math.cos(page.t);
        page.y = page.r * Math.sin(page.t);
        page.d = Math.hypot(page.x, page.y);
    };
    const lib = loadLibrary({
        recalcGeometry: recalc,
        qzStateInputs: () => 1,
        qzSaveState: () => [page.r, page.t, page.x, page.y, page.d],
        qzRestoreState: (s) => { [page.r, page.t, page.x, page.y, page.d] = s; },
    });
    recalc();
    assert.ok(lib.qzKeepSoundState(), "the figure at load");
    assert.ok(lib.qzStateChecks, "the loaded figure is its own recalculation");
    const solved = [page.x, page.y];
    const slide = (r) => { page.r = r; recalc(); return lib.qzKeepSoundState("inputs"); };
    assert.ok(slide(3), "a larger circle");
    assert.ok(!slide(0), "a circle shrunk to a point loses where P was");
    assert.strictEqual(page.r, 3, "the figure stays at its last sound state");
    assert.ok(slide(2));
    near(page.x, solved[0], 1e-12, "P back at x");
    near(page.y, solved[1], 1e-12, "P back at y");
    // A drag whose values came apart: the distance no longer that of P.
    page.x += 0.5;
    page.d = 2;
    assert.ok(!lib.qzKeepSoundState("drag"), "values that disagree are refused");
    near(page.x, solved[0], 1e-12, "P where it was");
    // An angle that comes back a whole turn apart is the same angle.
    assert.ok(lib.qzSameState([Math.PI, 1], [-Math.PI, 1], 1e-12));
    assert.ok(!lib.qzSameState([1, 1], [1.5, 1], 1e-12));
});

test("a line written at another positive scale is the same line in a state", () => {
    // A drag's own solve may write a bisector's coefficients as the sum of two unit vectors, the
    // standard recalculation as one unit normal: the page compares the line they describe.
    const lib = loadLibrary({qzStateLines: () => [1, 2, 3]});
    const state = [0.5, 0.6, 0.8, -1];
    for (const [what, other, same, places] of [
        ["the line at twice the scale", [0.5, 1.2, 1.6, -2], true],
        ["the line at twice the scale, its places given", [0.5, 1.2, 1.6, -2], true, [1, 2, 3]],
        ["the line turned round", [0.5, -0.6, -0.8, 1], false],
        ["a parallel line", [0.5, 1.2, 1.6, -2.1], false],
        ["another value beside the line", [0.6, 1.2, 1.6, -2], false],
    ]) assert.strictEqual(lib.qzSameState(state, other, 1e-12, places), same, what);
});

test("a figure that outgrew the sound one is measured by its own size when recomputed from itself", () => {
    // A far point e that the standard recalculation finds a rounding off where the drag put it,
    // as an excentre of a triangle dragged nearly flat.
    const page = {a: 1, e: 1};
    const lib = loadLibrary({
        recalcGeometry: () => { page.e = (1 / page.a) * (1 + 1e-12); },
        qzStateInputs: () => 1,
        qzSaveState: () => [page.a, page.e],
        qzRestoreState: (s) => { [page.a, page.e] = s; },
    });
    assert.ok(lib.qzKeepSoundState(), "the figure at load");
    assert.ok(lib.qzStateChecks);
    const drag = (a, off) => { page.a = a; page.e = (1 / a) * (1 + off); return lib.qzKeepSoundState("drag"); };
    assert.ok(drag(1e-4, 0), "e ten thousand times as far, a rounding of that off");
    assert.ok(!drag(1e-5, 1e-6), "e a millionth of its own size off");
    near(page.e, 1e4 * (1 + 1e-12), 1e-6, "e where it was");
});

test("radii, slopes, angles of sides, incidences and tangencies are measured as the final audit measures them", () => {
    const lib = loadLibrary();
    const L = 1e-9, R = 1e-9;
    const line = (a, b, c) => [1, a, b, c];
    const circle = (x, y, r) => [2, x, y, r];
    const point = (x, y) => [0, x, y];
    // x^2/4 + y^2 - 1 = 0.
    const ellipse = [3, 0.25, 1, 0, 0, 0, -1];
    const cases = [
        ["radius as asked", lib.qzAuditRadius(2, 2, L), true],
        ["radius of the other size", lib.qzAuditRadius(2, 2.001, L), false],
        ["radius asked below 0", lib.qzAuditRadius(-1, -1, L), false],
        ["radius 0", lib.qzAuditRadius(0, 0, L), true],
        // A slope reads the line's run either way; an infinite slope is upright.
        ["a line of the slope asked", lib.qzAuditSlope(line(1, -2, 3), 0.5, R), true],
        ["a segment of the slope asked, from its far end", lib.qzAuditSlope(lib.qzAuditLineThrough(4, 2, 0, 0), 0.5, R), true],
        ["a line of another slope", lib.qzAuditSlope(line(1, -2.001, 3), 0.5, R), false],
        ["an upright line of an infinite slope", lib.qzAuditSlope(line(3, 0, 1), Infinity, R), true],
        ["a slanted line of an infinite slope", lib.qzAuditSlope(line(3, 0.01, 1), -Infinity, R), false],
        ["a slope of no number", lib.qzAuditSlope(line(1, -2, 3), NaN, R), false],
        ["a segment of no length", lib.qzAuditSlope(lib.qzAuditLineThrough(1, 1, 1, 1), 0, R), false],
        // Sides whose runs are pi/3 apart make pi - pi/3 read alike, pi/3 with one turned round.
        ["sides read alike", lib.qzAuditAngleOfSides(0, 0, 2, 0, 1, 1, 1.5, 1 + Math.sqrt(0.75), 2 * Math.PI / 3, true, R), true],
        ["sides with one turned round", lib.qzAuditAngleOfSides(0, 0, 2, 0, 1, 1, 1.5, 1 + Math.sqrt(0.75), Math.PI / 3, false, R), true],
        ["sides read the other way", lib.qzAuditAngleOfSides(0, 0, 2, 0, 1, 1, 1.5, 1 + Math.sqrt(0.75), Math.PI / 3, true, R), false],
        ["sides asked a whole turn and a negative value on", lib.qzAuditAngleOfSides(0, 0, 2, 0, 1, 1, 1.5, 1 + Math.sqrt(0.75), -Math.PI / 3 - 2 * Math.PI, false, R), true],
        ["a side of no length", lib.qzAuditAngleOfSides(0, 0, 0, 0, 1, 1, 2, 1, Math.PI, true, R), false],
        ["a point on a line", lib.qzAuditIncident(point(1, 1), line(2, -2, 0), L, R), true],
        ["a point off a line", lib.qzAuditIncident(point(1, 1.01), line(2, -2, 0), L, R), false],
        ["a line through a point", lib.qzAuditIncident(line(0, 3, -3), point(5, 1), L, R), true],
        ["a point on a circle", lib.qzAuditIncident(point(0, -2), circle(0, 0, 2), L, R), true],
        ["a point on a circle of a negative radius variable", lib.qzAuditIncident(point(0, 2), circle(0, 0, -2), L, R), true],
        ["a point inside a circle", lib.qzAuditIncident(point(0, 1), circle(0, 0, 2), L, R), false],
        ["a point on an ellipse", lib.qzAuditIncident(point(2, 0), ellipse, L, R), true],
        ["a point off an ellipse", lib.qzAuditIncident(point(2.01, 0), ellipse, L, R), false],
        ["a segment's line through its ends", lib.qzAuditIncident(point(3, 4), lib.qzAuditLineThrough(0, 0, 6, 8), L, R), true],
        ["a line on itself, its equation scaled and turned", lib.qzAuditIncident(line(1, 1, -2), line(-3, -3, 6), L, R), true],
        ["a line on a parallel line", lib.qzAuditIncident(line(1, 1, -2), line(1, 1, -3), L, R), false],
        ["a circle on itself", lib.qzAuditIncident(circle(1, 1, 2), circle(1, 1, 2), L, R), true],
        ["circles touching outside", lib.qzAuditTangent(circle(0, 0, 1), circle(1.5, 0, 0.5), L, R), true],
        ["circles touching inside", lib.qzAuditTangent(circle(0, 0, 1), circle(0.5, 0, 0.5), L, R), true],
        ["circles crossing", lib.qzAuditTangent(circle(0, 0, 1), circle(1.2, 0, 0.5), L, R), false],
        ["a circle on itself touches nothing", lib.qzAuditTangent(circle(0, 0, 1), circle(0, 0, 1), L, R), false],
        ["a line touching a circle", lib.qzAuditTangent(line(0, 1, -1), circle(3, 0, 1), L, R), true],
        ["a circle touched by a line", lib.qzAuditTangent(circle(3, 0, 1), line(0, 1, 1), L, R), true],
        ["a line through a circle", lib.qzAuditTangent(line(0, 1, -0.5), circle(3, 0, 1), L, R), false],
        ["a line of no direction", lib.qzAuditTangent(line(0, 0, 1), circle(3, 0, 1), L, R), false],
        // The tangent of x^2/4 + y^2 = 1 at (sqrt 2, 1/sqrt 2): x/(2 sqrt 2) + y/sqrt 2 = 1.
        ["a line touching an ellipse", lib.qzAuditTangent(line(1 / (2 * Math.SQRT2), Math.SQRT1_2, -1), ellipse, L, R), true],
        ["an ellipse touched by its tangent at a vertex", lib.qzAuditTangent(ellipse, line(1, 0, -2), L, R), true],
        ["a line just off an ellipse", lib.qzAuditTangent(line(1, 0, -2.001), ellipse, L, R), false],
        ["a line through an ellipse", lib.qzAuditTangent(line(1, 0, -1), ellipse, L, R), false],
        // y = x^2: y = 2x - 1 touches at (1, 1); the axis's parallel meets it once.
        ["a line touching a parabola", lib.qzAuditTangent(line(2, -1, -1), [3, 1, 0, 0, 0, -0.5, 0], L, R), true],
        ["a parallel of a parabola's axis", lib.qzAuditTangent(line(1, 0, -1), [3, 1, 0, 0, 0, -0.5, 0], L, R), false],
        ["two conics are not measured", lib.qzAuditTangent(ellipse, ellipse, L, R), false],
        // A distance from a line, from a circle and between circles, on the shapes as the run
        // measures them: the point inside a circle of radius 0.5 at 0.7 has no place.
        ["a point at a distance from a circle, outside it", lib.qzAuditShapeDistance(point(0, 1.2), circle(0, 0, 0.5), 0.7, L, R), true],
        ["a circle at a distance from a point inside it", lib.qzAuditShapeDistance(circle(0, 0, 1), point(0, 0.3), 0.7, L, R), true],
        ["a point through the centre of a circle smaller than the distance", lib.qzAuditShapeDistance(point(0, -0.2), circle(0, 0, 0.5), 0.7, L, R), false],
        ["a point at a distance from a line, either side", lib.qzAuditShapeDistance(point(1, -1), line(0, 1, -1), 2, L, R), true],
        ["a point at a negative distance from a line", lib.qzAuditShapeDistance(line(0, 1, -1), point(1, 3), -2, L, R), true],
        ["a point off its distance from a line", lib.qzAuditShapeDistance(point(1, 2.5), line(0, 1, -1), 2, L, R), false],
        ["parallel lines at the distance", lib.qzAuditShapeDistance(line(0, 1, -1), line(0, -2, -4), 3, L, R), true],
        ["crossing lines", lib.qzAuditShapeDistance(line(0, 1, -1), line(0.1, 1, 2), 3, L, R), false],
        ["a line at a distance from a circle", lib.qzAuditShapeDistance(circle(3, 0, 1), line(1, 0, 0), 2, L, R), true],
        ["a line through a circle", lib.qzAuditShapeDistance(line(1, 0, -2.5), circle(3, 0, 1), 2, L, R), false],
        ["circles apart by the distance", lib.qzAuditShapeDistance(circle(0, 0, 1), circle(4, 0, 2), 1, L, R), true],
        ["a circle the distance within another", lib.qzAuditShapeDistance(circle(0, 0, 3), circle(1, 0, 1), 1, L, R), true],
        ["circles that cross", lib.qzAuditShapeDistance(circle(0, 0, 1), circle(1.5, 0, 1), 1, L, R), false],
        // The triangle (0, 0), (4, 0), (0, 3): its incircle about (1, 1) touches BC at (1.6, 1.8),
        // the excircle beyond BC about (6, 6) at (2.4, 1.2).
        ["a triangle's incircle", lib.qzAuditTritangent(0, 0, 4, 0, 0, 3, 1, 1, 1.6, 1.8, true, L, R), true],
        ["a triangle's excircle beyond its first side", lib.qzAuditTritangent(0, 0, 4, 0, 0, 3, 6, 6, 2.4, 1.2, false, L, R), true],
        ["an excircle read as the incircle", lib.qzAuditTritangent(0, 0, 4, 0, 0, 3, 6, 6, 2.4, 1.2, true, L, R), false],
        ["a circle off a side the corner moved", lib.qzAuditTritangent(0, 0, 4, 0, 0, 3.2, 1, 1, 1.6, 1.8, true, L, R), false],
        ["a contact off the first side", lib.qzAuditTritangent(0, 0, 4, 0, 0, 3, 1, 1, 1, 0, true, L, R), false],
        ["a triangle with two corners on one place", lib.qzAuditTritangent(0, 0, 4, 0, 4, 0, 1, 1, 1.6, 1.8, true, L, R), false],
    ];
    for (const [what, got, want] of cases) assert.strictEqual(got, want, what);

    // A step that breaks a tangency that held at load is refused, and the figure stays.
    const page = {s: 0.5, mx: 1.5};
    const relations = () => [lib.qzAuditTangent(circle(0, 0, 1), circle(page.mx, 0, page.s), L, R)];
    const withRelations = loadLibrary({
        qzFigureRelations: relations,
        qzSaveState: () => [page.s, page.mx],
        qzRestoreState: (s) => { [page.s, page.mx] = s; },
    });
    assert.ok(withRelations.qzKeepSoundState());
    page.mx = 1.6;
    assert.ok(!withRelations.qzKeepSoundState("drag"), "circles drawn apart");
    assert.strictEqual(page.mx, 1.5, "the touching figure stays");
    page.s = 0.6;
    page.mx = 1.6;
    assert.ok(withRelations.qzKeepSoundState("drag"), "a larger circle, still touching");
});

// A slider of any step holds its value to some 15 digits: the variable keeps its own value while
// the slider shows it so rounded, and takes the slider's value after a reader's move.
test("a slider keeps the variable's exact value while it shows it", () => {
    const lib = loadLibrary();
    const range = {x: 0, y: 1};
    const cases = [
        // slider value, step, current value, expected
        ["0.333333333333333", "any", 1 / 3, 1 / 3],
        ["0.3", "any", 0.1 + 0.2, 0.1 + 0.2],
        ["0.5", "any", 1 / 3, 0.5],
        ["0.33", "0.01", 1 / 3, 1 / 3],
        ["0.35", "0.01", 1 / 3, 0.35],
        ["0.3", "any", undefined, 0.3],
    ];
    for (const [value, step, current, expected] of cases)
        assert.strictEqual(lib.rangeVal({value, step}, range, current), expected, `${value} ${step} ${current}`);
    // An endless range gives no room: only the value's own digits count.
    assert.strictEqual(lib.rangeVal({value: "0.5", step: "any"}, {x: -Infinity, y: Infinity}, 1 / 3), 0.5);
});

// The Gauss-Newton step both the held lines and the free points' move take: where a variable moves
// no gap, it stays and the others still close the linear gaps.
test("a least-squares step solves past a variable that moves no gap", () => {
    const lib = loadLibrary();
    const cases = [
        // jacobian[variable][gap], gaps, damping, variables that move no gap
        [[[0, 0], [1, 1], [1, 0]], [1, 2], 0, [0]],
        [[[1, 1], [0, 0], [1, 0]], [1, 2], 0, [1]],
        [[[1, 1], [1, 0], [0, 0]], [-3, 0.5], 1e-9, [2]],
        [[[2, 0], [0, 3]], [1, -1], 1e-9, []],
    ];
    for (const [jacobian, gaps, damping, dead] of cases) {
        const what = JSON.stringify(jacobian);
        const dx = lib.qzLeastSquaresStep(jacobian, gaps, damping);
        for (let k = 0; k < gaps.length; k++) {
            let left = gaps[k];
            for (let j = 0; j < jacobian.length; j++) left += jacobian[j][k] * dx[j];
            near(left, 0, 1e-8, `${what}: gap ${k}`);
        }
        for (const j of dead) assert.strictEqual(dx[j], 0, `${what}: variable ${j} stays`);
    }
    assert.strictEqual(lib.qzLeastSquaresStep([[0, 0], [0, 0]], [1, 2], 1e-9), null, "no gap moves");
});
