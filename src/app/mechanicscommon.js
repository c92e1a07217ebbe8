// ---------------------------------------------------------------------------
// Mechanics Section: recorded data sets with their tables and graphs, and the
// adaptive Runge-Kutta integrator that advanceSimulation calls every frame.
//
// It follows the common library in the same global scope and uses its Point,
// BoundingBox, Tran2DMatrix, setMatrices, transformCoord,
// getSingleAxisGridSpacing, drawLine and drawPolyLine. State arrays hold
// coordinate and velocity pairs: coordinates at even indices, velocities at
// odd ones.
// ---------------------------------------------------------------------------

var lower_acc_difference = 0.0000001;
var upper_acc_difference = 0.001;

// ---------------------------------------------------------------------------
// Data sets
// ---------------------------------------------------------------------------

// The capacity is kept even, so that halving a full set leaves a whole number of rows.
function DataSet(ncols, max_size, style, fixed, ndp, names) {
    var capacity = Math.max(2, Math.ceil(Number(max_size)) || 2);
    if (capacity % 2 != 0) capacity++;
    this.ncols = ncols;
    this.max_data_points = capacity;
    this.style = style;
    this.fixed = fixed;
    this.ndp = ndp;
    this.data = [];
    for (var i = 0; i < ncols; i++) this.data.push([]);
    this.next_data_point = 0;
    this.interval = 1;
    this.count = 0;
    this.names = names;
}

function CreateDataSet(ncols, max_size, style, fixed, ndp, names) {
    return new DataSet(ncols, max_size, style, fixed, ndp, names);
}

DataSet.prototype.ClearDataSet = function () {
    this.next_data_point = 0;
    this.count = 0;
    this.interval = 1;
};

DataSet.prototype.AsString = function (x) {
    return this.fixed ? Number(x).toFixed(this.ndp) : Number(x).toPrecision(this.ndp);
};

DataSet.prototype.AddData = function () {
    if (this.next_data_point >= this.max_data_points) this.ReduceDataSet();
    this.count++;
    if (this.count < this.interval) return;
    this.count = 0;
    for (var i = 0; i < this.ncols; i++) this.data[i][this.next_data_point] = arguments[i];
    this.next_data_point++;
};

DataSet.prototype.ReduceDataSet = function () {
    var i, j;
    if (this.style == "sliding window") {
        for (i = 0; i < this.ncols; i++) {
            for (j = 1; j < this.max_data_points; j++) this.data[i][j - 1] = this.data[i][j];
        }
        this.next_data_point = this.max_data_points - 1;
        return;
    }
    var half = this.max_data_points / 2;
    for (i = 0; i < this.ncols; i++) {
        for (j = 0; j < half; j++) this.data[i][j] = this.data[i][2 * j];
    }
    this.next_data_point = half;
    this.interval *= 2;
    this.count++;
};

DataSet.prototype.AsTable = function () {
    var lines = [this.names.join("\t")];
    for (var j = 0; j < this.next_data_point; j++) {
        var row = [];
        for (var i = 0; i < this.ncols; i++) row.push(this.AsString(this.data[i][j]));
        lines.push(row.join("\t"));
    }
    return lines.join("\n");
};

DataSet.prototype.AsGraph = function () {
    var points = [];
    if (this.ncols < 2) return points;
    var xs = this.data[this.ncols - 2];
    var ys = this.data[this.ncols - 1];
    for (var j = 0; j < this.next_data_point; j++) points.push(new Point(xs[j], ys[j]));
    return points;
};

DataSet.prototype.UpdateTable = function (textarea) {
    if (!textarea || textarea.style.display == "none") return;
    textarea.value = this.AsTable();
};

function qzFillBox(ctx, left, top, right, bottom, fill) {
    ctx.beginPath();
    ctx.moveTo(left, top);
    ctx.lineTo(right, top);
    ctx.lineTo(right, bottom);
    ctx.lineTo(left, bottom);
    ctx.lineTo(left, top);
    ctx.fillStyle = fill;
    ctx.fill();
    ctx.strokeStyle = "#000000";
    ctx.lineWidth = 1;
    ctx.stroke();
}

