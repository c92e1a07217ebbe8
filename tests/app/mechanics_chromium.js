// Runs the pendulum example through `lumbra app seed=1`, has node parse the page's script and
// drives the page in headless chromium: no console errors, Go starts the simulation and tau
// grows, the rod keeps its length while the bob swings, the swing's period agrees with the
// pendulum's, Stop resets the time, and a restart after a pause begins with a step of 0.
// The page's integration is also stepped by hand and compared with a fine reference solution
// of the same equation, and a freely falling point's two coordinates against the closed form;
// the mechanics example's motor turns its crank, and a freed spring length moves as a mass on a
// spring does. A mass hanging on a freed spring starts where the run solved it whatever another
// part's sketch says, and a large swing stays in view.
// Arguments: the lumbra program and the example file.
// Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFileSync, spawnSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, openPage} = require("./chromium_page.js");

const [lumbra, example] = process.argv.slice(2);
const G = 9.80665;  // the environment's gravity
const L = 1;        // the rod
const START = 0.1;  // the release angle from the vertical

function scriptOf(html) {
    const start = html.indexOf("<script type=\"text/javascript\">");
    const end = html.lastIndexOf("</script>");
    assert.ok(start >= 0 && end > start, "the page carries its script");
    return html.slice(start + "<script type=\"text/javascript\">".length, end);
}

// The period of a pendulum released at rest from the angle: 4 sqrt(L/g) K(sin(angle/2)),
// K by the arithmetic-geometric mean.
function exactPeriod(angle) {
    let a = 1, b = Math.sqrt(1 - Math.sin(angle / 2) ** 2);
    for (let i = 0; i < 30; i++) [a, b] = [(a + b) / 2, Math.sqrt(a * b)];
    return 4 * Math.sqrt(L / G) * Math.PI / (2 * a);
}

// e'' = -(g/L) sin e from (START, 0) by classical RK4 with a fine fixed step.
function reference(t) {
    const f = (y) => [y[1], -(G / L) * Math.sin(y[0])];
    const n = Math.ceil(t / 1e-4), h = t / n;
    let y = [START, 0];
    for (let i = 0; i < n; i++) {
        const k1 = f(y), k2 = f([y[0] + h / 2 * k1[0], y[1] + h / 2 * k1[1]]);
        const k3 = f([y[0] + h / 2 * k2[0], y[1] + h / 2 * k2[1]]), k4 = f([y[0] + h * k3[0], y[1] + h * k3[1]]);
        y = [y[0] + h / 6 * (k1[0] + 2 * k2[0] + 2 * k3[0] + k4[0]), y[1] + h / 6 * (k1[1] + 2 * k2[1] + 2 * k3[1] + k4[1])];
    }
    return y[0];
}

// Times at which the samples' angle from the vertical changes sign, interpolated.
function crossings(samples) {
    const out = [];
    for (let i = 1; i < samples.length; i++) {
        const [t0, e0] = samples[i - 1], [t1, e1] = samples[i];
        if (e0 > 0 && e1 <= 0 || e0 < 0 && e1 >= 0) out.push(t0 + (t1 - t0) * e0 / (e0 - e1));
    }
    return out;
}

