// Times the page's RungeKutta (src/app/mechanicscommon.js) over state sizes 2 to 200: a
// chain of coupled oscillators, one animation frame of 1/60 s per call, the sub-step count
// settled first. Prints the time per call for each size and the growth exponent of the time
// in the state size (a least-squares fit of log time against log size), which stays about 1:
// every sub-step evaluates the derivative a fixed number of times, each linear in the size.
// Usage: node bench/mechanics_rk.js
"use strict";

const fs = require("fs");
const path = require("path");
const vm = require("vm");

const lib = {console};
vm.createContext(lib);
for (const file of ["common.js", "mechanicscommon.js"])
    vm.runInContext(fs.readFileSync(path.join(__dirname, "..", "src", "app", file), "utf8"), lib, {filename: file});

// Masses on a line joined by springs: the velocity's rate at odd indices.
function chain(t, y, dy) {
    const n = y.length;
    for (let i = 0; i < n; i += 2) {
        const left = i >= 2 ? y[i - 2] : 0, right = i + 2 < n ? y[i + 2] : 0;
        dy[i] = y[i + 1];
        dy[i + 1] = left - 2 * y[i] + right;
    }
}

function timeSize(n) {
    const y = [];
    for (let i = 0; i < n; i += 2) y.push(Math.sin(i), 0);
    const info = new lib.RungeKuttaStepInfo(0, 1, 64);
    for (let k = 0; k < 50; k++) lib.RungeKutta(n, chain, y, 1 / 60, info);
    const steps = info.steps;
    let calls = 0;
    const start = process.hrtime.bigint();
    let elapsed = 0;
    while (elapsed < 2e8) {
        lib.RungeKutta(n, chain, y, 1 / 60, info);
        calls++;
        elapsed = Number(process.hrtime.bigint() - start);
    }
    return {n, perCall: elapsed / calls / 1e3, steps, calls};
}

const sizes = [2, 4, 10, 20, 50, 100, 200];
sizes.forEach(timeSize);  // the compiler's warm-up
const rows = sizes.map(timeSize);
for (const r of rows)
    console.log(`n=${String(r.n).padStart(3)}  ${r.perCall.toFixed(2).padStart(9)} us/frame  sub-steps ${r.steps}`);
// The slope of log(time per sub-step) against log(size).
function exponent(part) {
    const xs = part.map((r) => Math.log(r.n)), ys = part.map((r) => Math.log(r.perCall / r.steps));
    const mx = xs.reduce((a, b) => a + b) / xs.length, my = ys.reduce((a, b) => a + b) / ys.length;
    let sxy = 0, sxx = 0;
    for (let i = 0; i < xs.length; i++) {
        sxy += (xs[i] - mx) * (ys[i] - my);
        sxx += (xs[i] - mx) ** 2;
    }
    return (sxy / sxx).toFixed(2);
}
console.log(`growth exponent of the time per sub-step: ${exponent(rows)} over 2..200, ` +
            `${exponent(rows.filter((r) => r.n >= 20))} over 20..200`);