// Grey grid lines about three to the box and their labels beside the graph box:
// horizontal lines labelled on the left, or vertical ones labelled below.
function qzGraphGrid(ctx, TranMat, wrld, scrn, vertical) {
    var low = vertical ? wrld.xmin : wrld.ymin, high = vertical ? wrld.xmax : wrld.ymax;
    var size = high - low;
    if (!(size > 0) || !isFinite(size)) return;
    var spacing = getSingleAxisGridSpacing(size, 3);
    if (!(spacing > 0) || !isFinite(spacing)) return;
    ctx.textAlign = vertical ? "center" : "right";
    ctx.textBaseline = vertical ? "top" : "middle";
    for (var v = Math.ceil(low / spacing) * spacing; v < high; v += spacing) {
        if (vertical) drawLine(TranMat, ctx, v, wrld.ymin, v, wrld.ymax, "#808080", 1, 0);
        else drawLine(TranMat, ctx, wrld.xmin, v, wrld.xmax, v, "#808080", 1, 0);
        var p = transformCoord(TranMat, vertical ? v : wrld.xmin, vertical ? wrld.ymin : v);
        ctx.fillStyle = "#808080";
        if (vertical) ctx.fillText(v.toPrecision(3), p.x, scrn.ymax + 3);
        else ctx.fillText(v.toPrecision(3), scrn.xmin - 3, p.y);
    }
}

DataSet.prototype.DrawGraph = function (canvas, clrStr, thickness) {
    if (!canvas || canvas.style.display == "none") return;
    canvas.width = canvas.width;
    var ctx = canvas.getContext("2d");
    var w = canvas.width, h = canvas.height;
    var points = this.AsGraph();
    var wrld = new BoundingBox(0, 0, 0, 0);
    for (var i = 0; i < points.length; i++) wrld.extend(points[i].x, points[i].y);
    if (points.length < 2) wrld.extend(0, 0);
    if (points.length == 0) wrld.extend(1, 1);
    wrld.expand(this.ncols > 2 ? 0.1 : 0, 0.1);
    var scrn = new BoundingBox(0.125 * w, 0.025 * h, 0.975 * w, 0.9 * h);
    var TranMat = new Tran2DMatrix(1, 0, 0, 1, 0, 0);
    var InvTranMat = new Tran2DMatrix(1, 0, 0, 1, 0, 0);
    setMatrices(wrld, scrn, TranMat, InvTranMat);
    qzFillBox(ctx, 0.5, 0.5, w - 0.5, h - 0.5, "rgba(255, 255, 255, 1.00)");
    qzFillBox(ctx, scrn.xmin, scrn.ymin, scrn.xmax, scrn.ymax, "rgba(220, 220, 220, 1.00)");
    ctx.font = "10px sans-serif";
    qzGraphGrid(ctx, TranMat, wrld, scrn, false);
    qzGraphGrid(ctx, TranMat, wrld, scrn, true);
    drawPolyLine(TranMat, ctx, points, clrStr, thickness);
};

// Cycles graph, table, nothing; answers the glyph of the toggle button.
function ToggleDataDisplay(dataset, graph, table) {
    if (graph.style.display != "none") {
        graph.style.display = "none";
        table.style.display = "inline";
        dataset.UpdateTable(table);
        return "&#9650";
    }
    if (table.style.display != "none") {
        table.style.display = "none";
        return "&#9660";
    }
    graph.style.display = "inline";
    dataset.DrawGraph(graph, "#0000ff", 2);
    return "&#9654";
}

// ---------------------------------------------------------------------------
// Adaptive Runge-Kutta integration
// ---------------------------------------------------------------------------

function RungeKuttaStepInfo(t, steps, max_steps) {
    this.t = t;
    this.steps = steps;
    this.max_steps = max_steps;
}

var RKStepInfo = new RungeKuttaStepInfo(0, 1, 64);

function RungeKuttaState(n, y, t, steps_left, dh) {
    this.n = n;
    this.y = y.slice(0, n);
    this.t = t;
    this.steps_left = steps_left;
    this.dh = dh;
}

