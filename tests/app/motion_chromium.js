// Every simulation's page motion against its "svg" frames: the page of each program below, at a
// sample of seeds 1 to 10 (every seed with LUMBRA_TEST_SEEDS=all), is started with a real click
// on Go and run by its own frame loop on a clock the test turns, at the program's speed=; after
// the frame that reaches each "svg" frame's time every point the page labels is that frame's
// point to 1e-6 of the figure's size, every circle it draws is one of that frame's circles (centre
// and radius) and every segment and line one of its lines, and the other way round, and both start
// on the "xml" figure. Motor-driven supports
// (a spring and a pendulum hung from a turning crank) and stiff springs are among them; a stiff
// spring's length is also held to the undamped oscillator's; a coordinate given by a number
// stands still on the page, on the figure it opened on, plain and nooptimize; the examples that
// simulate are among them. The page loads and runs without console errors.
// Arguments: lumbra, the examples' folder. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFile} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, watchedClient, loadPage, sampledSeeds} = require("./chromium_page.js");
const {readXml} = require("./interaction_chromium.js");

const [lumbra, exampleDir] = process.argv.slice(2);
const examples = exampleDir ? fs.readdirSync(exampleDir).filter((f) => f.endsWith(".lmb")).sort()
    .map((f) => path.join(exampleDir, f)).filter((f) => /^simulate /m.test(fs.readFileSync(f, "utf8"))) : [];
// One seed a program in the sampled run (the programs between them take different seeds): the
// drawing of a stiff spring costs its many pieces.
const seedsOf = (index) => sampledSeeds(index, 1);
const JOBS = 3;
const FRAMES_PER_SECOND = 60;
const G = 9.80665;  // the environment's gravity

const crank = (start) => `coordinates O 0 0\npoint H\ndistance O H 0.5\ndirection OH ${start} name=crank\n` +
                         "segment OH\nmotor crank 3\n";
const SPRING_BELOW = "point M\nspring H M springconstant=20 naturallength=1\ndirection HM -1.5707963267949\n" +
                     "value s 1.2\ndistance H M s name=stretch\nmass M 1\nsimulate stretch duration=3 vertical=true\n";
const stiff = (k, extra) => `coordinates A 0 0\npoint M\nspring A M springconstant=${k} naturallength=1\n` +
                            "direction AM -1.5707963267949\nvalue s 1.001\ndistance A M s name=stretch\nmass M 1\n" +
                            `simulate stretch ${extra} vertical=true\n`;

const PROGRAMS = [
    // Its length starts where the run drew it: at some seeds (1 among the sampled) the crank
    // drives it through 0, where the drawing loses the mass and the page keeps its last sound figure.
    {name: "a spring hung from a crank and driven through its length", program: crank("0") +
     SPRING_BELOW.replace("value s 1.2\n", ""), breaks: true},
    {name: "a spring hung from a crank turned from pi/2", program: crank("1.5707963267949") + SPRING_BELOW},
    {name: "a spring hung from a crank turned from 0", program: crank("0") + SPRING_BELOW},
    {name: "a pendulum hung from a turning crank",
     program: crank("1.5707963267949") + "point B\ndistance H B 1\nsegment HB\n" +
              "value a -1.2\ndirection HB a name=swing\nmass B 1\nsimulate swing duration=3 vertical=true\n"},
    ...["", "nooptimize"].map((option) => ({
        name: `a swing whose length no line fixes${option ? ", " + option : ""}`, option, still: true,
        program: "coordinates O 0 0\npoint B\nsegment OB\ndirection OB 1.0707963267949 name=swing\nmass B 2\n" +
                 "simulate swing duration=3 vertical=true\n"})),
    // A circle about a swinging mass that touches a circle on its path: the outer contact it opens
    // on at some seeds (2, which always runs) ends as the mass swings through the other circle.
    // The drawing walks each frame's figure from the frame before through the page's frames
    // between them, so it keeps the outer contact while it holds, as the page does, and both
    // follow the circle as it shrinks to its centre and grows inside the other.
    {name: "a circle about a swinging mass touching a circle on its path", seeds: [2],
     program: "coordinates O 0 0\npoint B\ndistance O B 1\nsegment OB\nvalue a -0.6\ndirection OB a name=swing\n" +
              "mass B 1\ncoordinates Q 0 -1\ncircle c Q\nradius c 0.3\ncircle e B\ntangent c e\n" +
              "simulate swing duration=2 vertical=true\n"},
    // A line through a swinging mass and its pivot turns with it.
    {name: "a line through a swinging mass",
     program: "coordinates O 0 0\npoint B\ndistance O B 1\nvalue a -0.6\ndirection OB a name=swing\nmass B 1\n" +
              "line l\nincident O l\nincident B l\nsimulate swing duration=2 vertical=true\n"},
    {name: "a stiff spring played at half speed", program: stiff(1000000, "duration=0.4 speed=0.5"),
     hanging: {k: 1000000, m: 1, s0: 1.001}},
    {name: "a stiff spring played at twice the speed", program: stiff(10000, "duration=1 speed=2"),
     hanging: {k: 10000, m: 1, s0: 1.001}},
    // The examples that simulate, plain and nooptimize; the sampled run takes one of the two
    // for each, in turn.
    ...examples.flatMap((file, k) => ["", "nooptimize"]
        .filter((option, o) => process.env.LUMBRA_TEST_SEEDS === "all" || o === k % 2)
        .map((option) => ({name: `${path.basename(file)}${option ? ", " + option : ""}`, option, example: true,
                           program: fs.readFileSync(file, "utf8")}))),
];

