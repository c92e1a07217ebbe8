// Runs generated page scripts of every control with the real script library and a
// stand-in document, and checks what the page does when the reader uses the controls.
// Arguments: the script of the page without a simulation, the one with it, and one of
// media controls over a range without a whole number.
"use strict";

const assert = require("node:assert");
const fs = require("node:fs");
const vm = require("node:vm");
const {LIBRARY} = require("./commonjs_harness.js");

// The update sequence without the canvas, and a data set that records what it is given.
const STAND_INS = `
var updates = [];
function doFullUpdate() { updates.push("full"); updateInputs(); updateInputsOnMouseMove(true); computeGeometry(); updateOutputs(); }
function doMoveUpdate() { updates.push("move"); updateInputs(); updateInputsOnMouseMove(true); computeGeometry(); updateOutputs(); }
function onAnimate() { computeGeometry(); updateOutputs(); }
var dataSets = [];
function CreateDataSet(columns, rows, reduction, fixed, decimals, names) {
    const set = {columns: columns, names: names, rows: [], AddData(...v) { this.rows.push(v); },
                 UpdateTable() {}, ClearDataSet() { this.rows = []; }, DrawGraph() {}};
    dataSets.push(set);
    return set;
}
`;

function page(scriptFile) {
    const elements = {};
    const frames = [];
    const sandbox = {
        console: console,
        document: {
            getElementById(id) {
                if (!elements[id]) elements[id] = {id: id, value: "", innerHTML: "", style: {}, disabled: false};
                return elements[id];
            },
        },
        requestAnimationFrame(callback) {
            frames.push(callback);
            return frames.length;
        },
        cancelAnimationFrame() {
            frames.length = 0;
        },
    };
    vm.createContext(sandbox);
    const text = fs.readFileSync(scriptFile, "utf8") + "\n" + fs.readFileSync(LIBRARY, "utf8") + STAND_INS;
    vm.runInContext(text, sandbox, {filename: scriptFile});
    const run = (code) => vm.runInContext(code, sandbox);
    // The values the page's HTML would give the controls.
    sandbox.document.getElementById("UIt").value = "2";
    sandbox.document.getElementById("UIa").value = "2.5";
    sandbox.document.getElementById("UIFf").value = "x^2 + 3";
    run("init()");
    // Runs the frames requested so far at the time stamp.
    const frame = (timestamp) => {
        const pending = frames.splice(0, frames.length);
        for (const f of pending) f(timestamp);
    };
    return {run, elements, frame, frames};
}