// One step of size h from time t: the new state in 0..n-1, the derivatives at
// the start in n..2n-1.
function RungeKuttaStep(n, f, y_in, t, h, useEuler) {
    var i;
    var y = y_in.slice(0, n);
    var ff = new Array(n).fill(0);
    f(t, y, ff);
    var result = new Array(2 * n);
    for (i = 0; i < n; i++) result[n + i] = ff[i];
    if (useEuler) {
        // Semi-implicit Euler: the new velocity moves the coordinate.
        for (i = 0; i < n; i++) result[i] = y[i];
        for (i = 1; i < n; i += 2) {
            result[i] = y[i] + h * ff[i];
            result[i - 1] = y[i - 1] + h * result[i];
        }
        return result;
    }
    var k1 = new Array(n), k2 = new Array(n), k3 = new Array(n), k4 = new Array(n);
    var tmp = new Array(n);
    var d = new Array(n).fill(0);
    for (i = 0; i < n; i++) {
        k1[i] = h * ff[i];
        tmp[i] = y[i] + 0.5 * k1[i];
    }
    f(t + 0.5 * h, tmp, d);
    for (i = 0; i < n; i++) {
        k2[i] = h * d[i];
        tmp[i] = y[i] + 0.5 * k2[i];
    }
    d = new Array(n).fill(0);
    f(t + 0.5 * h, tmp, d);
    for (i = 0; i < n; i++) {
        k3[i] = h * d[i];
        tmp[i] = y[i] + k3[i];
    }
    d = new Array(n).fill(0);
    f(t + h, tmp, d);
    for (i = 0; i < n; i++) {
        k4[i] = h * d[i];
        result[i] = y[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) / 6;
    }
    return result;
}

// One sub-step taken; an entry that is not a number keeps the old value.
function RungeKuttaAdvance(state, yy) {
    state.steps_left--;
    for (var i = 0; i < state.n; i++) {
        if (!isNaN(yy[i])) state.y[i] = yy[i];
    }
    state.t += state.dh;
}

// -2: y1 has a NaN; -1: the two differ by more than the upper bound; 1: by no
// more than the lower bound anywhere; 0 otherwise.
function RungeKuttaTest(n, yy, y1) {
    var i;
    for (i = 0; i < n; i++) {
        if (isNaN(y1[i])) return -2;
    }
    var largest = 0;
    for (i = 0; i < n; i++) {
        var diff = Math.abs(yy[i] - y1[i]);
        if (isNaN(diff)) diff = Infinity;
        if (diff > largest) largest = diff;
    }
    if (largest > upper_acc_difference) return -1;
    if (largest <= lower_acc_difference) return 1;
    return 0;
}

function qzHasNaN(n, y) {
    for (var i = 0; i < n; i++) {
        if (isNaN(y[i])) return true;
    }
    return false;
}

// Advances y_in over h in sub-steps whose number follows the step-doubling test.
function RungeKuttaAdaptiveStep(n, f, y_in, h, stepinfo) {
    var state = new RungeKuttaState(n, y_in, stepinfo.t, stepinfo.steps, h / stepinfo.steps);
    while (state.steps_left > 0) {
        var dh = state.dh;
        var yy = RungeKuttaStep(n, f, state.y, state.t, dh, false);
        var y0 = RungeKuttaStep(n, f, state.y, state.t, 0.5 * dh, false);
        var y1 = RungeKuttaStep(n, f, y0, state.t + 0.5 * dh, 0.5 * dh, false);
        var test = RungeKuttaTest(n, yy, y1);
        if (test < 0) {
            if (stepinfo.steps < stepinfo.max_steps) {
                stepinfo.steps *= 2;
                state.steps_left *= 2;
                state.dh *= 0.5;
                continue;
            }
            if (test == -2) RungeKuttaAdvance(state, RungeKuttaStep(n, f, state.y, state.t, dh, true));
            else RungeKuttaAdvance(state, y1);
            continue;
        }
        if (test == 0 || stepinfo.steps <= 2) {
            RungeKuttaAdvance(state, y1);
            continue;
        }
        RungeKuttaAdvance(state, y1);
        if (state.steps_left % 2 != 0) {
            var next = RungeKuttaStep(n, f, state.y, state.t, dh, false);
            if (qzHasNaN(n, next)) next = RungeKuttaStep(n, f, state.y, state.t, dh, true);
            RungeKuttaAdvance(state, next);
        }
        stepinfo.steps /= 2;
        state.steps_left /= 2;
        state.dh *= 2;
    }
    return state.y;
}

