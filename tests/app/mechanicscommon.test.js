// The mechanics script library in a vm context after the common library: data sets,
// the step-doubling test and the adaptive integrator against closed forms.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const vm = require("vm");
const {RecordingContext} = require("./commonjs_harness.js");
const {loadBoth, MECHANICS} = require("./mechanics_harness.js");

function rows(set) {
    const out = [];
    for (let j = 0; j < set.next_data_point; j++) out.push(set.data[0][j]);
    return out;
}

test("the two libraries parse as one script after the generated names", () => {
    const generated = ["advanceSimulation", "resetSimulation", "ClearDataSets", "MechanicsDelta", "tau"];
    const page = generated.map((name) => `let ${name} = 0;`).join("\n") + "\n" +
                 fs.readFileSync(path.join(__dirname, "..", "..", "src", "app", "common.js"), "utf8") + "\n" +
                 fs.readFileSync(MECHANICS, "utf8");
    assert.doesNotThrow(() => new vm.Script(page));
});

test("the mechanics library redefines no function of the common library", () => {
    const names = (file) => new Set([...fs.readFileSync(file, "utf8").matchAll(/^function (\w+)/gm)].map((m) => m[1]));
    const common = names(path.join(__dirname, "..", "..", "src", "app", "common.js"));
    assert.deepStrictEqual([...names(MECHANICS)].filter((n) => common.has(n)), []);
});

test("a sliding window keeps the newest rows", () => {
    const lib = loadBoth();
    const set = lib.CreateDataSet(2, 4, "sliding window", true, 8, ["time", "x"]);
    for (let r = 1; r <= 5; r++) set.AddData(r, 10 * r);
    assert.deepStrictEqual(rows(set), [2, 3, 4, 5]);
    assert.deepEqual(set.data[1].slice(0, 4), [20, 30, 40, 50]);
});

test("interval halving keeps the whole history at half the density", () => {
    const lib = loadBoth();
    const set = lib.CreateDataSet(1, 1000, "interval halving", true, 8, ["time"]);
    for (let r = 0; r <= 1000; r++) set.AddData(r);
    const expected = [];
    for (let r = 0; r <= 998; r += 2) expected.push(r);
    expected.push(1000);
    assert.strictEqual(set.next_data_point, 501);
    assert.deepStrictEqual(rows(set), expected);
    for (let r = 1001; r <= 1006; r++) set.AddData(r);
    assert.deepStrictEqual(rows(set).slice(501), [1002, 1004, 1006]);
});

test("an odd capacity is made even, so halving keeps whole rows", () => {
    const lib = loadBoth();
    const set = lib.CreateDataSet(1, 5, "interval halving", true, 8, ["time"]);
    assert.strictEqual(set.max_data_points, 6);
    for (let r = 0; r <= 6; r++) set.AddData(r);
    assert.ok(Number.isInteger(set.next_data_point));
    assert.deepStrictEqual(rows(set), [0, 2, 4, 6]);
});

test("clearing, the table text and the graph points", () => {
    const lib = loadBoth();
    const set = lib.CreateDataSet(3, 10, "interval halving", true, 2, ["time", "x", "y"]);
    set.AddData(0, 1, 2);
    set.AddData(0.5, 1.25, -2);
    assert.strictEqual(set.AsTable(), "time\tx\ty\n0.00\t1.00\t2.00\n0.50\t1.25\t-2.00");
    const points = set.AsGraph();
    assert.deepEqual(points.map((p) => [p.x, p.y]), [[1, 2], [1.25, -2]]);
    const shown = {style: {display: "inline"}, value: ""};
    const hidden = {style: {display: "none"}, value: "untouched"};
    set.UpdateTable(shown);
    set.UpdateTable(hidden);
    assert.strictEqual(shown.value, set.AsTable());
    assert.strictEqual(hidden.value, "untouched");
    set.ClearDataSet();
    assert.strictEqual(set.next_data_point, 0);
    assert.strictEqual(set.interval, 1);
    assert.strictEqual(set.AsTable(), "time\tx\ty");
    const significant = lib.CreateDataSet(1, 4, "sliding window", false, 3, ["v"]);
    assert.strictEqual(significant.AsString(Math.PI), "3.14");
});

test("the display toggle cycles graph, table and nothing, and draws only what is shown", () => {
    const lib = loadBoth();
    const set = lib.CreateDataSet(2, 10, "interval halving", true, 8, ["time", "x"]);
    set.AddData(0, 0);
    set.AddData(1, 2);
    const ctx = new RecordingContext(300, 200);
    const graph = {style: {display: "none"}, width: 300, height: 200, getContext: () => ctx};
    const table = {style: {display: "none"}, value: ""};
    assert.strictEqual(lib.ToggleDataDisplay(set, graph, table), "&#9654");
    assert.strictEqual(graph.style.display, "inline");
    assert.ok(ctx.ops("lineTo").length > 0, "the graph is drawn");
    assert.ok(ctx.ops("fillText").length > 0, "the grid is labelled");
    assert.strictEqual(lib.ToggleDataDisplay(set, graph, table), "&#9650");
    assert.strictEqual(graph.style.display, "none");
    assert.strictEqual(table.value, set.AsTable());
    assert.strictEqual(lib.ToggleDataDisplay(set, graph, table), "&#9660");
    assert.strictEqual(table.style.display, "none");
    ctx.clear();
    set.DrawGraph(graph, "#0000ff", 2);
    assert.strictEqual(ctx.calls.length, 0, "a hidden graph is not drawn");
});