function solve(program, seed, option) {
    return new Promise((resolve, reject) => {
        const child = execFile(lumbra, ["app", "svg", "xml", `seed=${seed}`, ...(option ? [option] : [])], {encoding: "utf8", maxBuffer: 1 << 28},
                               (error, stdout) => (error ? reject(error) : resolve(JSON.parse(stdout))));
        child.stdin.end(program);
    });
}

// The frames of an animated drawing: each frame's named points, its circles' centres and radii
// (the unfilled circles) and its lines' ends (segments, and lines as the view clips them; the
// gray marks of a measured distance are not the figure's), in world coordinates.
function svgFrames(svg) {
    const starts = [...svg.matchAll(/<g id="frame(\d+)">/g)];
    return starts.map((m, k) => {
        const body = svg.slice(m.index, k + 1 < starts.length ? starts[k + 1].index : svg.length);
        const points = {};
        for (const c of body.matchAll(/<circle id='([^']+)' cx='([^']*)' cy='([^']*)'/g))
            if (!(c[1] in points)) points[c[1]] = [Number(c[2]), Number(c[3])];
        const circles = [...body.matchAll(/<circle id='[^']+' cx='([^']*)' cy='([^']*)' r='([^']*)'[^>]* fill='none'/g)]
            .map((c) => c.slice(1, 4).map(Number));
        const lines = [...body.matchAll(/<line id='([^']+)' x1='([^']*)' y1='([^']*)' x2='([^']*)' y2='([^']*)'/g)]
            .filter((l) => !["DistanceSymbol", "MeasurementLine"].includes(l[1])).map((l) => l.slice(2, 6).map(Number));
        Object.defineProperty(points, "qzShapes", {value: {circles, lines}, enumerable: false});
        return points;
    });
}

// The page's circles ([x, y, r]), segments ([x0, y0, x1, y1]) and lines ([a, b, c] of
// a x + b y + c = 0) as its figure draws them, each an expression of its script's variables.
function pageShapes(html) {
    const shapes = html.slice(html.indexOf("function drawShapes("));
    const body = shapes.slice(0, shapes.indexOf("\n}"));
    return {
        circles: [...body.matchAll(/drawCircle\(TranMat, ctx, (\w+)X, \1Y, \1R,/g)].map((m) => `[${m[1]}X, ${m[1]}Y, ${m[1]}R]`),
        segments: [...body.matchAll(/drawLine\(TranMat, ctx, (\w+), (\w+), (\w+), (\w+),/g)].map((m) => `[${m.slice(1, 5)}]`),
        lines: [...body.matchAll(/drawInfiniteLine\(wrld, TranMat, ctx, (\w+)A, \1B, \1C,/g)].map((m) => `[${m[1]}A, ${m[1]}B, ${m[1]}C]`),
    };
}

// How far the page's shapes are from one frame's of the drawing, and the worst shape: each page
// circle from the nearest drawn circle (centre and radius), each segment from the nearest drawn
// line by its ends, each line from the nearest drawn line by how far that line's ends are off it,
// and each drawn circle and line from the nearest of the page's.
function shapesOff(page, drawn) {
    const ends = (s, l) => Math.min(Math.max(Math.hypot(s[0] - l[0], s[1] - l[1]), Math.hypot(s[2] - l[2], s[3] - l[3])),
                                    Math.max(Math.hypot(s[0] - l[2], s[1] - l[3]), Math.hypot(s[2] - l[0], s[3] - l[1])));
    const onLine = (a, l) => {
        const n = Math.hypot(a[0], a[1]);
        return Math.max(...[[l[0], l[1]], [l[2], l[3]]].map(([x, y]) => Math.abs(a[0] * x + a[1] * y + a[2]) / n));
    };
    const circle = (c, d) => Math.max(Math.hypot(c[0] - d[0], c[1] - d[1]), Math.abs(Math.abs(c[2]) - d[2]));
    const nearest = (list, off) => list.reduce((m, x) => Math.min(m, off(x)), Infinity);
    const offs = [
        ...page.circles.map((c) => [nearest(drawn.circles, (d) => circle(c, d)), `the page's circle (${c})`]),
        ...page.segments.map((s) => [nearest(drawn.lines, (l) => ends(s, l)), `the page's segment (${s})`]),
        ...page.lines.map((a) => [nearest(drawn.lines, (l) => onLine(a, l)), `the page's line (${a})`]),
        ...drawn.circles.map((d) => [nearest(page.circles, (c) => circle(c, d)), `the drawing's circle (${d})`]),
        ...drawn.lines.map((l) => [Math.min(nearest(page.segments, (s) => ends(s, l)), nearest(page.lines, (a) => onLine(a, l))),
                                   `the drawing's line (${l})`]),
    ];
    return offs.reduce((w, o) => (!(o[0] <= w[0]) ? o : w), [0, ""]);
}

// The simulate line's duration and speed, as the drawing reads them.
function timing(program) {
    const line = /^simulate .*$/m.exec(program)[0];
    const option = (name, fallback) => Number((new RegExp(`${name}=([^\\s]+)`).exec(line) || [0, fallback])[1]);
    const speed = option("speed", 1);
    return {duration: option("duration", 5), speed: speed > 1e-8 ? speed : 1};
}

// The page's variable of each labelled point.
function labelledPoints(html) {
    const out = {};
    for (const m of html.matchAll(/drawString\(wrld, TranMat, ctx, (\w+)X , \1Y , "([^"]+)"/g)) out[m[2]] = m[1];
    return out;
}

// The page's own frame loop on a clock the test turns: requestAnimationFrame queues, and
// qzTestFrame runs the queued frames at the next time stamp, recording every labelled point,
// every drawn circle's radius and every circle, segment and line the figure draws.
function clockScript(points, dtms, circles, shapes) {
    const read = Object.entries(points).map(([name, v]) => `${JSON.stringify(name)}: [${v}X, ${v}Y]`)
        .concat([`qzRadii: [${circles.map((c) => `${c}R`).join(", ")}]`,
                 `qzShapes: {${Object.entries(shapes).map(([kind, list]) => `${kind}: [${list.join(", ")}]`).join(", ")}}`])
        .join(", ");
    return `(() => {
        const queued = [];
        window.requestAnimationFrame = (cb) => { queued.push(cb); return queued.length; };
        window.cancelAnimationFrame = () => { queued.length = 0; };
        window.qzTestStamp = 0;
        window.qzTestFrame = (count) => {
            const out = [];
            for (let k = 0; k < count; k++) {
                const run = queued.splice(0, queued.length);
                qzTestStamp += ${dtms};
                for (const cb of run) cb(qzTestStamp);
                out.push({${read}});
            }
            return out;
        };
        return 0;
    })()`;
}

async function clickGo(client) {
    const box = await evaluate(client.Runtime, `(() => {
        const r = document.getElementById('UIMechanicsDeltaGo').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    })()`);
    for (const type of ["mousePressed", "mouseReleased"])
        await client.Input.dispatchMouseEvent({type, x: box[0], y: box[1], button: "left", clickCount: 1});
}

async function checkOne(client, dir, job, answer, failures, figures) {
    const what = `${job.name} at seed ${job.seed}`;
    const frames = svgFrames(answer.svg);
    const figure = readXml(answer.xml);
    if (frames.length < 2) return failures.push(`${what}: the drawing has ${frames.length} frames`);
    const {duration, speed} = timing(job.program);
    const points = labelledPoints(answer.app);
    const names = Object.keys(frames[0]).filter((n) => n in points && n in figure.points);
    if (names.length === 0) return failures.push(`${what}: no labelled point is drawn in the frames`);
    const lost = frames.findIndex((f) => names.some((n) => !(n in f)));
    if (lost >= 0 && !job.breaks) return failures.push(`${what}: the drawing loses a point at frame ${lost}`);
    const shown = lost >= 0 ? lost : frames.length;
    let size = 1;
    for (const axis of [0, 1]) {
        const values = frames.slice(0, shown).flatMap((f) => names.map((n) => f[n][axis]));
        size = Math.max(size, Math.max(...values) - Math.min(...values));
    }
    const tol = 1e-6 * size;
    // Both start on the solved figure.
    for (const n of names) {
        const [x, y] = figure.points[n], [fx, fy] = frames[0][n];
        if (!(Math.hypot(fx - x, fy - y) <= 1e-9 * size))
            failures.push(`${what}: the drawing starts ${n} at (${fx}, ${fy}), solved (${x}, ${y})`);
    }
    // Frames of the page about 1/60 s apart, a whole number of them between two frames of the drawing.
    const frameSeconds = duration / frames.length;
    const per = Math.max(1, Math.ceil(frameSeconds * FRAMES_PER_SECOND));
    const file = path.join(dir, "page.html");
    fs.writeFileSync(file, answer.app);
    const errors = [];
    const {Page, Runtime} = client;
    client.errors = errors;
    await loadPage(client, file);
    const opened = await evaluate(Runtime, `({${names.map((n) => `${JSON.stringify(n)}: [${points[n]}X, ${points[n]}Y]`).join(", ")}})`);
    for (const n of names) {
        const [x, y] = figure.points[n], [px, py] = opened[n];
        if (!(Math.hypot(px - x, py - y) <= 1e-9 * size))
            failures.push(`${what}: the page opens ${n} at (${px}, ${py}), solved (${x}, ${y})`);
    }
    // An example that also moves a coordinate given by a number (which stands still on the page
    // while the drawing moves it) is held to its openings alone.
    if (job.example && /given by a number/.test(await evaluate(Runtime, "document.body.innerText"))) {
        figures.push(`${what}: opens on the solved figure (a coordinate given by a number stands still)`);
        if (errors.length) failures.push(`${what}: console errors ${errors.join(" ")}`);
        return;
    }
    const circles = [...answer.app.matchAll(/drawCircle\(TranMat, ctx, (\w+)X, \1Y, \1R,/g)].map((m) => m[1]);
    await evaluate(Runtime, clockScript(points, (1000 * frameSeconds) / per, circles, pageShapes(answer.app)));
    await clickGo(client);
    if (!(await evaluate(Runtime, "simulationOn"))) return failures.push(`${what}: Go does not start the simulation`);
    // The first frame after Go steps by 0; each further one by its share of the frame's time.
    const recorded = await evaluate(Runtime, `qzTestFrame(${1 + per * (frames.length - 1)})`);
    let worst = 0, at = "";
    for (let i = 0; i < shown; i++) {
        const page = recorded[i * per];
        for (const n of names) {
            const d = Math.hypot(page[n][0] - frames[i][n][0], page[n][1] - frames[i][n][1]);
            if (!(d <= worst)) [worst, at] = [d, `${n} at frame ${i}: page (${page[n]}), drawing (${frames[i][n]})`];
        }
        const [d, shape] = shapesOff(page.qzShapes, frames[i].qzShapes);
        if (!(d <= worst)) [worst, at] = [d, `${shape} at frame ${i}`];
    }
    // No frame draws a circle of negative radius but one the drawing has at its size at the
    // drawing's frame before or after (a circle that shrinks to its centre and grows inside the
    // circle it touched): a circle whose contact the motion turns is drawn on the other contact.
    const bySize = (k) => k < shown * per && recorded[k].qzRadii.some((r) => r < 0) &&
        recorded[k].qzShapes.circles.every((c) => !(c[2] < 0) || frames[k / per].qzShapes.circles.some((d) =>
            Math.hypot(c[0] - d[0], c[1] - d[1], -c[2] - d[2]) <= tol));
    const negative = recorded.findIndex((page, j) => page.qzRadii.some((r) => r < 0) &&
        !bySize(Math.floor(j / per) * per) && !bySize(Math.ceil(j / per) * per));
    if (negative >= 0)
        failures.push(`${what}: the page draws a radius ${Math.min(...recorded[negative].qzRadii)} at frame ${negative}`);
    // A coordinate given by a number stands still on the page, as its panel says, on the figure
    // it opened on; the drawing moves it.
    if (job.still) {
        const moved = recorded.filter((page) => names.some((n) =>
            !(Math.hypot(page[n][0] - opened[n][0], page[n][1] - opened[n][1]) <= 1e-9 * size))).length;
        if (moved) failures.push(`${what}: the page moves ${moved} frames off its opening figure`);
        const text = await evaluate(Runtime, "document.body.innerText");
        if (!text.includes("Nothing to integrate")) failures.push(`${what}: the page does not say it stands still`);
        figures.push(`${what}: the page opens on the solved figure and stands still over ${recorded.length} frames`);
        if (errors.length) failures.push(`${what}: console errors ${errors.join(" ")}`);
        return;
    }
    // A mass hanging on a stiff spring keeps its energy: its length is the undamped oscillator's
    // at every frame of the page, to 1 % of the amplitude.
    if (job.hanging) {
        const {k, m, s0} = job.hanging, rest = 1 + (m * G) / k, w = Math.sqrt(k / m);
        let off = 0;
        recorded.forEach((page, j) => {
            const t = (j * frameSeconds * speed) / per;
            const want = -(rest + (s0 - rest) * Math.cos(w * t));
            off = Math.max(off, Math.abs(page.M[1] - want) / Math.abs(s0 - rest));
        });
        figures.push(`${what}: ${recorded.length} page frames, ${off.toExponential(2)} of the amplitude off the oscillator`);
        if (!(off <= 0.01)) failures.push(`${what}: the spring is ${off} of its amplitude off the oscillator`);
    }
    // Where the drawing loses a point the figure breaks its relations: the page keeps the last
    // sound figure from then on.
    if (lost >= 0) {
        const kept = recorded[lost * per];
        const moved = recorded.slice(lost * per).some((page) => names.some((n) =>
            page[n][0] !== kept[n][0] || page[n][1] !== kept[n][1]));
        if (moved) failures.push(`${what}: the page moves on after the drawing loses a point at frame ${lost}`);
        figures.push(`${what}: the drawing loses a point at frame ${lost}, the page keeps its figure`);
    }
    const tau = await evaluate(Runtime, "tau");
    const want = (frames.length - 1) * frameSeconds * speed;
    if (lost < 0 && !(Math.abs(tau - want) <= 1e-9 * want))
        failures.push(`${what}: the page's time is ${tau}, the drawing's ${want}`);
    figures.push(`${what}: ${frames.length} frames, worst ${(worst / size).toExponential(2)} of the size`);
    if (!(worst <= tol)) failures.push(`${what}: ${(worst / size).toExponential(3)} of the figure's size off, ${at}`);
    if (errors.length) failures.push(`${what}: console errors ${errors.join(" ")}`);
}

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-motion-"));
    const client = await watchedClient(CDP, port);
    const only = process.env.LUMBRA_MOTION_ONLY;
    const jobs = PROGRAMS.flatMap((p, index) => [...new Set([...(p.seeds || []), ...seedsOf(index)])]
        .map((seed) => ({...p, seed})))
        .filter((j) => !only || j.name.includes(only));
    let next = 0;
    const start = () => {
        if (next < jobs.length) jobs[next].answer = solve(jobs[next].program, jobs[next].seed, jobs[next].option).catch((e) => e);
        next++;
    };
    for (let i = 0; i < JOBS; i++) start();
    const failures = [], figures = [];
    try {
        for (const job of jobs) {
            const answer = await job.answer;
            start();
            if (answer instanceof Error || !answer.app || !answer.svg || !answer.xml) {
                failures.push(`${job.name} at seed ${job.seed}: no page, drawing and figure`);
                continue;
            }
            if (answer.errors.length) failures.push(`${job.name} at seed ${job.seed}: ${JSON.stringify(answer.errors)}`);
            await checkOne(client, dir, job, answer, failures, figures);
        }
    } finally {
        await client.close();
        fs.rmSync(dir, {recursive: true, force: true});
    }
    console.log(figures.join("\n"));
    assert.deepStrictEqual(failures, [], `${failures.length} failures over ${jobs.length} runs`);
}

exitWith(withChromium(run, 1200000));
