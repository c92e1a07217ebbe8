// Every example page and every page of the interaction rows' programs opens on the figure the
// same run solved, at a sample of seeds 1 to 10 (every seed with LUMBRA_TEST_SEEDS=all): each point the page draws with its label is the "xml"
// point of that name within 1e-9 of the figure's size, no point hidden in the "xml" is drawn,
// and the page loads without console errors. One chromium and one tab serve every page, while
// lumbra writes the next pages, a few at a time.
// Arguments: lumbra and the examples folder. Exits 77 (skipped) when chromium or the protocol
// package is missing.
"use strict";

const assert = require("node:assert");
const {execFile} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, watchedClient, loadPage, sampledSeeds} = require("./chromium_page.js");
const {ROWS, readXml} = require("./interaction_chromium.js");

const [lumbra, examples] = process.argv.slice(2);
const seedsOf = (index) => sampledSeeds(index, 3);
const JOBS = 4;

function programs() {
    const out = fs.readdirSync(examples).filter((f) => f.endsWith(".lmb")).sort()
        .map((f) => ({name: f, program: fs.readFileSync(path.join(examples, f), "utf8")}));
    const seen = new Set(out.map((p) => p.program));
    for (const row of ROWS)
        for (const [k, program] of (row.programs || (row.program ? [row.program] : [])).entries())
            if (!seen.has(program)) {
                seen.add(program);
                out.push({name: `row ${row.item} (${row.name}) #${k + 1}`, program});
            }
    return out;
}

// The page and the solved figure of one run.
function solve(program, seed) {
    return new Promise((resolve, reject) => {
        const child = execFile(lumbra, ["app", "xml", `seed=${seed}`], {encoding: "utf8", maxBuffer: 1 << 28},
                               (error, stdout) => (error ? reject(error) : resolve(JSON.parse(stdout))));
        child.stdin.end(program);
    });
}

// Each drawn label with the point it is drawn at, on a repaint.
const LABELS = `(() => {
    const labels = [], original = window.drawString;
    window.drawString = function(...a) { labels.push([a[5], a[3], a[4]]); return original.apply(this, a); };
    try { onChangeView(); } finally { window.drawString = original; }
    return labels;
})()`;

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-load-"));
    const client = await watchedClient(CDP, port);
    const {Page, Runtime, Log} = client;
    let errors = client.errors;
    const jobs = programs().flatMap((p, index) => seedsOf(index).map((seed) => ({...p, seed})));
    // The runs go ahead of the browser, JOBS at a time.
    let next = 0;
    const start = () => {
        if (next < jobs.length) jobs[next].answer = solve(jobs[next].program, jobs[next].seed).catch((e) => e);
        next++;
    };
    for (let i = 0; i < JOBS; i++) start();
    const failures = [];
    try {
        for (const job of jobs) {
            const answer = await job.answer;
            start();
            const what = `${job.name} at seed ${job.seed}`;
            if (answer instanceof Error || !answer.app || !answer.xml) {
                failures.push(`${what}: no page and figure (${answer instanceof Error ? answer.message : "missing"})`);
                continue;
            }
            const figure = readXml(answer.xml);
            const file = path.join(dir, "page.html");
            fs.writeFileSync(file, answer.app);
            errors = client.errors = [];
            await loadPage(client, file);
            if (errors.length) failures.push(`${what}: console errors ${errors.join(" ")}`);
            const tol = 1e-9 * figure.size;
            const labels = await evaluate(Runtime, LABELS).catch((e) => {
                failures.push(`${what}: the page does not draw: ${e.message.slice(0, 200)}`);
                return [];
            });
            for (const [label, x, y] of labels) {
                if (!(label in figure.points)) continue;
                const [sx, sy] = figure.points[label];
                if (figure.hidden.has(label)) failures.push(`${what}: ${label} is hidden in the xml but drawn`);
                else if (!(Math.hypot(x - sx, y - sy) <= tol))
                    failures.push(`${what}: ${label} drawn at (${x}, ${y}), solved (${sx}, ${sy})`);
            }
        }
    } finally {
        await client.close();
        fs.rmSync(dir, {recursive: true, force: true});
    }
    assert.deepStrictEqual(failures, [], `${failures.length} of ${jobs.length} pages do not open on their figure`);
}

exitWith(withChromium(run, 1780000));