test("the step-doubling test", () => {
    const lib = loadBoth();
    const cases = [
        [[1, 2, 3], [1 + 1e-8, 2 - 5e-8, 3], 1],
        [[1, 2, 3], [1, 2.002, 3], -1],
        [[1, 2, 3], [1 + 1e-6, 2.002, 3 + 1e-9], -1],
        [[1, 2, 3], [1.00001, 2, 3], 0],
        [[1, 2, 3], [1, NaN, 3], -2],
        [[1, 2, 3], [5, 2, NaN], -2],
        [[], [], 1],
    ];
    for (const [yy, y1, expected] of cases) {
        assert.strictEqual(lib.RungeKuttaTest(yy.length, yy, y1), expected, `${yy} / ${y1}`);
    }
});

test("a state of size 0 advances the time only", () => {
    const lib = loadBoth();
    const info = new lib.RungeKuttaStepInfo(0, 1, 64);
    let calls = 0;
    const y = [];
    const result = lib.RungeKutta(0, () => { calls++; }, y, 0.25, info);
    assert.deepStrictEqual(Array.from(result), []);
    assert.strictEqual(info.t, 0.25);
    assert.strictEqual(info.steps, 1);
    assert.ok(calls > 0, "the derivative function is still called");
});

test("one step: classical fourth order, and semi-implicit Euler over pairs", () => {
    const lib = loadBoth();
    const f = (t, y, dy) => { dy[0] = y[1]; dy[1] = -y[0]; };
    const rk = lib.RungeKuttaStep(2, f, [1, 0], 0, 0.1, false);
    // The fourth-order step matches the series of cos and -sin up to h^4.
    const h = 0.1;
    assert.ok(Math.abs(rk[0] - (1 - h * h / 2 + h ** 4 / 24)) < 1e-12);
    assert.ok(Math.abs(rk[1] - (-h + h ** 3 / 6)) < 1e-12);
    assert.deepStrictEqual([rk[2], rk[3]], [0, -1]);
    const euler = lib.RungeKuttaStep(2, f, [1, 0], 0, 0.1, true);
    assert.strictEqual(euler[1], -0.1);
    assert.ok(Math.abs(euler[0] - (1 - 0.01)) < 1e-15);
});

// Integrates in frames of the page's size, as advanceSimulation does.
function integrate(lib, n, f, y, t1, frames) {
    const info = new lib.RungeKuttaStepInfo(0, 1, 64);
    for (let k = 0; k < frames; k++) lib.RungeKutta(n, f, y, t1 / frames, info);
    return info;
}

test("y'' = -y returns to its start after one period", () => {
    const lib = loadBoth();
    const y = [1, 0];
    const info = integrate(lib, 2, (t, s, ds) => { ds[0] = s[1]; ds[1] = -s[0]; }, y, 2 * Math.PI, 200);
    assert.ok(Math.abs(info.t - 2 * Math.PI) < 1e-12);
    assert.ok(Math.abs(y[0] - 1) < 1e-6, `x = ${y[0]}`);
    assert.ok(Math.abs(y[1]) < 1e-6, `v = ${y[1]}`);
});

test("the time handed to the derivative function is the simulated time", () => {
    const lib = loadBoth();
    // x' = cos t from 0: x = sin t.
    const y = [0, 0];
    integrate(lib, 2, (t, s, ds) => { ds[0] = Math.cos(t); ds[1] = 0; }, y, 1.3, 40);
    assert.ok(Math.abs(y[0] - Math.sin(1.3)) < 1e-8);
});

test("a stiff step at the most sub-steps still ends the interval", () => {
    const lib = loadBoth();
    // Every evaluation gives NaN: the semi-implicit Euler fallback keeps the old values.
    const info = new lib.RungeKuttaStepInfo(0, 1, 8);
    const y = [1, 2];
    lib.RungeKutta(2, (t, s, ds) => { ds[0] = NaN; ds[1] = NaN; }, y, 0.5, info);
    assert.deepStrictEqual(y, [1, 2]);
    assert.strictEqual(info.steps, 8);
    assert.strictEqual(info.t, 0.5);
});

