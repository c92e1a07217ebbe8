// A line whose value measures the figure (a direction, distance, length, slope, radius, area or
// angle of other objects) is computed on the page from the page's own figure: at a sample of
// seeds 1 to 10 (every seed with LUMBRA_TEST_SEEDS=all), plain and with nooptimize, the page
// loads without console errors, its labelled points stand where the solver put them, every
// relation it checks holds on the figure as loaded, the line whose value measures is among
// them, and all still hold once each drag handle, and each slider, is moved and the figure
// computed again.
// The objects such a value measures are the page's own: their names get no slider, unless the
// program also reads the name as a number.
// Arguments: lumbra. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, watchedClient, loadPage, sampledSeeds, labelledPoints} =
    require("./chromium_page.js");

const [lumbra] = process.argv.slice(2);
const base = "coordinates A 1 0\npoint B\nsegment A B\ndistance A B 2\npoint G\npoint H\nsegment G H\n";
const withC = base + "point C\ncoordinates C 0 2\n";
const PROGRAMS = [
    {name: "a direction of a segment", program: base + "direction GH direction(AB)\n"},
    {name: "a direction of two points, turned", program: base + "direction GH direction(A,B)+0.5\n"},
    {name: "a distance of two points", program: base + "distance G H distance(A,B)/2\n"},
    {name: "a length of a segment", program: base + "distance G H length(AB)+1\n"},
    {name: "a slope of a segment", program: base + "slope GH slope(AB)\n"},
    {name: "a radius of a circle", checksGH: false, program: base + "circle k A\nradius k 1\ncircle c G\nradius c radius(k)/2\n"},
    {name: "an area of a triangle", program: withC + "distance G H area(A,B,C)\n"},
    {name: "an angle at a point", program: withC + "distance G H angle(A,B,C)\n"},
    {name: "an angle of two segments", program: withC + "segment A C\ndistance G H angle(AB,AC)\n"},
    {name: "a direction of a line", program: base + "line l\nincident A l\nincident B l\ndirection GH direction(l)\n"},
    {name: "a distance from a line", program: base + "line l\nincident A l\nincident B l\ndistance G H distance(G,l)\n"},
    {name: "a radius, through a point on the circle", checksGH: false, program: base +
        "circle k A\nradius k 1\ncircle c G\nradius c radius(k)*3\npoint P\nincident P c\n"},
    {name: "a perimeter of a triangle", program: withC + "distance G H perimeter(A,B,C)/4\n"},
    {name: "an area and a perimeter of a circle", program: base + "circle k A\nradius k 1\n" +
        "distance G H area(k)\npoint P\ndistance G P perimeter(k)/2\n"},
    {name: "a slope of a line", program: base + "line l\nincident A l\nincident B l\nslope GH slope(l)+1\n"},
    {name: "an angle of two lines", program: withC + "line l\nincident A l\nincident B l\nline m\n" +
        "incident A m\nincident C m\ndistance G H angle(l,m)\n"},
    {name: "a distance from a circle and from a segment", program: withC + "circle k C\nradius k 1\n" +
        "distance G H distance(A,k)+distance(C,AB)\n"},
    {name: "a direction of a vector", program: base + "vector v A B\ndirection GH direction(v)\n"},
    {name: "an area of an ellipse", program: withC + "ellipse e A C B\ndistance G H area(e)/2\n"},
    {name: "a length of two points no segment joins", program: withC + "distance G H length(BC)+length(CA)/2\n"},
    {name: "a direction and a length of a segment named the other way round", program: base +
        "direction GH direction(BA)\npoint P\ndistance G P length(BA)\n"},
    {name: "a moment of a triangle", program: withC + "distance G H Ix(A,B,C)+Iy(A,B,C)\npoint P\ndirection GP Ixy(A,B,C)\n"},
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
                    const answer = JSON.parse(execFileSync(lumbra, ["app", "xml", `seed=${seed}`, ...mode],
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
                    // The page's labelled points at load, against the solver's figure.
                    const solved = {};
                    for (const m of answer.xml.matchAll(/<point id='([^']*)' name='[^']*' x='([^']*)' y='([^']*)'/g))
                        solved[m[1]] = [Number(m[2]), Number(m[3])];
                    const labels = labelledPoints(answer.app);
                    const names = Object.keys(solved).filter((n) => labels[n]).sort();
                    if (!names.includes("G") || !names.includes("H"))
                        failures.push(`${what}: the page labels ${JSON.stringify(names)}`);
                    const drawn = await evaluate(client.Runtime,
                        `[${names.map((n) => `[${labels[n]}X, ${labels[n]}Y]`).join(", ")}]`);
                    for (const [i, n] of names.entries()) {
                        const [x, y] = solved[n], [px, py] = drawn[i];
                        if (!(Math.hypot(px - x, py - y) <= 1e-6 * Math.max(1, Math.hypot(x, y))))
                            failures.push(`${what}: the page puts ${n} at (${px}, ${py}), the solver at (${x}, ${y})`);
                    }
                    // The measuring line is checked on the page: a relation reads both ends of GH.
                    const relations = answer.app.slice(answer.app.indexOf("function qzFigureRelations"));
                    const checksGH = relations.slice(0, relations.indexOf("\n}")).split("\n").some((line) =>
                        line.includes(`${labels.G}X`) && line.includes(`${labels.H}X`));
                    if (p.checksGH !== false && !checksGH) failures.push(`${what}: the page does not check GH`);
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
