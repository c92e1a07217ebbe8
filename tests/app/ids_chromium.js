// Every control's id is its own whatever the user's names: pages whose variables are named like
// the ids of other variables' controls (r beside INUIr, the value field of r's slider; t beside
// tButton and INUIt) are opened in headless chromium at a sample of seeds 1 to 10 (every seed
// with LUMBRA_TEST_SEEDS=all); no two elements share an id, and each slider, focused by a real
// click and moved by real arrow keys, moves its own variable and no other, its value field
// showing it. The page runs without console errors.
// Arguments: lumbra. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const {withChromium, exitWith, evaluate, watchedClient, loadPage, sampledSeeds} = require("./chromium_page.js");

const [lumbra] = process.argv.slice(2);
const seedsOf = (index) => sampledSeeds(index, 2);

// Each variable a slider from 0 to 2, drawn as the length of a segment from A.
function program(names) {
    const lines = names.flatMap((n, k) => [`value ${n} 1 0 2`, `point P${k}`, `distance A P${k} ${n}`,
                                           `direction AP${k} ${k}`, `segment AP${k}`]);
    return ["coordinates A 0 0", ...lines].join("\n") + "\n";
}

const PROGRAMS = [
    {name: "r beside the name of its value field", names: ["r", "INUIr"]},
    {name: "the field's name first", names: ["INUIr", "r"]},
    {name: "a button's and a field's names", names: ["t", "tButton", "INUIt", "INUItButton"]},
    {name: "fields of fields", names: ["q", "INUIq", "INUIINUIq"]},
    // Sliders the others put below the window's fold, one named like the field of another.
    {name: "a field's name among sliders below the fold", names: ["a", "b", "c", "d", "e", "w", "INUIw"]},
];

async function run(CDP, port) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lumbra-ids-"));
    const client = await watchedClient(CDP, port);
    const {Page, Runtime, Log, Input} = client;
    let errors = client.errors;
    const js = (expression) => evaluate(Runtime, expression);
    const failures = [];
    let moved = 0;
    try {
        for (const [index, p] of PROGRAMS.entries()) {
            for (const seed of seedsOf(index)) {
                const what = `${p.name} at seed ${seed}`;
                const answer = JSON.parse(execFileSync(lumbra, ["app", `seed=${seed}`],
                                                       {input: program(p.names), encoding: "utf8"}));
                assert.deepStrictEqual(answer.errors, [], `${what}: no errors`);
                const file = path.join(dir, "page.html");
                fs.writeFileSync(file, answer.app);
                errors = client.errors = [];
                await loadPage(client, file);
                const shared = await js(`(() => {
                    const seen = {};
                    for (const e of document.querySelectorAll("[id]")) seen[e.id] = (seen[e.id] || 0) + 1;
                    return Object.entries(seen).filter(([, n]) => n > 1).map(([id]) => id);
                })()`);
                if (shared.length) failures.push(`${what}: ids shared: ${shared.join(", ")}`);
                const sliders = await js(`Array.from(document.querySelectorAll("input[type=range]")).map((s) => s.id)`);
                if (sliders.length !== p.names.length)
                    failures.push(`${what}: ${sliders.length} sliders for ${p.names.length} variables`);
                for (const id of sliders) {
                    // A slider below the window's fold is scrolled into view, where a click reaches it.
                    const [x, y] = await js(`(() => { const s = document.getElementById(${JSON.stringify(id)});
                        s.scrollIntoView({block: "center"}); const r = s.getBoundingClientRect();
                        return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
                    const before = await js(`[${p.names.join(", ")}]`);
                    await Input.dispatchMouseEvent({type: "mousePressed", x, y, button: "left", clickCount: 1});
                    await Input.dispatchMouseEvent({type: "mouseReleased", x, y, button: "left", clickCount: 1});
                    const clicked = await js(`[${p.names.join(", ")}]`);
                    for (const key of ["ArrowRight", "ArrowRight", "ArrowUp"]) {
                        const code = {ArrowRight: 39, ArrowUp: 38}[key];
                        await Input.dispatchKeyEvent({type: "rawKeyDown", key, code: key, windowsVirtualKeyCode: code});
                        await Input.dispatchKeyEvent({type: "keyUp", key, code: key, windowsVirtualKeyCode: code});
                    }
                    await js("new Promise((r) => requestAnimationFrame(() => r(0)))");
                    const after = await js(`[${p.names.join(", ")}]`);
                    const changed = p.names.filter((n, k) => after[k] !== clicked[k]);
                    const clickMoved = p.names.filter((n, k) => clicked[k] !== before[k]);
                    const own = await js(`document.getElementById(${JSON.stringify(id)}).value`);
                    const mine = p.names.filter((n, k) => changed.includes(n) && Number(own) === after[k]);
                    if (changed.length !== 1 || mine.length !== 1 || clickMoved.some((n) => n !== mine[0]))
                        failures.push(`${what}: slider ${id} at ${own} moved ${JSON.stringify(changed)} ` +
                                      `(${JSON.stringify(before)} -> ${JSON.stringify(after)})`);
                    else moved++;
                    const field = await js(`(() => { const f = document.getElementById("UIIN" + ${JSON.stringify(id)});
                        return f ? f.textContent : null; })()`);
                    if (mine.length === 1 && !(field !== null && Math.abs(Number(field) - Number(own)) < 1e-3))
                        failures.push(`${what}: slider ${id} at ${own}, its field shows ${field}`);
                }
                if (errors.length) failures.push(`${what}: console errors ${errors.join(" ")}`);
            }
        }
    } finally {
        await client.close();
        fs.rmSync(dir, {recursive: true, force: true});
    }
    console.log(`${moved} sliders moved their own variable`);
    assert.deepStrictEqual(failures, [], `${failures.length} failures`);
}

exitWith(withChromium(run, 600000));
