// Drives headless chromium over its DevTools protocol on a generated page that holds one
// control of every kind, all labelled d'<b>", over a figure point at (t, 0).
// Argument: the page file. Exits 77 (skipped) when chromium or the protocol package is missing.
"use strict";

const assert = require("node:assert");
const {withChromium, exitWith, evaluate, openPage} = require("./chromium_page.js");

const LABEL = "d'<b>\"";

async function run(CDP, port) {
    const {client, errors} = await openPage(CDP, port, process.argv[2]);
    const {Runtime, Input} = client;
    const js = (expression) => evaluate(Runtime, expression);
    assert.deepStrictEqual(errors, [], "the page loads without console errors");

    // The slider moves the figure's point and its value span.
    await js(`(() => { const s = document.getElementById("UIt"); s.value = 7;
                       s.dispatchEvent(new Event("input")); })()`);
    assert.strictEqual(await js("JGOB0X"), 7);
    assert.strictEqual(await js(`document.getElementById("UIINUIt").textContent`), "7.0000");

    // Play animates t within its range over one second; a second click stops it.
    await js(`document.getElementById("UItButton").click()`);
    const seen = [];
    for (let i = 0; i < 6; i++) {
        await js("new Promise((r) => setTimeout(r, 200))");
        seen.push(await js("t"));
    }
    assert.ok(seen.every((v) => v >= 0 && v <= 10), `t within 0 ... 10: ${seen}`);
    assert.ok(new Set(seen).size >= 3, `t changes: ${seen}`);
    await js(`document.getElementById("UItButton").click()`);
    const stopped = await js("t");
    await js("new Promise((r) => setTimeout(r, 300))");
    assert.strictEqual(await js("t"), stopped, "the second click stops the animation");
    assert.strictEqual(await js(`document.getElementById("UItButton").innerHTML`), "▶");

    // Enter in the number box runs its own change handler without an error.
    await js(`document.getElementById("UIa").focus()`);
    await js(`document.getElementById("UIa").value = "3"`);
    await Input.dispatchKeyEvent({type: "keyDown", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, text: "\r"});
    await Input.dispatchKeyEvent({type: "keyUp", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13});
    assert.strictEqual(await js("a"), 3);

    // Forty presses of the refresh button draw r on the grid 0, 0.5, ..., 9.5.
    const draws = await js(`(() => { const d = [];
        for (let i = 0; i < 40; i++) { document.getElementById("UIrndButton").click(); d.push(r); }
        return d; })()`);
    assert.ok(draws.every((v) => v >= 0 && v <= 9.5 && Number.isInteger(v * 2)), `draws ${draws}`);

    // The label is shown as written in every row kind, and no label became markup.
    const labels = await js(`new Set(Array.from(document.querySelectorAll("td, button"))
        .filter((e) => e.textContent === ${JSON.stringify(LABEL)}).map((e) => e.closest("tr"))).size`);
    assert.strictEqual(labels, 8, "slider, media, advance, number box, function box and three outputs");
    assert.strictEqual(await js(`Array.from(document.querySelectorAll("b"))
        .filter((b) => !b.closest("#UIrndButton")).length`), 0);
    assert.deepStrictEqual(errors, [], "no console errors while using the controls");
    await client.Browser.close();
    await client.close();
}

exitWith(withChromium(run));
