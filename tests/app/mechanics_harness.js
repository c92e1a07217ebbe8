// Loads the common library and then the mechanics library into one vm context, as a
// page carries them.
"use strict";

const fs = require("fs");
const path = require("path");
const vm = require("vm");
const {loadLibrary} = require("./commonjs_harness.js");

const MECHANICS = path.join(__dirname, "..", "..", "src", "app", "mechanicscommon.js");

function loadBoth() {
    const lib = loadLibrary();
    vm.runInContext(fs.readFileSync(MECHANICS, "utf8"), lib, {filename: "mechanicscommon.js"});
    return lib;
}

module.exports = {loadBoth, MECHANICS};
