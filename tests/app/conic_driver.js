// Reads a JSON array of conic coefficient rows [A, B, C, D, E, F] from standard input and
// writes what the page library's findConic makes of each, one JSON array of plain records.
"use strict";

const {loadLibrary} = require("./commonjs_harness.js");

const lib = loadLibrary();
let input = "";
process.stdin.setEncoding("utf8");
process.stdin.on("data", (chunk) => (input += chunk));
process.stdin.on("end", () => {
    const rows = JSON.parse(input);
    const out = rows.map((r) => {
        const conic = lib.findConic(r[0], r[1], r[2], r[3], r[4], r[5]);
        return conic === undefined ? null : JSON.parse(JSON.stringify(conic));
    });
    process.stdout.write(JSON.stringify(out));
});
