// A free variable that one line reads whole, where the rest of the figure fixes what it reads, is
// the figure's value: its page, opened in headless chromium at a sample of seeds 1 to 10 (every
// seed with LUMBRA_TEST_SEEDS=all), gives it no slider and shows it beside the figure, as the
// run's measure of it reads it. A variable given by `value` keeps its slider. The page runs
// without console errors.
// Arguments: lumbra. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, watchedClient, loadPage, sampledSeeds} = require("./chromium_page.js");

const [lumbra] = process.argv.slice(2);
const given = "coordinates A 0 0\ncoordinates B 3 4\n";

// Each program's measured variables, and the variables it gives sliders to.
const PROGRAMS = [
    {name: "a distance and a direction of given points", measured: ["d", "th"], sliders: [],
     program: given + "distance A B d\nsegment AB\ndirection AB th\n"},
    {name: "a slope beside a given value", measured: ["k"], sliders: ["s"],
     program: given + "value s 1 0 2\nline l\nincident A l\nincident B l\nslope l k\npoint P\ndistance A P s\n"},
    {name: "a coordinate of a point on a circle, in degrees", measured: ["y"], sliders: [],
     program: "anglemode degrees\ncoordinates O 0 0\ncircle c O\nradius c 2\npoint P\nincident P c\n" +
              "coordinates P 1 y\n"},
];

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-measured-"));
    const client = await watchedClient(CDP, port);
    const js = (expression) => evaluate(client.Runtime, expression);
    const failures = [];
    let shown = 0;
    try {
        for (const [index, p] of PROGRAMS.entries()) {
            for (const seed of sampledSeeds(index, 2)) {
                const what = `${p.name} at seed ${seed}`;
                const measures = p.measured.map((v) => `measure ${v}\n`).join("");
                const answer = JSON.parse(execFileSync(lumbra, ["app", "equationformats=tex", `seed=${seed}`],
                                                       {input: p.program + measures, encoding: "utf8"}));
                assert.deepStrictEqual(answer.errors, [], `${what}: no errors`);
                const file = path.join(dir, "page.html");
                fs.writeFileSync(file, answer.app);
                client.errors = [];
                await loadPage(client, file);
                const sliders = await js(`Array.from(document.querySelectorAll("input[type=range]")).map((s) => s.id)`);
                const expected = p.sliders.map((v) => "UI" + v);
                if (JSON.stringify(sliders.sort()) !== JSON.stringify(expected.sort()))
                    failures.push(`${what}: sliders ${JSON.stringify(sliders)}, not ${JSON.stringify(expected)}`);
                // The rows of the side panel: a label cell, then the value the page shows.
                const rows = await js(`Object.fromEntries(Array.from(document.querySelectorAll("#qzInputOutput tr"))
                    .map((r) => [r.cells[0] ? r.cells[0].textContent.trim() : "",
                                 r.querySelector("span[id^=UIOUT]") ? r.querySelector("span[id^=UIOUT]").textContent
                                                                    : null]))`);
                for (const [k, v] of p.measured.entries()) {
                    const measured = Number(answer.equations[k].valueRealAsTex);
                    const text = rows[v];
                    if (text === undefined || text === null || !(Math.abs(Number(text) - measured) <= 1e-3 *
                                                                     Math.max(1, Math.abs(measured))))
                        failures.push(`${what}: ${v} shows ${text}, measured ${measured}`);
                    else shown++;
                }
                if (client.errors.length) failures.push(`${what}: console errors ${client.errors.join(" ")}`);
            }
        }
    } finally {
        await client.close();
        fs.rmSync(dir, {recursive: true, force: true});
    }
    console.log(`${shown} measured variables shown`);
    assert.deepStrictEqual(failures, [], `${failures.length} failures:\n${failures.join("\n")}`);
}

exitWith(withChromium(run, 300000));
