// Reads {"cases": [...]} on standard input and integrates each case with the page's
// RungeKutta: y' = y^2 (one entry) from y0 over [0, t1] in frames of size t1 / frames.
// Writes the final values as JSON.
"use strict";

const {loadBoth} = require("./mechanics_harness.js");

let input = "";
process.stdin.on("data", (chunk) => { input += chunk; });
process.stdin.on("end", () => {
    const lib = loadBoth();
    const out = [];
    for (const c of JSON.parse(input).cases) {
        const info = new lib.RungeKuttaStepInfo(0, 1, 64);
        const y = [c.y0];
        for (let k = 0; k < c.frames; k++) lib.RungeKutta(1, (t, s, ds) => { ds[0] = s[0] * s[0]; }, y, c.t1 / c.frames, info);
        out.push(y[0]);
    }
    process.stdout.write(JSON.stringify(out));
});
