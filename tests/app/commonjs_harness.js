// Loads the page script library into a fresh vm context with a canvas context that
// records every call and every property it is given.
"use strict";

const fs = require("fs");
const path = require("path");
const vm = require("vm");

const LIBRARY = path.join(__dirname, "..", "..", "src", "app", "common.js");

// The context properties a drawing call may change, with the state of a new context.
const DEFAULT_STATE = {
    strokeStyle: "#000000",
    fillStyle: "#000000",
    lineWidth: 1,
    globalAlpha: 1,
};

class RecordingContext {
    constructor(width, height) {
        this.calls = [];
        this.state = Object.assign({}, DEFAULT_STATE);
        this.canvas = {width: width, height: height};
        const methods = ["beginPath", "moveTo", "lineTo", "stroke", "fill", "arc", "bezierCurveTo", "quadraticCurveTo",
                         "fillText", "save", "restore", "setTransform", "translate", "rotate", "scale", "drawImage"];
        for (const name of methods) {
            this[name] = (...args) => {
                this.calls.push({op: name, args: args});
            };
        }
        return new Proxy(this, {
            set(target, prop, value) {
                if (prop === "calls" || prop === "state" || prop === "canvas") {
                    target[prop] = value;
                } else {
                    target.state[prop] = value;
                    target.calls.push({op: "set", prop: prop, value: value});
                }
                return true;
            },
            get(target, prop) {
                if (prop in target) return target[prop];
                return target.state[prop];
            },
        });
    }
    measureText(text) {
        return {width: 6 * String(text).length};
    }
    ops(name) {
        return this.calls.filter((c) => c.op === name);
    }
    clear() {
        this.calls = [];
    }
}

// A vm context holding the library and stand-ins for the names the generated script defines.
function loadLibrary(extra) {
    const sandbox = Object.assign(
        {
            FIXED_BOUNDS: 0,
            FIXED_ASPECT_RATIO: 0,
            nInteractiveTraces: 0,
            interactiveTraces: [],
            dragHandlesList: [],
            setMinBounds: () => {},
            drawShapes: () => {},
            computeGeometry: () => {},
            updateInputs: () => {},
            updateInputsOnMouseMove: () => {},
            updateOutputs: () => {},
            updateTimers: () => {},
        },
        extra || {});
    vm.createContext(sandbox);
    vm.runInContext(fs.readFileSync(LIBRARY, "utf8"), sandbox, {filename: "common.js"});
    return sandbox;
}

// A world box and the two matrices onto a screen box of the given size.
function makeView(lib, xmin, ymin, xmax, ymax, width, height) {
    const world = new lib.BoundingBox(xmin, ymin, xmax, ymax);
    world.started = true;
    const screen = new lib.BoundingBox(0, 0, width, height);
    const toScreen = new lib.Tran2DMatrix();
    const toWorld = new lib.Tran2DMatrix();
    lib.setMatrices(world, screen, toScreen, toWorld);
    return {world: world, screen: screen, toScreen: toScreen, toWorld: toWorld};
}

module.exports = {loadLibrary, makeView, RecordingContext, DEFAULT_STATE, LIBRARY};