function checkPlain(file) {
    const p = page(file);
    const {run, elements} = p;

    // The slider drives t and its value span.
    elements.UIt.value = "7";
    elements.UIt.oninput();
    assert.strictEqual(run("t"), 7);
    assert.strictEqual(elements.UIINUIt.innerHTML, "7.0000");

    // Play animates t through its range in one second; a second click stops it.
    run("buttonUIt").onclick();
    assert.strictEqual(run("buttonUIt").data_running, true);
    const seen = [];
    for (const ts of [1000, 1250, 1500, 1999, 2100, 2300]) {
        p.frame(ts);
        seen.push(run("t"));
    }
    assert.ok(seen.every((v) => v >= 0 && v <= 10), `t stays in range: ${seen}`);
    assert.ok(new Set(seen).size > 3, `t changes: ${seen}`);
    assert.ok(Math.abs(seen[2] - 5) < 1e-9, `half way at 0.5 s: ${seen}`);
    run("buttonUIt").onclick();
    assert.strictEqual(run("buttonUIt").data_running, false);
    assert.strictEqual(p.frames.length, 0, "the pending frame is cancelled");

    // Media controls: whole numbers 3 ... 7 with the buttons' states.
    const box = elements.UInText;
    assert.strictEqual(run("n"), 3);
    assert.deepStrictEqual([elements.UInHome.disabled, elements.UInPrev.disabled, elements.UInNext.disabled,
                            elements.UInEnd.disabled], [true, true, false, false]);
    box.value = 12;
    box.onchange();
    assert.strictEqual(run("n"), 7);
    assert.deepStrictEqual([elements.UInNext.disabled, elements.UInEnd.disabled], [true, true]);
    box.value = 4.4;
    box.onchange();
    assert.strictEqual(run("n"), 4);
    assert.ok(![elements.UInHome, elements.UInPrev, elements.UInNext, elements.UInEnd].some((b) => b.disabled));
    elements.UInPrev.onclick();
    assert.strictEqual(run("n"), 3);
    elements.UInEnd.onclick();
    assert.strictEqual(run("n"), 7);

    // The advance button bounces over 0 ... 2.5.
    const clicks = [];
    for (let i = 0; i < 7; i++) {
        elements.UIkButton.onclick();
        clicks.push(run("k"));
    }
    assert.deepStrictEqual(clicks, [1, 2, 2.5, 1.5, 0.5, 0, 1]);

    // Enter in the number box runs the box's own handler.
    elements.UIa.value = "3*2";
    elements.UIa.onkeypress({keyCode: 13});
    assert.strictEqual(run("a"), 6);

    // The function box compiles the typed text, with ^ as a power.
    run("updateInputs()");
    assert.strictEqual(run("f(2)"), 7);
    elements.UIFf.value = "sqrt(x)";
    run("updateInputs()");
    assert.strictEqual(run("f(16)"), 4);

    // Random draws lie on the grid 0, 0.5, ..., 9.5.
    for (let i = 0; i < 40; i++) {
        run("init()");
        const r = run("r");
        assert.ok(r >= 0 && r <= 9.5 && Number.isInteger(r * 2), `draw ${r}`);
    }

    // The timer puts h into 0 ... 360.
    run("updateTimers()");
    const h = run("h");
    assert.ok(h >= 0 && h <= 360, `timer value ${h}`);

    // The vector output reads (t - 1, -2 a) with four decimals.
    elements.UIt.value = "2";
    elements.UIa.value = "1";
    run("doFullUpdate()");
    assert.strictEqual(elements.UIvecvx_OUT2_vy_OUT2.innerHTML, "(1.0000, -2.0000)");
    assert.strictEqual(elements.UIOUTlenOUT0.innerHTML, "4.0000");

    // The button-controlled value starts hidden and each press flips it.
    const shown = elements.UIOUTareaOUT1.style;
    assert.strictEqual(shown.visibility, "hidden");
    elements.UIOUTareaOUT1Button.onclick();
    assert.strictEqual(shown.visibility, "visible");
    elements.UIOUTareaOUT1Button.onclick();
    assert.strictEqual(shown.visibility, "hidden");
}

function checkSimulated(file) {
    const {run, elements} = page(file);
    const sets = run("dataSets");
    assert.strictEqual(sets.length, 2, "the plain scalar and vector outputs keep data sets, the button output none");
    assert.deepStrictEqual(Array.from(sets[0].names), ["time", "d'<b>\""]);
    assert.deepStrictEqual(Array.from(sets[1].names), ["time", "d'<b>\"", ""]);
    assert.strictEqual(elements.UIOUTlenOUT0Table.style.display, "none");
    run("simulationOn = true; simtime = 1.5; updateOutputs();");
    assert.deepStrictEqual(Array.from(sets[0].rows[0]), [1.5, 4]);
}

// The range 1.2 ... 1.8 holds no whole number: every value clamps to 2.
function checkNarrowMedia(file) {
    const {run, elements} = page(file);
    assert.strictEqual(run("m"), 2);
    assert.deepStrictEqual([elements.UImHome.disabled, elements.UImPrev.disabled, elements.UImNext.disabled,
                            elements.UImEnd.disabled], [true, true, false, false]);
    for (const typed of [0, 5, -3.7, 1.5]) {
        elements.UImText.value = typed;
        elements.UImText.onchange();
        assert.strictEqual(run("m"), 2, `typed ${typed}`);
    }
    elements.UImNext.onclick();
    assert.strictEqual(run("m"), 2);
}

try {
    checkPlain(process.argv[2]);
    checkSimulated(process.argv[3]);
    checkNarrowMedia(process.argv[4]);
    console.log("3 passed");
} catch (e) {
    console.error(e && e.stack ? e.stack : e);
    process.exit(1);
}
