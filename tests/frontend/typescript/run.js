// Runs compiled applets on a recording host: for each module, the first
// exported class is made, recomputed and drawn in 2-D and in 3-D; every
// drawn point is printed as "name 2d|3d x y" with 17 significant digits.
'use strict';
const path = require('path');

globalThis.Geom = {
    Circle: class { constructor(x, y, r) { this.x = x; this.y = y; this.r = r; } },
    parameterOnCircle: (x, y, cx, cy) => Math.atan2(y - cy, x - cx),
    parameterOnFunction: (x) => x,
    parameterOnLine: () => 0,
    parameterOnConic: () => 0,
    parameterOnCurve: (x, y, f, g, start) => start,
    parameterOnSegment: (x, y, x0, y0, x1, y1) => {
        const dx = x1 - x0, dy = y1 - y0, n = dx * dx + dy * dy;
        return n > 0 ? ((x - x0) * dx + (y - y0) * dy) / n : 0;
    },
};
globalThis.RungeKuttaStepInfo = class { constructor(t, s, m) { this.time = t; this.steps = s; this.max = m; } };
globalThis.drawInteractiveTraces = () => {};

let out = [];
globalThis.GeomApplet = class {
    constructor() {
        this.currentDraggable = -1;
        this.dragHandlesList = [];
        this._isThreeD = false;
        this._graphics = {
            addPoint: (m, x, y) => out.push(['3d', x, y]),
            addLine: () => {},
        };
    }
    RungeKutta(n, f, y, h) { const dy = new Array(n).fill(0); f(0, y, dy); return y.map((v, i) => v + h * dy[i]); }
    drawPoint(m, ctx, x, y) { out.push(['2d', x, y]); }
    drawString() {}
    drawLine() {}
    drawInfiniteLine() {}
    drawCircle() {}
    drawConic() {}
    addInfiniteLine3D() {}
    drawMass() {}
};
// Page-form drawing of the objects that keep their page code.
for (const name of ['drawFunction', 'drawCurve', 'submitBeginPath', 'submitMoveTo', 'submitLineTo', 'submitStroke',
                    'submitFill', 'submitPolyLine', 'submitPolyLineReverse', 'drawPolygon'])
    globalThis[name] = () => {};
globalThis.safePow = Math.pow;
globalThis.rangeVal = (slider, range, value) => value;
globalThis.onAnimate = () => {};
globalThis.qzFiniteOr = (compute, fallback) => {
    try { const v = compute(); return Number.isFinite(v) ? v : fallback; } catch (e) { return fallback; }
};
globalThis.simulationOn = false;
globalThis.Point = class { constructor(x, y) { this.x = x; this.y = y; } };

let failed = 0;
for (const file of process.argv.slice(2)) {
    const name = path.basename(file, '.js');
    try {
        const module = require(path.resolve(file));
        const Applet = Object.values(module)[0];
        const applet = new Applet();
        // The objects' coordinates start at their solved values: forget them,
        // so that what is drawn is what the recalculation computes.
        for (const key of Object.keys(applet))
            if (/^JGOB[0-9]+[XY]$/.test(key)) applet[key] = NaN;
        applet.recalcGeometry();
        applet.updateInputsOnMouseMove(false);
        out = [];
        // The output displays' page code needs the page's elements, which
        // this host has not: such a failure is reported apart.
        for (const threeD of [false, true]) {
            applet._isThreeD = threeD;
            try {
                applet.drawShapes(null, null, null, null);
            } catch (e) {
                console.log(`${name} pageerror ${String(e && e.message).replace(/\s+/g, ' ')}`);
            }
        }
        if (typeof applet.resetSimulation === 'function') {
            applet.resetSimulation();
            applet.advanceSimulation(0);
        }
        for (const [kind, x, y] of out) console.log(`${name} ${kind} ${x.toPrecision(17)} ${y.toPrecision(17)}`);
    } catch (e) {
        console.log(`${name} error ${String(e && e.message).replace(/\s+/g, ' ')}`);
        failed = 1;
    }
}
process.exit(failed);