async function check(CDP, port) {
    const app = JSON.parse(execFileSync(lumbra, ["app", "seed=1"], {input: fs.readFileSync(example, "utf8"),
                                                                      encoding: "utf8"}));
    assert.deepStrictEqual(app.errors, [], "no errors");
    const html = app.app;
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-mechanics-"));
    try {
        const scriptFile = path.join(dir, "pendulum.js");
        fs.writeFileSync(scriptFile, scriptOf(html));
        const parsed = spawnSync(process.execPath, ["--check", scriptFile], {encoding: "utf8"});
        assert.strictEqual(parsed.status, 0, `node parses the script: ${parsed.stderr}`);
        assert.ok(html.includes("Mechanics Section"), "the page carries the mechanics library");
        assert.ok(html.includes("RungeKutta(2,InternalMechanicsF"), "one free coordinate: two state entries");

        const file = path.join(dir, "pendulum.html");
        fs.writeFileSync(file, html);
        const {client, errors} = await openPage(CDP, port, file);
        const js = (expression) => evaluate(client.Runtime, expression);
        assert.deepStrictEqual(errors, [], "the page loads without console errors");
        assert.strictEqual(await js("document.querySelectorAll('#UIMechanicsDeltaGo').length"), 1, "Go/Stop");
        assert.strictEqual(await js("simulationOn"), false, "the simulation stands until Go");
        assert.strictEqual(await js("MechanicsDelta"), 1, "the speed field's 1.0 is read at start");
        const start = await js("[JGOB0X, JGOB0Y]");
        assert.ok(Math.abs(start[0] - Math.sin(START)) < 1e-9 && Math.abs(start[1] + Math.cos(START)) < 1e-9,
                  `the bob starts at its solved place: ${start}`);

        // Every frame records the integrator's time, the swing angle and the rod's length.
        await js(`window.qzTestSamples = [];
            (function record() {
                qzTestSamples.push([RKStepInfo.t, Math.atan2(JGOB0X - JGOB1X, JGOB1Y - JGOB0Y),
                                    Math.hypot(JGOB0X - JGOB1X, JGOB0Y - JGOB1Y), tau]);
                requestAnimationFrame(record);
            })(); 0`);
        await js("document.getElementById('UIMechanicsDeltaGo').click(); 0");
        assert.strictEqual(await js("simulationOn"), true, "Go sets simulationOn");
        await js("new Promise((r) => setTimeout(() => r(0), 3000))");
        const samples = await js("qzTestSamples.filter((s) => s[0] > 0)");
        assert.ok(samples.length > 30, `frames were drawn: ${samples.length}`);
        const taus = samples.map((s) => s[3]);
        assert.ok(taus[taus.length - 1] > 2.5, `tau grows with the simulated time: ${taus[taus.length - 1]}`);
        for (const [t, , length] of samples) assert.ok(Math.abs(length - L) <= 1e-9, `rod ${length} at ${t}`);
        const moved = Math.max(...samples.map((s) => Math.abs(s[1] - START)));
        assert.ok(moved > 0.1, `the bob swings: ${moved}`);
        const zeros = crossings(samples.map((s) => [s[0], s[1]]));
        assert.ok(zeros.length >= 2, `the swing crosses the vertical: ${zeros}`);
        const period = 2 * (zeros[zeros.length - 1] - zeros[0]) / (zeros.length - 1);
        const small = 2 * Math.PI * Math.sqrt(L / G);
        assert.ok(Math.abs(period - small) <= 0.01 * small, `period ${period} within 1 % of ${small}`);

        // The swing angle was recorded while running: its graph and its table can be shown.
        const recorded = /(dataUIOUT\w+)= CreateDataSet\(2,/.exec(html);
        assert.ok(recorded, "the angle's value display records a data set");
        const rows = await js(`${recorded[1]}.next_data_point`);
        assert.ok(rows > 10, `the angle is recorded: ${rows} rows`);
        await js("document.querySelector(\"button[id$='Expand']\").click(); 0");
        await js("new Promise((r) => requestAnimationFrame(() => r(0)))");
        assert.strictEqual(await js("document.querySelector(\"canvas[id$='Graph']\").style.display"), "inline");
        await js("document.querySelector(\"button[id$='Expand']\").click(); 0");
        const table = await js("document.querySelector(\"textarea[id$='Table']\").value");
        assert.ok(table.split("\n").length > 10, "the table lists the recorded rows");

        // Stop resets the time and the state.
        await js("document.getElementById('UIMechanicsDeltaGo').click(); 0");
        assert.strictEqual(await js("simulationOn"), false, "Stop clears simulationOn");
        assert.strictEqual(await js("tau"), 0, "Stop resets tau");
        assert.strictEqual(await js("RKStepInfo.t"), 0, "Stop resets the integrator's time");

        // A restart after a pause begins with a step of 0, not with the pause.
        await js("new Promise((r) => setTimeout(() => r(0), 2000))");
        await js(`window.qzTestSteps = [];
            const qzTestAdvance = advanceSimulation;
            advanceSimulation = function(dt) { qzTestSteps.push(dt); qzTestAdvance(dt); }; 0`);
        await js("document.getElementById('UIMechanicsDeltaGo').click(); 0");
        await js("new Promise((r) => setTimeout(() => r(0), 300))");
        const steps = await js("qzTestSteps");
        assert.ok(steps.length >= 2, `the restarted simulation runs: ${steps}`);
        assert.strictEqual(steps[0], 0, "the first step after the pause is 0");
        assert.ok(steps.every((dt) => dt < 0.5), `no step spans the pause: ${steps}`);
        await js("document.getElementById('UIMechanicsDeltaGo').click(); 0");

        // The page's integration stepped by hand in frames of 1/200 s (no frame timing involved):
        // against a fine reference solution, and its period against the elliptic integral's.
        const stepped = await js(`(() => {
            const out = [];
            for (let k = 1; k <= 600; k++) {
                advanceSimulation(1 / 200);
                computeGeometry();
                out.push([RKStepInfo.t, Math.atan2(JGOB0X - JGOB1X, JGOB1Y - JGOB0Y)]);
            }
            return out;
        })()`);
        for (let k = 99; k < stepped.length; k += 100) {
            const [t, angle] = stepped[k];
            const want = reference(t);
            assert.ok(Math.abs(angle - want) <= 1e-6, `angle ${angle} at ${t}, reference ${want}`);
        }
        const fine = crossings(stepped);
        const fineperiod = 2 * (fine[fine.length - 1] - fine[0]) / (fine.length - 1);
        assert.ok(Math.abs(fineperiod - exactPeriod(START)) <= 2e-4,
                  `period ${fineperiod} against the elliptic-integral period ${exactPeriod(START)}`);
        assert.deepStrictEqual(errors, [], "no console errors while running");
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// A point with two free coordinates falls freely: two free accelerations, four state entries.
async function checkFreeFall(CDP, port) {
    const program = "point B\nvalue bx 1\nvalue by 2\ncoordinates B bx by name=pos\nmass B 1\n" +
                    "simulate pos duration=1 vertical=true\n";
    const app = JSON.parse(execFileSync(lumbra, ["app", "seed=1"], {input: program, encoding: "utf8"}));
    assert.deepStrictEqual(app.errors, [], "no errors");
    assert.ok(app.app.includes("RungeKutta(4,InternalMechanicsF"), "two free coordinates: four state entries");
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-mechanics-"));
    try {
        const file = path.join(dir, "fall.html");
        fs.writeFileSync(file, app.app);
        const {client, errors} = await openPage(CDP, port, file);
        const js = (expression) => evaluate(client.Runtime, expression);
        const fallen = await js(`(() => {
            for (let k = 0; k < 60; k++) advanceSimulation(1 / 60);
            computeGeometry();
            return [RKStepInfo.t, bx, by];
        })()`);
        const [t, x, y] = fallen;
        assert.ok(Math.abs(t - 1) < 1e-12, `time ${t}`);
        assert.ok(Math.abs(x - 1) <= 1e-9, `x ${x} stays`);
        assert.ok(Math.abs(y - (2 - G * t * t / 2)) <= 1e-9, `y ${y} falls as 2 - g t^2 / 2`);
        assert.deepStrictEqual(errors, [], "no console errors");
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// The page's variable of the point labelled name: the one its label is drawn at.
function pointOf(html, name) {
    const found = new RegExp(`drawString\\(wrld, TranMat, ctx, (\\w+)X , \\1Y , "${name}"`).exec(html);
    assert.ok(found, `the page labels ${name}`);
    return found[1];
}

// Relative luminance of an sRGB colour (0..255 each), and the contrast ratio of two.
function luminance(rgb) {
    const c = rgb.map((v) => v / 255).map((v) => v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}
function contrast(a, b) {
    const [la, lb] = [luminance(a), luminance(b)];
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

// A mass m on a spring k damped by c, released at rest y0 from its rest length: y(t) - rest.
function springStretch(m, k, c, y0, t) {
    const w = Math.sqrt(k / m), zeta = c / (2 * Math.sqrt(k * m)), wd = w * Math.sqrt(1 - zeta * zeta);
    return y0 * Math.exp(-zeta * w * t) * (Math.cos(wd * t) + zeta * w / wd * Math.sin(wd * t));
}

// The page of a program run without a diagnostic, opened in the browser: its text, its console
// errors and an evaluator of expressions in it.
async function openProgram(CDP, port, dir, name, program) {
    const app = JSON.parse(execFileSync(lumbra, ["app", "seed=1"], {input: program, encoding: "utf8"}));
    assert.deepStrictEqual(app.errors, [], `${name}: no errors`);
    const file = path.join(dir, `${name}.html`);
    fs.writeFileSync(file, app.app);
    const {client, errors} = await openPage(CDP, port, file);
    return {html: app.app, errors, js: (expression) => evaluate(client.Runtime, expression)};
}

// The mechanics example's page: its motor turns the crank at 2 rad/s with the arm held, the panel
// names the motor and says why the pendulum and the spring (given by numbers) stand, and each
// mass's label is legible on its disc. A spring length given by a variable and freed by
// "freeconstraint" oscillates as a mass on a spring does, damped or not.
async function checkMotorAndSpring(CDP, port, mechanics) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-mechanics-"));
    const open = (name, program) => openProgram(CDP, port, dir, name, program);
    try {
        const page = await open("mechanics", fs.readFileSync(mechanics, "utf8"));
        const panel = await page.js("document.getElementById('qzInputOutput').innerText");
        assert.match(panel, /Turned by a motor: crank\./, "the panel names the motor");
        assert.match(panel, /Not integrated: stretch, theta are given by a number/, panel);
        assert.strictEqual(await page.js("document.querySelectorAll('#UIMechanicsDeltaGo').length"), 1, "Go/Stop");
        const [O, Q] = [pointOf(page.html, "O"), pointOf(page.html, "Q")];
        const turned = await page.js(`(() => {
            const out = [];
            for (let k = 1; k <= 400; k++) {
                advanceSimulation(1 / 200);
                computeGeometry();
                if (k % 40 === 0) out.push([tau, Math.atan2(${Q}Y - ${O}Y, ${Q}X - ${O}X),
                                            Math.hypot(${Q}X - ${O}X, ${Q}Y - ${O}Y)]);
            }
            return out;
        })()`);
        let previous = 0;
        for (const [t, raw, arm] of turned) {
            const angle = raw + 2 * Math.PI * Math.round((previous - raw) / (2 * Math.PI));
            previous = angle;
            assert.ok(Math.abs(angle - 2 * t) <= 1e-6, `crank ${angle} at ${t}, the motor's ${2 * t}`);
            assert.ok(Math.abs(arm - 0.5) <= 1e-9, `arm ${arm} at ${t}`);
        }
        assert.ok(turned[turned.length - 1][0] > 1.99, "two seconds were stepped");
        // Each mass's point is labelled black on its disc: the disc's fill must contrast with it.
        const discs = [...page.html.matchAll(/drawMass\(TranMat, ctx, \w+, \w+, \d+, 'rgba\([^)]*\)', 'rgba\((\d+), (\d+), (\d+)/g)];
        assert.strictEqual(discs.length, 2, "two mass discs");
        for (const d of discs) {
            const fill = d.slice(1, 4).map(Number);
            assert.ok(contrast(fill, [0, 0, 0]) >= 4.5, `a black label on the disc filled ${fill}`);
        }
        assert.deepStrictEqual(page.errors, [], "no console errors");

        // A crank whose angle is freed and given by a variable: its motor launches it at 2 rad/s,
        // and with no force across the turn (the plane is horizontal) it keeps that velocity.
        const launched = await open("launched", "point O sketch=(0,0)\npoint Q sketch=(0.5,0)\ncoordinates O 0 0\n" +
            "distance O Q 0.5 name=arm\nvalue c 0\ndirection OQ c name=crank\nsegment OQ\nmass Q 1\n" +
            "motor crank 2\nsimulate crank duration=2\n");
        const spun = await launched.js(`(() => {
            for (let k = 1; k <= 200; k++) advanceSimulation(1 / 200);
            return [RKStepInfo.t, c];
        })()`);
        assert.ok(Math.abs(spun[1] - 2 * spun[0]) <= 1e-6, `launched crank ${spun[1]} at ${spun[0]}`);
        assert.deepStrictEqual(launched.errors, [], "no console errors");

        const g = 9.80665, m = 0.5, k = 20, rest = 1 + m * g / k;
        for (const damping of [0, 0.5]) {
            const spring = "point A sketch=(0,0)\npoint M sketch=(0,-1.2)\ncoordinates A 0 0\nvalue s 1.2\n" +
                           "distance A M s name=stretch\ndirection AM -1.5707963267949 name=plumb\n" +
                           `spring A M springconstant=${k} naturallength=1` +
                           (damping ? ` dampingcoefficient=${damping}` : "") + `\nmass M ${m}\nfreeconstraint stretch\n`;
            const p = await open(`spring${damping}`, spring);
            assert.ok(p.html.includes("RungeKutta(2,InternalMechanicsF"), "the freed length is integrated");
            const stepped = await p.js(`(() => {
                const out = [];
                for (let k = 1; k <= 400; k++) {
                    advanceSimulation(1 / 200);
                    if (k % 20 === 0) out.push([RKStepInfo.t, s]);
                }
                return out;
            })()`);
            for (const [t, length] of stepped) {
                const want = rest + springStretch(m, k, damping, 1.2 - rest, t);
                assert.ok(Math.abs(length - want) <= 1e-6, `damping ${damping}: length ${length} at ${t}, ${want}`);
            }
            assert.deepStrictEqual(p.errors, [], "no console errors");
        }
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// A mass hanging on a freed spring beside a part of its own, whose sketch disagrees with its
// direction, starts where the run solved it and hangs: its spring length moves as a hanging mass
// on a spring does. A swing too large for the opening figure stays in view while Go runs it.
async function checkStartAndView(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-mechanics-"));
    const open = (name, program) => openProgram(CDP, port, dir, name, program);
    try {
        const hanging = await open("hanging", "value s 1.3\npoint A sketch=(0,2)\ncoordinates A 0 2\n" +
            "point M sketch=(0,0.7)\ndistance A M s name=stretch\ndirection AM -1.5707963267949 name=plumb\n" +
            "spring A M springconstant=8 naturallength=1\nmass M 0.5\nfreeconstraint stretch\n" +
            "point Z sketch=(-3,0)\ncoordinates Z -3 0\npoint W sketch=(-2,0)\ndistance Z W 1 name=idle\n" +
            "direction ZW 0 name=idledir\nmass W 1\nsimulate idle duration=4 vertical=true\n");
        const M = pointOf(hanging.html, "M");
        const m = 0.5, k = 8, rest = 1 + m * G / k;
        const stepped = await hanging.js(`(() => {
            const out = [[0, s, ${M}Y]];
            for (let k = 1; k <= 400; k++) {
                advanceSimulation(1 / 200);
                computeGeometry();
                if (k % 20 === 0) out.push([RKStepInfo.t, s, ${M}Y]);
            }
            return out;
        })()`);
        for (const [t, length, y] of stepped) {
            const want = rest + springStretch(m, k, 0, 1.3 - rest, t);
            assert.ok(Math.abs(length - want) <= 1e-6, `hanging length ${length} at ${t}, ${want}`);
            assert.ok(Math.abs(y - (2 - want)) <= 1e-6, `M at height ${y} at ${t}, ${2 - want}`);
        }
        assert.deepStrictEqual(hanging.errors, [], "no console errors");

        const swing = await open("swing", "point O sketch=(0,0)\npoint B sketch=(0.6,-0.8)\ncoordinates O 0 0\n" +
            "distance O B 1 name=rod\nsegment OB\nvalue th 0.3\ndirection OB th name=swing\nmass B 1\n" +
            "simulate swing duration=3 vertical=true\n");
        const [O, B] = [pointOf(swing.html, "O"), pointOf(swing.html, "B")];
        await swing.js(`window.qzTestViews = [];
            (function record() {
                const w = commonGlobal.world;
                qzTestViews.push([RKStepInfo.t, [[${O}X, ${O}Y], [${B}X, ${B}Y]].every(([x, y]) =>
                    x >= w.xmin && x <= w.xmax && y >= w.ymin && y <= w.ymax)]);
                requestAnimationFrame(record);
            })(); 0`);
        await swing.js("document.getElementById('UIMechanicsDeltaGo').click(); 0");
        await swing.js("new Promise((r) => setTimeout(() => r(0), 2500))");
        const views = await swing.js("qzTestViews");
        assert.ok(views[views.length - 1][0] > 2, `the swing ran: ${views[views.length - 1][0]} s`);
        const out = views.filter((v) => !v[1]).map((v) => v[0]);
        assert.deepStrictEqual(out, [], "the swing stays in view");
        assert.deepStrictEqual(swing.errors, [], "no console errors");
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

exitWith(withChromium(async (CDP, port) => {
    await check(CDP, port);
    await checkFreeFall(CDP, port);
    await checkMotorAndSpring(CDP, port, path.join(path.dirname(example), "mechanics.lmb"));
    await checkStartAndView(CDP, port);
}, 150000));