// The equal pieces an interval of length h is taken in, so that each is at most 1/60 s and at
// most 1/64 of the period of the figure's stiffest motion (MechanicsStiffestRate, 0 or absent
// for none): the adaptive sub-steps alone would let a stiff spring of small amplitude lose its
// energy. A motion that would ask for more than 512 is too stiff to follow (the panel says so)
// and gets the pieces of the time alone.
function qzPiecesFor(h) {
    if (!(h > 0) || !isFinite(h)) return 1;
    var rate = typeof MechanicsStiffestRate != "undefined" ? Number(MechanicsStiffestRate) : 0;
    var pieces = Math.ceil(h * 60);
    var asked = rate > 0 && isFinite(rate * h) ? Math.ceil((64 * h) / ((2 * Math.acos(-1)) / rate)) : 0;
    if (asked <= 512) pieces = Math.max(pieces, asked);
    if (!(pieces > 1)) return 1;
    return Math.min(pieces, 512);
}

// y advanced over h in the given number of equal pieces from stepinfo.t, which ends at the
// last piece's end; the sub-step count carries over from piece to piece.
function qzStepInPieces(n, f, y, h, stepinfo, pieces) {
    var piece = h / pieces;
    var state = y.slice(0, n);
    for (var k = 0; k < pieces; k++) {
        state = RungeKuttaAdaptiveStep(n, f, state, piece, stepinfo);
        stepinfo.t += piece;
    }
    return state;
}

function qzSameIntegratorState(n, a, b) {
    if (!a || !b) return false;
    for (var i = 0; i < n; i++) {
        if (!(a[i] === b[i] || (isNaN(a[i]) && isNaN(b[i])))) return false;
    }
    return true;
}

// The page's entry point: the state is advanced over h and written back into y. A page that
// plays a drawing's simulation (MechanicsFrameStep above 0) carries its motion on the drawing's
// frame times, each frame step taken in MechanicsPieces equal pieces as the drawing takes it, so
// that at those times the page and the drawing show one state; the state shown between them is
// integrated from the last one reached. A state changed from outside (a reset, a drag) starts
// the frame times anew from where it stands.
function RungeKutta(n, f, y, h, stepinfo) {
    var grid = typeof MechanicsFrameStep != "undefined" ? Number(MechanicsFrameStep) : 0;
    var result, i;
    if (!(grid > 0) || !isFinite(h) || !(h >= 0)) {
        var start = stepinfo.t;
        result = isFinite(h) ? qzStepInPieces(n, f, y, h, stepinfo, qzPiecesFor(h)) : y.slice(0, n);
        stepinfo.t = start + h;
    } else {
        var target = stepinfo.t + h;
        var frames = stepinfo.frames;
        if (!frames || !qzSameIntegratorState(n, y, frames.shown))
            frames = stepinfo.frames = {base: y.slice(0, n), t: stepinfo.t, steps: stepinfo.steps, shown: null};
        var pieces = typeof MechanicsPieces != "undefined" && MechanicsPieces > 1 ? MechanicsPieces : 1;
        var margin = 1e-9 * grid;
        while (frames.t + grid <= target + margin) {
            var committed = new RungeKuttaStepInfo(frames.t, frames.steps, stepinfo.max_steps);
            frames.base = qzStepInPieces(n, f, frames.base, grid, committed, pieces);
            frames.t = committed.t;
            frames.steps = committed.steps;
        }
        var rest = target - frames.t;
        if (rest > margin) {
            var between = new RungeKuttaStepInfo(frames.t, frames.steps, stepinfo.max_steps);
            result = qzStepInPieces(n, f, frames.base, rest, between, qzPiecesFor(rest));
            stepinfo.t = target;
        } else {
            result = frames.base.slice(0, n);
            stepinfo.t = frames.t;
        }
        stepinfo.steps = frames.steps;
        frames.shown = result.slice(0, n);
    }
    for (i = 0; i < n; i++) y[i] = result[i];
    return result;
}