test("the sub-step count adapts up and back down, never below 2 once raised", () => {
    const lib = loadBoth();
    const info = new lib.RungeKuttaStepInfo(0, 1, 64);
    const f = (t, s, ds) => { ds[0] = s[1]; ds[1] = -400 * s[0]; };
    // One adaptive interval of 0.5 s: RungeKutta would take it in pieces of a frame.
    const y = lib.RungeKuttaAdaptiveStep(2, f, [1, 0], 0.5, info);
    assert.ok(info.steps > 2, `steps ${info.steps}`);
    const slow = (t, s, ds) => { ds[0] = 0; ds[1] = 0; };
    for (let k = 0; k < 20; k++) lib.RungeKutta(2, slow, y, 0.01, info);
    assert.strictEqual(info.steps, 2);
});

test("a speed text that is not a finite number keeps the last good speed", () => {
    const lib = loadBoth();
    const cases = [["2.5", 2.5], ["1/4", 0.25], ["", 0], ["abc(", 0.1], ["1/0", 0.1], ["NaN", 0.1], ["undefinedName", 0.1]];
    for (const [text, expected] of cases) {
        assert.strictEqual(lib.qzFiniteOr(() => vm.runInContext(text === "" ? "0" : text, lib), 0.1), expected, text);
    }
});

// A page that plays a drawing's simulation carries its state on the drawing's frame times: the
// state at each of them is the one whole frame steps give, however the page's own frames fall,
// and a state changed from outside starts the frame times anew from where it stands.
test("the motion is carried on the drawing's frame times, each taken in its pieces", () => {
    const lib = loadBoth();
    vm.runInContext("var MechanicsFrameStep = 0.1; var MechanicsPieces = 3; var MechanicsStiffestRate = 0;", lib);
    const f = (t, s, ds) => { ds[0] = s[1]; ds[1] = -9 * s[0] + Math.cos(2 * t); };
    // The drawing's way: one frame step at a time, each in three equal pieces.
    const drawn = [[1, 0]];
    const info = new lib.RungeKuttaStepInfo(0, 1, 64);
    for (let k = 0; k < 10; k++) {
        let y = drawn[k].slice();
        for (let p = 0; p < 3; p++) {
            y = lib.RungeKuttaAdaptiveStep(2, f, y, 0.1 / 3, info);
            info.t += 0.1 / 3;
        }
        drawn.push(y);
    }
    // The page's way: frames of 1/60 s, then of 0.07 s.
    for (const frame of [1 / 60, 0.07]) {
        const y = [1, 0];
        const page = new lib.RungeKuttaStepInfo(0, 1, 64);
        let worst = 0, met = 0;
        for (let j = 0; j < Math.round(1 / frame); j++) {
            lib.RungeKutta(2, f, y, frame, page);
            const k = Math.round(page.t / 0.1);
            if (Math.abs(page.t - 0.1 * k) > 1e-9) continue;
            met++;
            worst = Math.max(worst, Math.abs(y[0] - drawn[k][0]), Math.abs(y[1] - drawn[k][1]));
        }
        assert.ok(met >= (frame < 0.05 ? 9 : 1), `frame ${frame}: met ${met} frame times`);
        assert.ok(worst <= 1e-12, `frame ${frame}: ${worst} off the drawing's states`);
    }
    // A state set from outside (a drag) moves on from itself.
    const y = [1, 0];
    const page = new lib.RungeKuttaStepInfo(0, 1, 64);
    lib.RungeKutta(2, f, y, 0.05, page);
    y[0] = 2;
    y[1] = 0;
    lib.RungeKutta(2, f, y, 0, page);
    assert.deepStrictEqual(y, [2, 0], "a dragged state is kept, not replaced by the frame state");
    lib.RungeKutta(2, f, y, 0.01, page);
    assert.ok(Math.abs(y[0] - 2) < 0.01 && y[1] < 0, `it moves on from the drag: ${y}`);
});

// Off the drawing's frame times, an interval is taken in pieces of at most 1/60 s and of at most
// 1/64 of the stiffest period; a stiff oscillator stepped in long frames keeps its amplitude.
test("a stiff oscillator stepped in long frames keeps its amplitude", () => {
    const lib = loadBoth();
    const w = 1000;
    vm.runInContext(`var MechanicsStiffestRate = ${w};`, lib);
    const f = (t, s, ds) => { ds[0] = s[1]; ds[1] = -w * w * s[0]; };
    const y = [0.001, 0];
    const info = new lib.RungeKuttaStepInfo(0, 1, 64);
    for (let k = 0; k < 60; k++) lib.RungeKutta(2, f, y, 1 / 60, info);
    const energy = y[0] * y[0] + (y[1] / w) * (y[1] / w);
    assert.ok(Math.abs(Math.sqrt(energy) - 0.001) <= 1e-8, `amplitude ${Math.sqrt(energy)}`);
    assert.ok(Math.abs(y[0] - 0.001 * Math.cos(w * info.t)) <= 1e-7, `x ${y[0]} at ${info.t}`);
});
