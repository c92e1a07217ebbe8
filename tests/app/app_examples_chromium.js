// Runs each example through `lumbra app seed=1` and `lumbra xml seed=1`, has node parse the
// page's script, loads the page in headless chromium and checks: no console errors, the
// figure is drawn, and every labelled point of the page sits where the solver put it.
// The first example's first slider is then moved and the page's point is compared with the
// solver's answer for the program that fixes that variable to the new value.
// Arguments: the lumbra program, then the example files.
// Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFileSync, spawnSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, openPage} = require("./chromium_page.js");

const [lumbra, ...examples] = process.argv.slice(2);

function runLumbra(mode, program) {
    return JSON.parse(execFileSync(lumbra, [mode, "seed=1"], {input: program, encoding: "utf8"}));
}

// Point name -> [x, y] from the xml member.
function xmlPoints(xml) {
    const points = {};
    const re = /<point id='([^']*)' name='[^']*' x='([^']*)' y='([^']*)'/g;
    for (let m; (m = re.exec(xml));) points[m[1]] = [Number(m[2]), Number(m[3])];
    return points;
}

// Point label -> applet object name, from the page's label drawing lines.
function pageLabels(html) {
    const labels = {};
    const re = /drawString\(wrld, TranMat, ctx, (JGOB\d+)X , JGOB\d+Y , "([^"]*)"/g;
    for (let m; (m = re.exec(html));) labels[m[2]] = m[1];
    return labels;
}

function scriptOf(html) {
    const start = html.indexOf("<script type=\"text/javascript\">");
    const end = html.lastIndexOf("</script>");
    assert.ok(start >= 0 && end > start, "the page carries its script");
    return html.slice(start + "<script type=\"text/javascript\">".length, end);
}

// Pixels of the canvas that are neither background nor transparent.
const INK = `(() => {
    const c = commonGlobal.canvas, d = commonGlobal.context.getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4)
        if (d[i + 3] == 255 && (d[i] < 200 || d[i + 1] < 200 || d[i + 2] < 200)) n++;
    return n;
})()`;

async function checkExample(CDP, port, dir, example) {
    const program = fs.readFileSync(example, "utf8");
    const name = path.basename(example, ".lmb");
    const app = runLumbra("app", program);
    assert.deepStrictEqual(app.errors, [], `${name}: no errors`);
    const html = app.app;
    const scriptFile = path.join(dir, name + ".js");
    fs.writeFileSync(scriptFile, scriptOf(html));
    const check = spawnSync(process.execPath, ["--check", scriptFile], {encoding: "utf8"});
    assert.strictEqual(check.status, 0, `${name}: node parses the script: ${check.stderr}`);

    const file = path.join(dir, name + ".html");
    fs.writeFileSync(file, html);
    const {client, errors} = await openPage(CDP, port, file);
    const js = (expression) => evaluate(client.Runtime, expression);
    assert.deepStrictEqual(errors, [], `${name}: the page loads without console errors`);
    assert.ok((await js(INK)) > 0, `${name}: the figure is drawn`);

    const solved = xmlPoints(runLumbra("xml", program).xml);
    const labels = pageLabels(html);
    const named = Object.keys(labels).filter((label) => solved[label]);
    assert.ok(named.length > 0, `${name}: the page shows the solver's points`);
    for (const label of named) {
        const [x, y] = solved[label];
        const page = await js(`[${labels[label]}X, ${labels[label]}Y]`);
        assert.ok(Math.abs(page[0] - x) <= 1e-9 && Math.abs(page[1] - y) <= 1e-9,
                  `${name}: ${label} at (${page}) in the page, (${x}, ${y}) solved`);
    }
    return {client, errors, js, program, labels, name};
}

// An example that names the points to pin ("pinned: A C") has its slider of a distance
// variable moved; the solver, given the new distance and the pinned points where the page
// has them, places every point where the page does.
async function checkSlider(page) {
    const pinned = /pinned:((?: \w+)+)/.exec(page.program);
    const distance = /^distance (\w+) (\w+) (\w+)$/m.exec(page.program);
    if (!pinned || !distance) return;
    const variable = distance[3];
    const id = "UI" + variable;
    const before = await page.js(variable);
    const v = Math.round(before * 0.6 * 1000) / 1000;
    await page.js(`(() => { const s = document.getElementById("${id}"); s.value = ${v};
                       s.dispatchEvent(new Event("input")); })()`);
    assert.strictEqual(await page.js(variable), v, `${page.name}: the slider sets ${variable}`);
    const at = {};
    for (const label of Object.keys(page.labels))
        at[label] = await page.js(`[${page.labels[label]}X, ${page.labels[label]}Y]`);
    let fixed = page.program.replace(distance[0], `distance ${distance[1]} ${distance[2]} ${v}`);
    for (const p of pinned[1].trim().split(" "))
        fixed += `coordinates ${p} ${at[p][0].toPrecision(17)} ${at[p][1].toPrecision(17)}\n`;
    const solved = xmlPoints(runLumbra("xml", fixed).xml);
    for (const label of Object.keys(at)) {
        assert.ok(solved[label], `${page.name}: the solver places ${label}`);
        const [x, y] = solved[label];
        assert.ok(Math.abs(at[label][0] - x) <= 1e-6 && Math.abs(at[label][1] - y) <= 1e-6,
                  `${page.name}: ${label} at (${at[label]}) in the page, (${x}, ${y}) solved with ${variable} = ${v}`);
    }
    assert.deepStrictEqual(page.errors, [], `${page.name}: no console errors after the slider moved`);
}

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-app-"));
    try {
        for (const example of examples) {
            const page = await checkExample(CDP, port, dir, example);
            await checkSlider(page);
            await page.client.close();
        }
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// Each example runs the (possibly instrumented) program twice or more.
exitWith(withChromium(run, 280000));
