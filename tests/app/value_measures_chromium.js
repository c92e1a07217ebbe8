// A line whose value measures the figure (a direction, distance, length, slope, radius, area or
// angle of other objects) is computed on the page from the page's own figure: at a sample of
// seeds 1 to 10 (every seed with LUMBRA_TEST_SEEDS=all), plain and with nooptimize, the page
// loads without console errors, every relation it checks holds on the figure as loaded, and
// still holds once each drag handle, and each slider, is moved and the figure computed again.
// The objects such a value measures are the page's own: their names get no slider, unless the
// program also reads the name as a number.
// Arguments: lumbra. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, watchedClient, loadPage, sampledSeeds} = require("./chromium_page.js");

const [lumbra] = process.argv.slice(2);
const base = "coordinates A 1 0\npoint B\nsegment A B\ndistance A B 2\npoint G\npoint H\nsegment G H\n";
const withC = base + "point C\ncoordinates C 0 2\n";
const PROGRAMS = [
    {name: "a direction of a segment", program: base + "direction GH direction(AB)\n"},
    {name: "a direction of two points, turned", program: base + "direction GH direction(A,B)+0.5\n"},
    {name: "a distance of two points", program: base + "distance G H distance(A,B)/2\n"},
    {name: "a length of a segment", program: base + "distance G H length(AB)+1\n"},
    {name: "a slope of a segment", program: base + "slope GH slope(AB)\n"},
    {name: "a radius of a circle", program: base + "circle k A\nradius k 1\ncircle c G\nradius c radius(k)/2\n"},
    {name: "an area of a triangle", program: withC + "distance G H area(A,B,C)\n"},
    {name: "an angle at a point", program: withC + "distance G H angle(A,B,C)\n"},
    {name: "an angle of two segments", program: withC + "segment A C\ndistance G H angle(AB,AC)\n"},
    {name: "a direction of a line", program: base + "line l\nincident A l\nincident B l\ndirection GH direction(l)\n"},
    {name: "a distance from a line", program: base + "line l\nincident A l\nincident B l\ndistance G H distance(G,l)\n"},
    {name: "a segment's name read as a number too", sliders: ["AB"],
     program: base + "point C\ndistance G C AB\ndirection GH direction(AB)\n"},
];

// The relations the page checks, as its figure stands; then each handle moved a little.
const RELATIONS = `(() => {
    const now = () => qzRelationsNow(typeof qzSaveState === "function" ? qzSaveState() : []);
    const out = [now()];
    for (let k = 0; k < dragHandlesList.length; k++) {
        dragHandlesList[k].x += 0.3;
        dragHandlesList[k].y -= 0.2;
        commonGlobal.currentDraggable = k;
        updateInputsOnMouseMove(false);
        computeGeometry();
        updateOutputs();
        out.push(now());
    }
    for (const slider of document.querySelectorAll("input[type=range]")) {
        slider.value = String(Number(slider.min) + 0.7 * (Number(slider.max) - Number(slider.min)));
        slider.dispatchEvent(new Event("input"));
        out.push(now());
    }
    return out;
})()`;

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-value-measures-"));
    const client = await watchedClient(CDP, port);
    const failures = [];
    try {
        for (const [index, p] of PROGRAMS.entries()) {
            for (const mode of [[], ["nooptimize"]]) {
                for (const seed of sampledSeeds(index, 2)) {
                    const what = `${p.name} at seed ${seed}${mode.length ? " nooptimize" : ""}`;
                    const answer = JSON.parse(execFileSync(lumbra, ["app", `seed=${seed}`, ...mode],
                                                           {input: p.program, encoding: "utf8"}));
                    if (answer.errors.length) {
                        failures.push(`${what}: errors ${JSON.stringify(answer.errors)}`);
                        continue;
                    }
                    const file = path.join(dir, "page.html");
                    fs.writeFileSync(file, answer.app);
                    client.errors = [];
                    await loadPage(client, file);
                    const sliders = await evaluate(client.Runtime,
                        `Array.from(document.querySelectorAll("input[type=range]")).map((s) => s.id).sort()`);
                    const expected = (p.sliders || []).map((v) => "UI" + v).sort();
                    if (JSON.stringify(sliders) !== JSON.stringify(expected))
                        failures.push(`${what}: sliders ${JSON.stringify(sliders)}, not ${JSON.stringify(expected)}`);
                    let steps;
                    try {
                        steps = await evaluate(client.Runtime, RELATIONS);
                    } catch (e) {
                        failures.push(`${what}: the page threw (${String(e.message).slice(0, 200)})`);
                        continue;
                    }
                    if (client.errors.length) failures.push(`${what}: console errors ${client.errors.join(" ")}`);
                    for (const [step, held] of steps.entries())
                        if (!Array.isArray(held) || !held.length || held.some((h) => h !== true))
                            failures.push(`${what}: ${step ? `after move ${step - 1}, ` : ""}relations ` +
                                          JSON.stringify(held));
                }
            }
        }
    } finally {
        await client.close();
    }
    if (failures.length) throw new Error(failures.join("\n"));
}

exitWith(withChromium(run));
