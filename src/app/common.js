// ---------------------------------------------------------------------------
// Common page library: mathematics, view, drawing and the page runtime.
//
// It shares one global scope with the generated script that precedes it: the
// generated code calls these functions by name, and this library calls init,
// setMinBounds, drawShapes, computeGeometry, updateInputs,
// updateInputsOnMouseMove, updateOutputs and updateTimers, which the generated
// script defines. Strict mode stays off on purpose: generated slider code
// assigns a direction variable that it never declares. The library's own helpers
// begin with "qz", so that they do not take names a figure may give its variables.
// ---------------------------------------------------------------------------

var commonGlobal = {};
var firstTimeIn = 1;
var smallnumber = 1e-6;

// ---------------------------------------------------------------------------
// Mathematics
// ---------------------------------------------------------------------------

function arccos(x) {
    return Math.acos(x);
}

function arcsin(x) {
    return Math.asin(x);
}

function arctan(x) {
    return Math.atan(x);
}

function arcsec(x) {
    var u = Math.asin(Math.sqrt(x * x - 1) / x);
    if (x > 1) return u;
    if (x < -1) return Math.PI + u;
    return NaN;
}

// Below -1 the result lies between -pi and -pi/2, as the generated pages expect.
function arccsc(x) {
    var u = Math.acos(Math.sqrt(x * x - 1) / x);
    if (x > 1) return u;
    if (x < -1) return -u;
    return NaN;
}

function sinh(x) {
    return (Math.exp(x) - Math.exp(-x)) / 2;
}

function cosh(x) {
    return (Math.exp(x) + Math.exp(-x)) / 2;
}

function tanh(x) {
    return -1 + 2 / (1 + Math.exp(-2 * x));
}

function arcsinh(x) {
    return Math.log(x + Math.sqrt(1 + x * x));
}

function arccosh(x) {
    return Math.log(x + Math.sqrt(x * x - 1));
}

function arctanh(x) {
    return Math.log(Math.sqrt((1 + x) / (1 - x)));
}

// log(x) is the natural logarithm; log(x, b) the logarithm of x to the base b.
function log() {
    if (arguments.length >= 2) return Math.log(arguments[0]) / Math.log(arguments[1]);
    if (arguments.length == 1) return Math.log(arguments[0]);
    return NaN;
}

function log10(x) {
    return Math.log(x) / Math.LN10;
}

// A power as the solver takes it: the power itself where it is a number. A tiny base whose power
// is none (0 to a power below 0, a root of a rounding error below 0) gives 0. A tiny base whose
// power is a number keeps it: a figure's small length squared may divide (a parabola whose focus
// nears its vertex has coefficients of its squared offsets), and 0 there would make the
// coefficients infinite where the solver builds the figure.
function safePow(a, b) {
    var r = Math.pow(a, b);
    if (isFinite(r) || !(Math.abs(a) < 1E-8)) return r;
    return 0;
}

// ---------------------------------------------------------------------------
// Infix powers: "x^2" becomes "pow(x,2)". Only * + - / and brackets bound an
// operand; a comma does not, so "f(a,b^2)" keeps the comma inside the base.
// ---------------------------------------------------------------------------

function PowerOperandStart(str, hat_pos) {
    var depth = 0;
    for (var i = hat_pos - 1; i >= 0; i--) {
        var c = str.charAt(i);
        if (c == ")") {
            depth++;
        } else if (c == "(") {
            depth--;
            if (depth < 0) return i + 1;
        } else if (depth == 0 && (c == "*" || c == "+" || c == "-" || c == "/")) {
            return i + 1;
        }
    }
    return 0;
}

// The inclusive end of the exponent.
function PowerOperandEnd(str, hat_pos) {
    var depth = 0;
    for (var i = hat_pos + 1; i < str.length; i++) {
        var c = str.charAt(i);
        if (c == "(") {
            depth++;
        } else if (c == ")") {
            depth--;
            if (depth < 0) return i - 1;
        } else if (depth == 0 && (c == "*" || c == "+" || c == "-" || c == "/" || c == "^")) {
            return i - 1;
        }
    }
    return str.length - 1;
}

// Each rewrite removes one "^" and adds none, so the scan ends.
function ReplaceInfixPower(str) {
    var p = 1;
    while (p < str.length - 1) {
        if (str.charAt(p) == "^") {
            var start = PowerOperandStart(str, p);
            var end = PowerOperandEnd(str, p);
            str = str.substring(0, start) + "pow(" + str.substring(start, p) + "," + str.substring(p + 1, end + 1) + ")" +
                  str.substring(end + 1);
            p = 2;
        } else {
            p++;
        }
    }
    return str;
}

// ---------------------------------------------------------------------------
// Small types
// ---------------------------------------------------------------------------

function Point(x, y) {
    this.x = x;
    this.y = y;
}

// A drag handle: centre in world coordinates, radius in screen pixels.
function Circle(x, y, r) {
    this.x = x;
    this.y = y;
    this.radius = r;
}

function Parabola(vx, vy, fx, fy) {
    this.type = "parabola";
    this.vx = vx;
    this.vy = vy;
    this.fx = fx;
    this.fy = fy;
}

function LinePair(A0, B0, C0, A1, B1, C1) {
    this.type = "line pair";
    this.A0 = A0;
    this.B0 = B0;
    this.C0 = C0;
    this.A1 = A1;
    this.B1 = B1;
    this.C1 = C1;
}

function Hyperbola(f0x, f0y, f1x, f1y, p0x, p0y) {
    this.type = "hyperbola";
    this.f0x = f0x;
    this.f0y = f0y;
    this.f1x = f1x;
    this.f1y = f1y;
    this.p0x = p0x;
    this.p0y = p0y;
}

function Ellipse(centerx, centery, p0x, p0y, minor) {
    this.type = "ellipse";
    this.centerx = centerx;
    this.centery = centery;
    this.p0x = p0x;
    this.p0y = p0y;
    this.minor = minor;
}

function BoundingBox(xmin, ymin, xmax, ymax) {
    this.xmin = xmin;
    this.ymin = ymin;
    this.xmax = xmax;
    this.ymax = ymax;
    this.started = false;
    this.iLinesStarted = false;
}

// Non-finite points are ignored; the first accepted point sets all four bounds.
BoundingBox.prototype.extend = function (x, y) {
    if (!isFinite(x) || !isFinite(y)) return;
    if (!this.started) {
        this.xmin = this.xmax = x;
        this.ymin = this.ymax = y;
        this.started = true;
        return;
    }
    if (x < this.xmin) this.xmin = x;
    if (x > this.xmax) this.xmax = x;
    if (y < this.ymin) this.ymin = y;
    if (y > this.ymax) this.ymax = y;
};

BoundingBox.prototype.expand = function (dx, dy) {
    var hw = 0.5 * dx * (this.xmax - this.xmin);
    var hh = 0.5 * dy * (this.ymax - this.ymin);
    this.xmin -= hw;
    this.xmax += hw;
    this.ymin -= hh;
    this.ymax += hh;
};

function Tran2DMatrix(m11, m12, m21, m22, dx, dy) {
    this.m11 = m11;
    this.m12 = m12;
    this.m21 = m21;
    this.m22 = m22;
    this.dx = dx;
    this.dy = dy;
}

// Maps box source onto box dest with y reversed: source.ymax goes to dest.ymin.
Tran2DMatrix.prototype.setMatrix = function (source, dest) {
    this.m11 = (dest.xmax - dest.xmin) / (source.xmax - source.xmin);
    this.m12 = 0;
    this.m21 = 0;
    this.m22 = (dest.ymax - dest.ymin) / (source.ymin - source.ymax);
    this.dx = dest.xmin - this.m11 * source.xmin;
    this.dy = dest.ymin - this.m22 * source.ymax;
};

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

function isTiny(x) {
    return Math.abs(x) < smallnumber;
}

function lerp(x0, x1, y0, y1, x) {
    if (x == x1) return y1;
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

// Half-width and length of an arrowhead in pixels.
function getArrowDim() {
    return new Point(0.8 * 10, 3.2 * 10);
}

// The sign of the result follows the operands; callers take the absolute value.
function getGCD(val1, val2) {
    var a = val1, b = val2;
    while (b != 0 && isFinite(b)) {
        var r = a % b;
        a = b;
        b = r;
    }
    return a;
}

function setCvsOffset() {
    var rect = commonGlobal.canvas.getBoundingClientRect();
    commonGlobal.cvsMinX = rect.left;
    commonGlobal.cvsMinY = rect.top;
}

// A range input holds its value on its step grid only. While the slider shows
// the grid point of the variable's current value, the variable keeps that exact
// value; a move of the reader's (a step or more) gives the slider's value. A
// slider of any step keeps its value to some 15 digits only: while it shows the
// current value so rounded, the variable keeps that value to the last digit, as
// the figure computes with it.
function rangeVal(slider, rng, current) {
    const shown = eval(slider.value);
    const step = Number(slider.step);
    if (typeof current === "number" && isFinite(step) && step > 0 && Math.abs(shown - current) < step / 2)
        return current;
    const width = Math.abs(rng.y - rng.x);
    if (typeof current === "number" && isFinite(current) && !(step > 0) &&
        Math.abs(shown - current) <= 1e-13 * Math.max(Math.abs(current), isFinite(width) ? width : 0))
        return current;
    return shown;
}

// The markup's value was already snapped to the markup's coarse step. The slider
// takes any value between its exact limits, so that the figure's own value, put
// back in here, and every value a reader or a play button gives stay as they are.
function correctSlider(slider, range, current) {
    if (isFinite(range.x) && isFinite(range.y) && range.y > range.x) {
        slider.min = range.x;
        slider.max = range.y;
    }
    slider.step = "any";
    if (typeof current === "number" && isFinite(current)) slider.value = current;
}

// The angle a (from atan2, in (-pi, pi]) on the turn nearest the angle near:
// the page's formulas may hold half angles, and an angle read back from the
// figure must keep the turn the solver gave it. An a that is near but for
// rounding gives near itself, so that a figure recomputed from itself stays
// as it is to the last digit. Without a number near, a.
function qzNearTurn(a, near) {
    if (typeof near !== "number" || !isFinite(near) || !isFinite(a)) return a;
    var turned = a + 2 * Math.PI * Math.round((near - a) / (2 * Math.PI));
    return Math.abs(turned - near) <= 1e-12 * Math.max(1, Math.abs(near)) ? near : turned;
}

// The angle of the vector (x, y) on the turn nearest the angle near, as qzNearTurn; a vector
// of no length has no direction, and near stays.
function qzAngleNear(y, x, near) {
    if (y === 0 && x === 0 && typeof near === "number" && isFinite(near)) return near;
    return qzNearTurn(Math.atan2(y, x), near);
}

// Whether a handle left the point that the page last put it on.
function qzHandleMoved(handle, x, y) {
    return handle.x !== x || handle.y !== y;
}

function transformCoord(mat, x, y) {
    return new Point(mat.m11 * x + mat.m12 * y + mat.dx, mat.m21 * x + mat.m22 * y + mat.dy);
}

// ---------------------------------------------------------------------------
// Projections: the parameter of the point of an object nearest to (x, y).
// ---------------------------------------------------------------------------

function parameterOnCircle(x, y, cx, cy) {
    return Math.atan2(y - cy, x - cx);
}

function parameterOnFunction(x, y) {
    return x;
}

function parameterOnLine(x, y, A, B, C) {
    return (B * x - A * y) / (A * A + B * B);
}

function parameterOnSegment(x, y, x0, y0, x1, y1) {
    var ux = x1 - x0, uy = y1 - y0;
    var L = ux * ux + uy * uy;
    if (isTiny(L)) return 0;
    return ((x - x0) * ux + (y - y0) * uy) / L;
}

function distanceToPointSquared(x, y, x0, y0) {
    return (x - x0) * (x - x0) + (y - y0) * (y - y0);
}

function distanceToPoint(x, y, x0, y0) {
    var d2 = distanceToPointSquared(x, y, x0, y0);
    if (isTiny(d2)) return 0;
    return Math.sqrt(d2);
}

// The coarse search finds the nearest point to within a few thousandths of the range; Newton
// steps on the parameter then take it to the foot of the perpendicular, as the solver places a
// point on a curve from where it stands.
function parameterOnCurve(x, y, f, g, start, end) {
    var t = parameterOnCurveRecursive(x, y, f, g, start, end, 100, 2);
    return t === undefined ? t : qzFootOnCurve(x, y, f, g, Math.min(start, end), Math.max(start, end), t,
                                               Math.abs(end - start) / 100);
}

// Newton steps from the parameter t towards the foot of the perpendicular from (x, y) on
// the curve (f(t), g(t)), within [lo, hi], each no longer than reach: a step that does not bring
// the point nearer is halved, and the search stops where the parameter no longer moves.
function qzFootOnCurve(x, y, f, g, lo, hi, t, reach) {
    var at = function (v) {
        return [f(v), g(v)];
    };
    var gap = function (q) {
        return (q[0] - x) * (q[0] - x) + (q[1] - y) * (q[1] - y);
    };
    var q = at(t), best = gap(q);
    if (!isFinite(best)) return t;
    for (var k = 0; k < 40 && best > 0; k++) {
        var h = 1e-6 * Math.max(1, Math.abs(t));
        var ahead = at(t + h), behind = at(t - h);
        var dx = (ahead[0] - behind[0]) / (2 * h), dy = (ahead[1] - behind[1]) / (2 * h);
        var speed = dx * dx + dy * dy;
        if (!(speed > 0) || !isFinite(speed)) break;
        // The curve's bend under the point, without which a step closes in on the foot by only
        // a share of the way.
        var wide = 1e-4 * Math.max(1, Math.abs(t));
        var farAhead = at(t + wide), farBehind = at(t - wide);
        var bend = speed + (q[0] - x) * (farAhead[0] - 2 * q[0] + farBehind[0]) / (wide * wide) +
                   (q[1] - y) * (farAhead[1] - 2 * q[1] + farBehind[1]) / (wide * wide);
        var step = -((q[0] - x) * dx + (q[1] - y) * dy) / (bend > 0 && isFinite(bend) ? bend : speed);
        if (!isFinite(step)) break;
        if (Math.abs(step) > reach) step = step < 0 ? -reach : reach;
        var taken = false;
        for (var halve = 0; halve < 30 && !taken; halve++, step /= 2) {
            var next = Math.min(hi, Math.max(lo, t + step));
            if (next === t) break;
            var c = at(next), c_gap = gap(c);
            if (c_gap < best) {
                t = next;
                q = c;
                best = c_gap;
                taken = true;
            }
        }
        if (!taken || Math.abs(step) <= 1e-15 * Math.max(1, Math.abs(t))) break;
    }
    return t;
}

// Samples the curve, keeps the first nearest finite sample, then searches again
// around it with 10 segments per further level.
function parameterOnCurveRecursive(x, y, f, g, start, end, NUM_SEGS, level) {
    var dt = (end - start) / NUM_SEGS;
    var best;
    var bestDist = Infinity;
    var t = start;
    for (var i = 0; i <= NUM_SEGS; i++) {
        var px = f(t), py = g(t);
        if (isFinite(px) && isFinite(py)) {
            var d = distanceToPointSquared(px, py, x, y);
            if (best === undefined || d < bestDist) {
                best = t;
                bestDist = d;
            }
        }
        t += dt;
    }
    if (best !== undefined && level > 0) {
        var lo = Math.max(Math.min(start, end), best - Math.abs(dt));
        var hi = Math.min(Math.max(start, end), best + Math.abs(dt));
        var refined = parameterOnCurveRecursive(x, y, f, g, lo, hi, 10, level - 1);
        if (refined !== undefined) best = refined;
    }
    return best;
}

function parameterOnParabola(x, y, vx, vy, fx, fy) {
    var u = fx - vx, v = fy - vy;
    var a = x - vx, b = y - vy;
    var uu = u * u + v * v;
    if (isTiny(uu)) return 0;
    return (a * v - b * u) / (2 * uu);
}

// The two branches are searched apart, each away from the poles of the
// parametrisation at +-pi/2.
function parameterOnHyperbola(x, y, ff, gg) {
    var t0 = parameterOnCurve(x, y, ff, gg, -1.57, 1.57);
    if (t0 < 0) t0 += 2 * Math.PI;
    var t1 = parameterOnCurve(x, y, ff, gg, Math.PI - 1.57, Math.PI + 1.57);
    var d0 = distanceToPointSquared(ff(t0), gg(t0), x, y);
    var d1 = distanceToPointSquared(ff(t1), gg(t1), x, y);
    return d0 < d1 ? t0 : t1;
}

// Where the solver puts a point that stands at (x, y) on the central conic
// A x^2 + B y^2 + 2 C x y + 2 D x + 2 E y + F = 0: on an ellipse, where the ray from the centre
// through the point meets it; on a hyperbola, the point of the branch on the point's side at the
// same offset from the transverse axis. Null where there is none.
function qzCentralConicFoot(x, y, A, B, C, D, E, F, hyperbola) {
    var det = A * B - C * C;
    if (!(Math.abs(det) > 0)) return null;
    var cx = (C * E - B * D) / det, cy = (C * D - A * E) / det;
    var k = F + D * cx + E * cy;
    var dx = x - cx, dy = y - cy;
    if (!hyperbola) {
        var n = Math.hypot(dx, dy);
        var ux = n * n > 1e-12 ? dx / n : 1, uy = n * n > 1e-12 ? dy / n : 0;
        var s = -k / (A * ux * ux + B * uy * uy + 2 * C * ux * uy);
        if (!(s > 0) || !isFinite(s)) return null;
        return [cx + Math.sqrt(s) * ux, cy + Math.sqrt(s) * uy];
    }
    // The axes are the eigenvectors of [[A, C], [C, B]]; the transverse one is where the
    // conic's value falls to 0 from the centre's.
    var r = Math.hypot(A - B, 2 * C);
    var l1 = (A + B + r) / 2, l2 = (A + B - r) / 2;
    var theta = 0.5 * Math.atan2(2 * C, A - B);
    var e1 = [Math.cos(theta), Math.sin(theta)], e2 = [-Math.sin(theta), Math.cos(theta)];
    var transverse = -k / l1 > 0 ? [e1, l1, e2, l2] : [e2, l2, e1, l1];
    var t = transverse[0], lt = transverse[1], c = transverse[2], lc = transverse[3];
    var along = dx * t[0] + dy * t[1], across = dx * c[0] + dy * c[1];
    var square = (-k - lc * across * across) / lt;
    if (!(square >= 0) || !isFinite(square)) return null;
    var reach = (along < 0 ? -1 : 1) * Math.sqrt(square);
    return [cx + reach * t[0] + across * c[0], cy + reach * t[1] + across * c[1]];
}

function parameterOnConic(x, y, A, B, C, D, E, F, ff, gg) {
    var conic = findConic(A, B, C, D, E, F);
    if (!conic) return;
    if (conic.type == "parabola") return parameterOnParabola(x, y, conic.vx, conic.vy, conic.fx, conic.fy);
    var hyperbola = conic.type == "hyperbola";
    if (hyperbola || conic.type == "ellipse") {
        var foot = qzCentralConicFoot(x, y, A, B, C, D, E, F, hyperbola);
        if (foot) {
            x = foot[0];
            y = foot[1];
        }
    }
    if (hyperbola) return parameterOnHyperbola(x, y, ff, gg);
    return parameterOnCurve(x, y, ff, gg, 0, 2 * Math.PI);
}

// ---------------------------------------------------------------------------
// Conics A x^2 + B y^2 + 2C xy + 2D x + 2E y + F = 0
// ---------------------------------------------------------------------------

function findConic(A, B, C, D, E, F) {
    // The quadratic part scaled to a largest coefficient of 1, whatever the figure's size: the
    // tests below are on that scale (a large figure's coefficients are all tiny).
    var u = Math.max(Math.abs(A), Math.abs(B), Math.abs(C));
    if (u > 0 && isFinite(u)) {
        var s = 1 / u;
        A *= s;
        B *= s;
        C *= s;
        D *= s;
        E *= s;
        F *= s;
    }
    var d1 = A * B - C * C;
    var d2 = F * A - D * D;
    var d3 = C * E - D * B;
    var d4 = D * C - A * E;
    var EPSILON = 1e-5;

    if (Math.abs(d1) < EPSILON) {
        var d5 = B * F - E * E;
        var d6 = E * D - F * C;
        var n = d3 * d3 + d4 * d4;
        var vx = (d3 * d3 * d3 * d5 + 2 * d4 * d4 * d4 * d6 + d4 * d4 * d3 * (2 * d5 - d2)) / (2 * n * n);
        var vy = (d4 * d4 * d4 * d2 + 2 * d3 * d3 * d3 * d6 + d3 * d3 * d4 * (2 * d2 - d5)) / (2 * n * n);
        var fx = (d6 * d4 + 0.5 * d3 * (d5 - d2)) / n;
        var fy = (d6 * d3 + 0.5 * d4 * (d2 - d5)) / n;
        return new Parabola(vx, vy, fx, fy);
    }

    var cx = d3 / d1, cy = d4 / d1;
    var r = Math.sqrt(A * A + B * B + 4 * C * C - 2 * A * B);
    var theta = 0.5 * Math.atan2(2 * C, A - B);
    var ux = Math.cos(theta), uy = Math.sin(theta);
    var vx2 = -uy, vy2 = ux;
    var lu = (A + B + r) / 2, lv = (A + B - r) / 2;
    if (lu == 0 || lv == 0) return;

    // A pair of lines where the conic's value at its centre cancels to nothing against its terms
    // (k has the figure's size squared, so a small figure's k is small by itself).
    var k = F + D * cx + E * cy;
    if (Math.abs(k) <= EPSILON * (Math.abs(F) + Math.abs(D * cx) + Math.abs(E * cy))) {
        var sd1 = Math.sqrt(-d1), sd2 = Math.sqrt(-d2);
        var B0 = C + sd1, C0 = D - sd2, B1 = C - sd1, C1 = D + sd2;
        if (!(Math.abs(B0 * C1 + B1 * C0 - 2 * A * E) < EPSILON)) {
            C0 = D + sd2;
            C1 = D - sd2;
        }
        return new LinePair(A, B0, C0, A, B1, C1);
    }

    var su = -k / lu, sv = -k / lv;
    var a = Math.sqrt(Math.abs(su)), b = Math.sqrt(Math.abs(sv));
    var p0x, p0y, p1x, p1y;
    if (su < 0) {
        p0x = cx + b * vx2;
        p0y = cy + b * vy2;
        p1x = cx + a * ux;
        p1y = cy + a * uy;
    } else if (sv > su) {
        p0x = cx + b * vx2;
        p0y = cy + b * vy2;
        p1x = cx - a * ux;
        p1y = cy - a * uy;
    } else {
        p0x = cx + a * ux;
        p0y = cy + a * uy;
        p1x = cx + b * vx2;
        p1y = cy + b * vy2;
    }
    var r0 = Math.sqrt((p0x - cx) * (p0x - cx) + (p0y - cy) * (p0y - cy));
    var r1 = Math.sqrt((p1x - cx) * (p1x - cx) + (p1y - cy) * (p1y - cy));
    if (d1 < 0) {
        var c = Math.sqrt(r0 * r0 + r1 * r1);
        var ex = (p0x - cx) / r0, ey = (p0y - cy) / r0;
        return new Hyperbola(cx - c * ex, cy - c * ey, cx + c * ex, cy + c * ey, p0x, p0y);
    }
    return new Ellipse(cx, cy, p0x, p0y, r1);
}

// ---------------------------------------------------------------------------
// View: world box, screen box, bounds and the two matrices
// ---------------------------------------------------------------------------

function setMatrices(wrld, scrn, TranMat, InvTranMat) {
    TranMat.setMatrix(wrld, scrn);
    InvTranMat.setMatrix(scrn, wrld);
}

// Lines make the box only while nothing else has given it an extent; once one
// has, every later line of the same recomputation adds its foot too.
function iLineExtend(wrld, A, B, C) {
    if (wrld.iLinesStarted || !wrld.started || wrld.xmax - wrld.xmin == 0 || wrld.ymax - wrld.ymin == 0) {
        wrld.iLinesStarted = true;
        var n = A * A + B * B;
        wrld.extend(-A * C / n, -B * C / n);
    }
}

function addCurveBounds(wrld, fx, fy, t0, t1) {
    for (var i = 0; i < 50; i++) {
        var t = t0 + i * (t1 - t0) / 49;
        wrld.extend(fx(t), fy(t));
    }
}

// Steep rises (poles) are left out of the box.
function addFunctionBounds(wrld, fy, t0, t1) {
    var dt = (t1 - t0) / 49;
    var prev = fy(t0);
    for (var k = 0; k < 49; k++) {
        var t = t0 + k * dt;
        var y = fy(t);
        if (isFinite(t) && isFinite(y) && Math.abs(y - prev) / dt < 2) wrld.extend(t, y);
        prev = y;
    }
}

// The box of the ellipse A x^2 + B y^2 + 2C xy + 2D x + 2E y + F = 0: its centre and,
// along each axis, the largest offset on it. Other conics add nothing. The test is the
// one findConic draws by, on the scaled quadratic part: a parabola's A B - C^2 rounds to
// a tiny positive number, which would make it an ellipse reaching far beyond the figure.
function addConicBounds(wrld, A, B, C, D, E, F) {
    var u = Math.max(Math.abs(A), Math.abs(B), Math.abs(C));
    if (!(u > 0) || !isFinite(u)) return;
    if (!((A / u) * (B / u) - (C / u) * (C / u) >= 1e-5)) return;
    var det = A * B - C * C;
    if (!(det > 0)) return;
    var x0 = (C * E - B * D) / det, y0 = (C * D - A * E) / det;
    var f = F + D * x0 + E * y0;
    var hx = -f * B / det, hy = -f * A / det;
    if (!(hx >= 0 && hy >= 0 && isFinite(hx) && isFinite(hy))) return;
    wrld.extend(x0 - Math.sqrt(hx), y0 - Math.sqrt(hy));
    wrld.extend(x0 + Math.sqrt(hx), y0 + Math.sqrt(hy));
}

function setMargin(wrld, margin) {
    var w = wrld.xmax - wrld.xmin, h = wrld.ymax - wrld.ymin;
    wrld.xmin -= margin * w;
    wrld.xmax += margin * w;
    wrld.ymin -= margin * h;
    wrld.ymax += margin * h;
}

function correctDegenerate(wrld) {
    if (wrld.xmax <= wrld.xmin) {
        wrld.xmin -= 0.5;
        wrld.xmax += 0.5;
    }
    if (wrld.ymax <= wrld.ymin) {
        wrld.ymin -= 0.5;
        wrld.ymax += 0.5;
    }
}

// Equal world units per pixel on both axes; the box only grows.
function correctAspectRatio(wrld, scrn) {
    var sw = scrn.xmax - scrn.xmin, sh = scrn.ymax - scrn.ymin;
    if (!(sw != 0 && sh != 0)) return;
    var rx = (wrld.xmax - wrld.xmin) / sw;
    var ry = (wrld.ymax - wrld.ymin) / sh;
    if (rx > ry) {
        var my = (wrld.ymin + wrld.ymax) / 2, hh = rx * sh / 2;
        wrld.ymin = my - hh;
        wrld.ymax = my + hh;
    } else {
        var mx = (wrld.xmin + wrld.xmax) / 2, hw = ry * sw / 2;
        wrld.xmin = mx - hw;
        wrld.xmax = mx + hw;
    }
}

// A figure that gives no finite point (only conics, or nothing visible yet)
// gets this view instead of undefined bounds and a blank page.
function qzSetDefaultWorld(wrld) {
    wrld.xmin = -10;
    wrld.ymin = -10;
    wrld.xmax = 10;
    wrld.ymax = 10;
    wrld.started = true;
}

// The opening view, framed at load: what a refit may frame is bounded by it.
var qzOpeningWorld = null;

// The box a refit may frame: the box of the opening view and every handle, grown on every side
// by one and a half times its larger side. A circle about a handle through another point fits
// in it; a curve that grows far beyond the points as they are dragged (the circumcircle of a
// triangle near a line) is framed only that far, so that the handles stay apart and pickable. A
// handle dragged out of the view is always framed. Null before the opening view is set.
function qzViewLimit() {
    var o = qzOpeningWorld;
    if (!o) return null;
    var box = new BoundingBox();
    box.extend(o.xmin, o.ymin);
    box.extend(o.xmax, o.ymax);
    if (typeof dragHandlesList !== "undefined" && dragHandlesList)
        for (var i = 0; i < dragHandlesList.length; i++)
            if (dragHandlesList[i]) box.extend(dragHandlesList[i].x, dragHandlesList[i].y);
    var grow = 1.5 * Math.max(box.xmax - box.xmin, box.ymax - box.ymin);
    box.xmin -= grow;
    box.xmax += grow;
    box.ymin -= grow;
    box.ymax += grow;
    return box;
}

// The figure's box as a view frames it: clipped to the limit of qzViewLimit.
function qzFramedBounds(wrld) {
    setMinBounds(wrld);
    var limit = qzViewLimit();
    if (!wrld.started || !limit) return;
    wrld.xmin = Math.max(wrld.xmin, limit.xmin);
    wrld.xmax = Math.min(wrld.xmax, limit.xmax);
    wrld.ymin = Math.max(wrld.ymin, limit.ymin);
    wrld.ymax = Math.min(wrld.ymax, limit.ymax);
    // A figure wholly beyond the limit (nothing of it near a handle) frames the limit.
    if (!(wrld.xmin <= wrld.xmax) || !(wrld.ymin <= wrld.ymax)) {
        wrld.xmin = limit.xmin;
        wrld.xmax = limit.xmax;
        wrld.ymin = limit.ymin;
        wrld.ymax = limit.ymax;
    }
}

function resetBounds(wrld, scrn, TranMat, InvTranMat) {
    // Both flags go, so that a line no longer in the figure stops widening the box.
    wrld.started = false;
    wrld.iLinesStarted = false;
    if (!FIXED_BOUNDS || firstTimeIn) {
        qzFramedBounds(wrld);
        if (!wrld.started) {
            qzSetDefaultWorld(wrld);
        } else {
            correctDegenerate(wrld);
            if (!FIXED_BOUNDS) setMargin(wrld, 0.2);
        }
        firstTimeIn = 0;
        qzViewByReader = false;
        if (!qzOpeningWorld) qzOpeningWorld = {xmin: wrld.xmin, xmax: wrld.xmax, ymin: wrld.ymin, ymax: wrld.ymax};
    }
    if (FIXED_ASPECT_RATIO) correctAspectRatio(wrld, scrn);
    setMatrices(wrld, scrn, TranMat, InvTranMat);
}

function panWorld(dx, dy) {
    var w = commonGlobal.world;
    var ddx = dx * (w.xmax - w.xmin), ddy = dy * (w.ymax - w.ymin);
    w.xmin += ddx;
    w.xmax += ddx;
    w.ymin += ddy;
    w.ymax += ddy;
}

function zoomCoordinate(x, x0, k) {
    return x * k + x0 * (1 - k);
}

// A scale below 1 zooms in about (x0, y0).
function zoomWorld(x0, y0, scale) {
    commonGlobal.dragging = false;
    commonGlobal.panning = false;
    var w = commonGlobal.world;
    w.xmin = zoomCoordinate(w.xmin, x0, scale);
    w.xmax = zoomCoordinate(w.xmax, x0, scale);
    w.ymin = zoomCoordinate(w.ymin, y0, scale);
    w.ymax = zoomCoordinate(w.ymax, y0, scale);
}

// ---------------------------------------------------------------------------
// Drawing. Every function leaves the stroke colour "#000000" and width 1 after
// a stroke, and the fill colour "#000000" after a fill; the ones that build an
// rgba colour from four numbers restore "rgba(0, 0, 0, 1.0)" instead.
// ---------------------------------------------------------------------------

function qzRGBAText(red, green, blue, alpha) {
    return "rgba(" + red + ", " + green + ", " + blue + ", " + alpha + ")";
}

function qzStrokeAndRestore(ctx, clrStr, thickness) {
    ctx.strokeStyle = clrStr;
    ctx.lineWidth = thickness;
    ctx.stroke();
    ctx.strokeStyle = "#000000";
    ctx.lineWidth = 1;
}

function qzFillAndRestore(ctx, clrStr) {
    ctx.fillStyle = clrStr;
    ctx.fill();
    ctx.fillStyle = "#000000";
}

function qzPaintRGBAAndRestore(ctx, filled, red, green, blue, alpha, thickness) {
    var col = qzRGBAText(red, green, blue, alpha);
    if (filled) {
        ctx.fillStyle = col;
        ctx.fill();
        ctx.fillStyle = "rgba(0, 0, 0, 1.0)";
    } else {
        ctx.strokeStyle = col;
        ctx.lineWidth = thickness;
        ctx.stroke();
        ctx.strokeStyle = "rgba(0, 0, 0, 1.0)";
        ctx.lineWidth = 1;
    }
}

function qzFinitePoint(p) {
    return isFinite(p.x) && isFinite(p.y);
}

// Adds the screen point (x, y) to the current path: a line from the last point when
// the path is open, otherwise a move. Returns true: the path is open after it.
function qzContinuePath(ctx, x, y, started) {
    if (started) ctx.lineTo(x, y);
    else ctx.moveTo(x, y);
    return true;
}

// Path helpers: a caller builds one path from several calls, then fills or strokes it.

function submitCreateAux(ctx, alpha) {
    var aux = null;
    if (typeof document != "undefined" && document.createElement && ctx.canvas) {
        var c = document.createElement("canvas");
        c.width = ctx.canvas.width;
        c.height = ctx.canvas.height;
        if (c.getContext) aux = c.getContext("2d");
    }
    if (!aux) {
        ctx.globalAlpha = alpha;
        return ctx;
    }
    return aux;
}

function submitDrawAux(ctx, aux, alpha) {
    if (aux !== ctx) {
        ctx.globalAlpha = alpha;
        ctx.drawImage(aux.canvas, 0, 0);
    }
    ctx.globalAlpha = 1;
}

function submitBeginPath(ctx) {
    ctx.beginPath();
}

function submitMoveTo(mat, ctx, point) {
    var p = transformCoord(mat, point.x, point.y);
    ctx.moveTo(p.x, p.y);
}

function submitLineTo(mat, ctx, point) {
    var p = transformCoord(mat, point.x, point.y);
    ctx.lineTo(p.x, p.y);
}

function submitPolyLine(mat, ctx, points) {
    for (var i = 0; i < points.length; i++) {
        if (qzFinitePoint(points[i])) submitLineTo(mat, ctx, points[i]);
    }
}

function submitPolyLineReverse(mat, ctx, points) {
    for (var i = points.length - 1; i >= 0; i--) {
        if (qzFinitePoint(points[i])) submitLineTo(mat, ctx, points[i]);
    }
}

function submitFill(ctx, red, green, blue, alpha) {
    qzFillAndRestore(ctx, qzRGBAText(red, green, blue, alpha));
}

function submitStroke(ctx, color, thickness) {
    qzStrokeAndRestore(ctx, color, thickness);
}

// Lines and brackets

// The visible piece of A x + B y + C = 0. An oblique line that misses the box
// collapses onto its border; vertical and horizontal lines are not clamped.
function clipInfiniteLine(wrld, A, B, C) {
    if (Math.abs(B) < 0.000001) {
        var x = -C / A;
        return [new Point(x, wrld.ymin), new Point(x, wrld.ymax)];
    }
    if (Math.abs(A) < 0.000001) {
        var y = -C / B;
        return [new Point(wrld.xmin, y), new Point(wrld.xmax, y)];
    }
    var xtop = (-B * wrld.ymax - C) / A;
    var xbottom = (-B * wrld.ymin - C) / A;
    var yleft = (-A * wrld.xmin - C) / B;
    var yright = (-A * wrld.xmax - C) / B;
    var p0, p1;
    if (-B / A > 0) {
        p0 = new Point(xbottom, yleft);
        p1 = new Point(xtop, yright);
    } else {
        p0 = new Point(xtop, yleft);
        p1 = new Point(xbottom, yright);
    }
    var pts = [p0, p1];
    for (var i = 0; i < 2; i++) {
        pts[i].x = Math.min(Math.max(pts[i].x, wrld.xmin), wrld.xmax);
        pts[i].y = Math.min(Math.max(pts[i].y, wrld.ymin), wrld.ymax);
    }
    return pts;
}

function drawInfiniteLine(wrld, mat, ctx, A, B, C, clrStr, thickness) {
    var pts = clipInfiniteLine(wrld, A, B, C);
    drawLine(mat, ctx, pts[0].x, pts[0].y, pts[1].x, pts[1].y, clrStr, thickness, 0);
}

// arrow: 0 none, 1 head at the start, 2 at the end, 3 in the middle, 4 at both ends.
function drawLine(mat, ctx, x0, y0, x1, y1, clrStr, thickness, arrow) {
    if (!(isFinite(x0) && isFinite(y0) && isFinite(x1) && isFinite(y1))) return;
    var b = transformCoord(mat, x0, y0);
    var e = transformCoord(mat, x1, y1);
    ctx.beginPath();
    ctx.moveTo(b.x, b.y);
    ctx.lineTo(e.x, e.y);
    qzStrokeAndRestore(ctx, clrStr, thickness);
    if (arrow != 0) drawArrow(mat, ctx, b, e, clrStr, thickness, arrow);
}

function qzArrowTriangle(ctx, tip, ex, ey, w, h) {
    var nx = -ey, ny = ex;
    var sx = tip.x - h * ex, sy = tip.y - h * ey;
    ctx.beginPath();
    ctx.moveTo(sx, sy);
    ctx.lineTo(sx + w * nx, sy + w * ny);
    ctx.lineTo(tip.x, tip.y);
    ctx.lineTo(sx - w * nx, sy - w * ny);
    ctx.lineTo(sx, sy);
}

// begin and end are screen points; a zero-length segment gets no visible head.
function drawArrow(mat, ctx, begin, end, clrStr, thickness, arrow) {
    var dim = getArrowDim();
    var w = dim.x, h = dim.y;
    var ex = end.x - begin.x, ey = end.y - begin.y;
    var len = Math.sqrt(ex * ex + ey * ey);
    if (len > 0) {
        ex /= len;
        ey /= len;
    } else {
        ex = 0;
        ey = 0;
    }
    if (arrow == 1 || arrow == 4) {
        // Pointing back at begin: the base lies h further along the segment.
        qzArrowTriangle(ctx, begin, -ex, -ey, w, h);
        qzFillAndRestore(ctx, clrStr);
    }
    if (arrow != 1) {
        var tip = end;
        if (arrow == 3) tip = new Point((begin.x + end.x) / 2 + (h / 2) * ex, (begin.y + end.y) / 2 + (h / 2) * ey);
        qzArrowTriangle(ctx, tip, ex, ey, w, h);
        qzFillAndRestore(ctx, clrStr);
    }
}

function drawScreenLine(ctx, x0, y0, x1, y1, clrStr, thickness) {
    if (!(isFinite(x0) && isFinite(y0) && isFinite(x1) && isFinite(y1))) return;
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
    qzStrokeAndRestore(ctx, clrStr, thickness);
}

function drawScreenLineOffset(mat, ctx, left, top, x0, y0, x1, y1, clrStr, thickness) {
    var a = transformCoord(mat, left, top);
    drawScreenLine(ctx, a.x + x0, a.y + y0, a.x + x1, a.y + y1, clrStr, thickness);
}

function drawParenthesisOffset(mat, ctx, left, top, x0, y0, x1, y1, clrStr, thickness) {
    var a = transformCoord(mat, left, top);
    ctx.beginPath();
    ctx.moveTo(a.x + x0, a.y + y0);
    ctx.bezierCurveTo(a.x + x1, a.y + y0, a.x + x1, a.y + y1, a.x + x0, a.y + y1);
    qzStrokeAndRestore(ctx, clrStr, thickness);
}

function drawCurlyBracketOffset(mat, ctx, left, top, x0, y0, x1, y1, clrStr, thickness) {
    var a = transformCoord(mat, left, top);
    var ym = (y0 + y1) / 2;
    var dy = 0.15 * (y0 - ym);
    ctx.beginPath();
    ctx.moveTo(a.x + x0, a.y + y0);
    ctx.bezierCurveTo(a.x + x1, a.y + y0, a.x + x0, a.y + ym + dy, a.x + x1, a.y + ym);
    ctx.bezierCurveTo(a.x + x0, a.y + ym - dy, a.x + x1, a.y + y1, a.x + x0, a.y + y1);
    qzStrokeAndRestore(ctx, clrStr, thickness);
}

// Axes and grid

// Decimal tick spacing: 1, 2, 5 or 10 times a power of ten, ties to the smaller step.
function qzDecimalGridSpacing(ideal, label) {
    var magnitude = Math.pow(10, Math.floor(Math.log(Math.abs(ideal)) / Math.LN10));
    if (label) label.magnitude = magnitude;
    var n = ideal / magnitude;
    var d10 = Math.abs(n - 10), d5 = Math.abs(n - 5), d2 = Math.abs(n - 2), d1 = Math.abs(n - 1);
    var choice;
    if (d10 < d5 && d10 < d2 && d10 < d1) choice = 10;
    else if (d5 < d2 && d5 < d1) choice = 5;
    else if (d2 < d1) choice = 2;
    else choice = 1;
    return choice * magnitude;
}

// The first of the steps that ideal does not exceed, with its divisor of pi.
function qzAngleGridSpacing(ideal, label, steps, divisors, wide) {
    for (var i = 0; i < steps.length; i++) {
        if (ideal <= steps[i]) {
            if (divisors) label.divisor = divisors[i];
            return steps[i];
        }
    }
    if (ideal < 2 * wide) return wide;
    return ideal;
}

function getGridSpacing(wrld, units, label) {
    var size = Math.max(wrld.xmax - wrld.xmin, wrld.ymax - wrld.ymin);
    var ideal = size / (commonGlobal.axisIdealLabelCount || 10);
    var pi = Math.PI;
    if (units == 1) {
        label.symbol = "\u00B0";
        var deg = pi / 180;
        return qzAngleGridSpacing(ideal, label, [5 * deg, 15 * deg, 45 * deg, 90 * deg], null, pi);
    }
    if (units == 2) {
        label.symbol = "\u03c0";
        return qzAngleGridSpacing(ideal, label, [pi / 32, pi / 16, pi / 8, pi / 4, pi / 2], [32, 16, 8, 4, 2], pi);
    }
    if (units == 3) {
        label.symbol = "\u03c0";
        return qzAngleGridSpacing(ideal, label, [pi / 36, pi / 18, pi / 6, pi / 3, pi / 2], [36, 18, 6, 3, 2], pi);
    }
    return qzDecimalGridSpacing(ideal, label);
}

function getSingleAxisGridSpacing(size, idealcount) {
    return qzDecimalGridSpacing(size / idealcount, null);
}

function drawAxisTic(mat, ctx, type, pos, clrStr, thickness, ticHalf) {
    if (type == 0) {
        var p = transformCoord(mat, pos, 0);
        drawScreenLine(ctx, p.x, p.y - ticHalf, p.x, p.y + ticHalf, clrStr, thickness);
    } else {
        var q = transformCoord(mat, 0, pos);
        drawScreenLine(ctx, q.x - ticHalf, q.y, q.x + ticHalf, q.y, clrStr, thickness);
    }
}

function qzTicLabelText(pos, dist, units, label) {
    if (units == 2 || units == 3) {
        var step = Math.min(dist, Math.PI);
        var k = Math.round(pos / step);
        var m = label.divisor;
        var g = Math.abs(getGCD(k, m));
        if (g > 0) {
            k /= g;
            m /= g;
        }
        return (k < 0 ? "-" : "") + (Math.abs(k) > 1 ? String(Math.abs(k)) : "") + label.symbol + (m > 1 ? "/" + m : "");
    }
    if (units == 1) return Math.round(pos * 360 / (2 * Math.PI)) + "\u00B0";
    if (label.magnitude < 100000) {
        var p = Math.round(log10(label.magnitude));
        return p < 0 ? pos.toFixed(-p) : String(pos);
    }
    return pos.toExponential(1);
}

// The tick at the origin stays unlabelled.
function drawTicLabel(mat, ctx, type, pos, dist, units, label, clrStr, ticHalf) {
    if (Math.abs(pos) <= dist / 2) return;
    var text = qzTicLabelText(pos, dist, units, label);
    var offset = ticHalf + 3;
    ctx.font = "10px sans-serif";
    ctx.fillStyle = clrStr;
    if (type == 0) {
        var p = transformCoord(mat, pos, 0);
        ctx.textAlign = "center";
        ctx.textBaseline = "top";
        ctx.fillText(text, p.x, p.y + offset);
    } else {
        var q = transformCoord(mat, 0, pos);
        ctx.textAlign = "left";
        ctx.textBaseline = "middle";
        ctx.fillText(text, q.x + offset, q.y);
    }
    ctx.fillStyle = "#000000";
}

// type 0 is the x axis, 1 the y axis; units 0 decimal, 1 degrees, 2 and 3 fractions of pi.
function drawAxis(wrld, mat, invMat, ctx, A, B, C, clrStr, thickness, type, units, labels, clrTxt) {
    drawInfiniteLine(wrld, mat, ctx, A, B, C, clrStr, thickness);
    var label = {symbol: "", divisor: 1, magnitude: 1};
    var dist = getGridSpacing(wrld, units, label);
    var ticHalf = 5;
    if (!(dist > 0) || !isFinite(dist)) return;
    var lo, hi;
    if (type == 0) {
        if (!(wrld.ymin < 0 && 0 < wrld.ymax)) return;
        lo = wrld.xmin;
        hi = wrld.xmax;
    } else {
        if (!(wrld.xmin < 0 && 0 < wrld.xmax)) return;
        lo = wrld.ymin;
        hi = wrld.ymax;
    }
    var last = Math.ceil(hi / dist);
    for (var i = Math.ceil(lo / dist); i < last; i++) {
        var pos = i * dist;
        drawAxisTic(mat, ctx, type, pos, clrStr, thickness, ticHalf);
        if (labels) drawTicLabel(mat, ctx, type, pos, dist, units, label, clrTxt, ticHalf);
    }
}

// Shapes

function drawPoint(mat, ctx, x, y, radius, clrStr, drag) {
    if (!isFinite(x) || !isFinite(y)) return;
    var p = transformCoord(mat, x, y);
    if (drag) {
        var arm = 1.5 * radius;
        ctx.beginPath();
        ctx.moveTo(p.x - arm, p.y);
        ctx.lineTo(p.x + arm, p.y);
        ctx.moveTo(p.x, p.y - arm);
        ctx.lineTo(p.x, p.y + arm);
        qzStrokeAndRestore(ctx, "#000000", 1);
    }
    ctx.beginPath();
    ctx.arc(p.x, p.y, radius, 0, 2 * Math.PI);
    qzFillAndRestore(ctx, clrStr);
}

function drawCircle(mat, ctx, x0, y0, r, filled, red, green, blue, alpha, thickness) {
    var c = transformCoord(mat, x0, y0);
    var e = transformCoord(mat, x0 + Math.abs(r), y0);
    var sr = Math.sqrt((e.x - c.x) * (e.x - c.x) + (e.y - c.y) * (e.y - c.y));
    if (!qzFinitePoint(c) || !isFinite(sr)) return;
    ctx.beginPath();
    ctx.arc(c.x, c.y, sr, 0, 2 * Math.PI);
    qzPaintRGBAAndRestore(ctx, filled, red, green, blue, alpha, thickness);
}

function drawPolygon(mat, ctx, points, numPoints, red, green, blue, alpha, fill) {
    ctx.beginPath();
    for (var i = 0; i < numPoints; i++) {
        var p = transformCoord(mat, points[i].x, points[i].y);
        qzContinuePath(ctx, p.x, p.y, i > 0);
    }
    if (fill) {
        ctx.fillStyle = qzRGBAText(red, green, blue, alpha);
        ctx.fill();
        ctx.fillStyle = "rgba(0, 0, 0, 1.0)";
    }
}

// A non-finite point is skipped without breaking the line.
function drawPolyLine(mat, ctx, points, clrStr, thickness) {
    var started = false;
    ctx.beginPath();
    for (var i = 0; i < points.length; i++) {
        if (!qzFinitePoint(points[i])) continue;
        var p = transformCoord(mat, points[i].x, points[i].y);
        started = qzContinuePath(ctx, p.x, p.y, started);
    }
    qzStrokeAndRestore(ctx, clrStr, thickness);
}

function drawPicture(mat, ctx, img, left, top, right, bottom, alpha, angle) {
    if (!img) return;
    var p0 = transformCoord(mat, left, top);
    var p1 = transformCoord(mat, right, bottom);
    ctx.globalAlpha = alpha;
    try {
        ctx.drawImage(img, p0.x, p0.y, p1.x - p0.x, p1.y - p0.y);
    } catch (e) {
        // An image that failed to load draws nothing.
    }
    ctx.globalAlpha = 1;
}

// Curves and function graphs

// Any sample with a non-finite coordinate breaks the line.
function drawCurve(mat, ctx, fx, fy, t0, t1, clrStr, thickness) {
    var dt = (t1 - t0) / 223;
    var started = false;
    ctx.beginPath();
    for (var i = 0; i < 224; i++) {
        var t = t0 + i * dt;
        var x = fx(t), y = fy(t);
        if (!isFinite(x) || !isFinite(y)) {
            started = false;
            continue;
        }
        var p = transformCoord(mat, x, y);
        started = qzContinuePath(ctx, p.x, p.y, started);
    }
    qzStrokeAndRestore(ctx, clrStr, thickness);
}

// The parameter span over which a curve without ends crosses the view wrld and a twentieth of
// it beyond, or [t0, t1] where the curve gives no such span. Such a curve is the turned or
// reflected image of a graph (t, f(t)): its parameter is an affine function a x + b y + c of its
// point, read from three samples of the curve, so the span is that function's least and greatest
// value over the view's corners. When the samples lie on one line, the curve is that line and
// the parameter runs along it.
function qzEndlessSpan(wrld, fx, fy, t0, t1) {
    var ts = [], xs = [], ys = [];
    for (var i = 0; i <= 40; i++) {
        var t = -10 + i / 2, x = fx(t), y = fy(t);
        if (isFinite(x) && isFinite(y)) {
            ts.push(t);
            xs.push(x);
            ys.push(y);
        }
    }
    var n = ts.length;
    if (n < 2 || !wrld || !isFinite(wrld.xmin) || !isFinite(wrld.xmax)) return [t0, t1];
    var dx = xs[n - 1] - xs[0], dy = ys[n - 1] - ys[0], dd = dx * dx + dy * dy;
    if (!(dd > 0)) return [t0, t1];
    var k = 0, widest = 0;
    for (var j = 1; j < n - 1; j++) {
        var c = Math.abs(dx * (ys[j] - ys[0]) - dy * (xs[j] - xs[0]));
        if (c > widest) {
            widest = c;
            k = j;
        }
    }
    var mx = 0.05 * (wrld.xmax - wrld.xmin), my = 0.05 * (wrld.ymax - wrld.ymin);
    var corners = [[wrld.xmin - mx, wrld.ymin - my], [wrld.xmax + mx, wrld.ymin - my],
                   [wrld.xmin - mx, wrld.ymax + my], [wrld.xmax + mx, wrld.ymax + my]];
    var along;
    if (widest > 1e-9 * dd) {
        // t = a x + b y + c through the first, last and widest samples.
        var ux = xs[k] - xs[0], uy = ys[k] - ys[0], du = ts[k] - ts[0], dt = ts[n - 1] - ts[0];
        var det = dx * uy - dy * ux;
        var a = (dt * uy - du * dy) / det, b = (dx * du - ux * dt) / det;
        along = (p) => ts[0] + a * (p[0] - xs[0]) + b * (p[1] - ys[0]);
    } else {
        along = (p) => ts[0] + (ts[n - 1] - ts[0]) * ((p[0] - xs[0]) * dx + (p[1] - ys[0]) * dy) / dd;
    }
    var lo = Infinity, hi = -Infinity;
    for (var q = 0; q < corners.length; q++) {
        var v = along(corners[q]);
        lo = Math.min(lo, v);
        hi = Math.max(hi, v);
    }
    return isFinite(lo) && isFinite(hi) && hi > lo ? [lo, hi] : [t0, t1];
}

// A curve without ends, traced across the view the page shows.
function drawEndlessCurve(wrld, mat, ctx, fx, fy, t0, t1, clrStr, thickness) {
    var span = qzEndlessSpan(wrld, fx, fy, t0, t1);
    drawCurve(mat, ctx, fx, fy, span[0], span[1], clrStr, thickness);
}

// The parameter of the point of a curve without ends nearest to (x, y), sought over the span
// that crosses the view.
function parameterOnEndlessCurve(x, y, f, g, start, end) {
    var span = qzEndlessSpan(commonGlobal.world, f, g, start, end);
    return parameterOnCurve(x, y, f, g, span[0], span[1]);
}

function drawFunction(wrld, mat, ctx, fn, min, max, clrStr, thickness) {
    var lo = min, hi = max;
    if (min == max) {
        lo = wrld.xmin;
        hi = wrld.xmax;
    } else {
        if (lo < wrld.xmin) lo = wrld.xmin;
        if (hi > wrld.xmax) hi = wrld.xmax;
    }
    ctx.beginPath();
    drawFunctionInner(mat, ctx, fn, lo, hi, 224, true, false);
    qzStrokeAndRestore(ctx, clrStr, thickness);
}

function qzOnScreenY(y) {
    var scrn = commonGlobal.screenBox;
    return scrn !== undefined && scrn.ymin < y && y < scrn.ymax;
}

// Adds the graph between x0 and x1 to the current path; returns whether the
// path is open at its end. A steep step on screen is drawn again with 24
// samples; a step steeper than 500 is taken as an asymptote and breaks the line.
function drawFunctionInner(mat, ctx, fn, x0, x1, NPOINTS, allow_recursion, started) {
    var dx = (x1 - x0) / (NPOINTS - 1);
    var prevY = fn(x0);
    var prevP = transformCoord(mat, x0, prevY);
    for (var i = 0; i < NPOINTS; i++) {
        var x = x0 + i * dx;
        var y = fn(x);
        var P = transformCoord(mat, x, y);
        if (!isFinite(y)) {
            started = false;
        } else if (!started) {
            ctx.moveTo(P.x, P.y);
            started = true;
        } else {
            var slope = Math.abs(y - prevY) / dx;
            if (slope > 50 && allow_recursion && (qzOnScreenY(P.y) || qzOnScreenY(prevP.y))) {
                started = drawFunctionInner(mat, ctx, fn, x - dx, x, 24, false, started);
            } else if (slope > 500) {
                ctx.moveTo(P.x, P.y);
            } else {
                ctx.lineTo(P.x, P.y);
            }
        }
        prevY = y;
        prevP = P;
    }
    return started;
}

// Conics

function drawConic(wrld, mat, ctx, A, B, C, D, E, F, filled, red, green, blue, alpha, thickness) {
    var conic = findConic(A, B, C, D, E, F);
    if (!conic) return;
    if (conic.type == "ellipse") {
        drawEllipse(wrld, mat, ctx, conic.centerx, conic.centery, conic.p0x, conic.p0y, conic.minor, filled, red, green,
                    blue, alpha, thickness);
        return;
    }
    if (filled) return;
    var col = qzRGBAText(red, green, blue, alpha);
    if (conic.type == "parabola") {
        drawParabola(wrld, mat, ctx, conic.vx, conic.vy, conic.fx, conic.fy, col, thickness);
    } else if (conic.type == "line pair") {
        drawInfiniteLine(wrld, mat, ctx, conic.A0, conic.B0, conic.C0, col, thickness);
        drawInfiniteLine(wrld, mat, ctx, conic.A1, conic.B1, conic.C1, col, thickness);
    } else if (conic.type == "hyperbola") {
        drawHyperbola(wrld, mat, ctx, conic.f0x, conic.f0y, conic.f1x, conic.f1y, conic.p0x, conic.p0y, col, thickness);
    }
}

// The unit circle under the world-to-screen transform; the stroke width is not scaled.
function drawEllipse(wrld, mat, ctx, cx, cy, mx, my, minor, filled, red, green, blue, alpha, thickness) {
    var major = Math.sqrt((mx - cx) * (mx - cx) + (my - cy) * (my - cy));
    if (!(isFinite(cx) && isFinite(cy) && isFinite(major) && isFinite(minor))) return;
    ctx.save();
    ctx.setTransform(mat.m11, mat.m21, mat.m12, mat.m22, mat.dx, mat.dy);
    ctx.translate(cx, cy);
    ctx.rotate(Math.atan2(my - cy, mx - cx));
    ctx.scale(major, minor);
    ctx.beginPath();
    ctx.arc(0, 0, 1, 0, 2 * Math.PI);
    ctx.restore();
    qzPaintRGBAAndRestore(ctx, filled, red, green, blue, alpha, thickness);
}

// The frame of a parabola: axis a from vertex to focus, n across it, focal distance R.
function qzParabolaFrame(V, F) {
    var R = Math.sqrt((F.x - V.x) * (F.x - V.x) + (F.y - V.y) * (F.y - V.y));
    var ax = (F.x - V.x) / R, ay = (F.y - V.y) / R;
    return {R: R, ax: ax, ay: ay, nx: -ay, ny: ax};
}

function qzParabolaPoint(V, fr, p, q) {
    return new Point(V.x + p * fr.nx + q * fr.ax, V.y + p * fr.ny + q * fr.ay);
}

function intersectParabola(V, F, Q, D) {
    var fr = qzParabolaFrame(V, F);
    var dpx = -D.y, dpy = D.x;
    var alpha = fr.ax * D.x + fr.ay * D.y;
    var beta = fr.ax * dpx + fr.ay * dpy;
    var gamma = dpx * (V.x - Q.x) + dpy * (V.y - Q.y);
    var disc = alpha * alpha - beta * gamma / fr.R;
    if (disc < 0) return [];
    var denom = beta / (2 * fr.R);
    if (denom == 0) return [];
    var root = Math.sqrt(disc);
    return [(-alpha - root) / denom, (-alpha + root) / denom];
}

// One quadratic Bezier curve, exact for a parabola.
function drawParabolaSection(wrld, mat, ctx, V, F, left, right, clrStr, thickness) {
    var fr = qzParabolaFrame(V, F);
    var start = qzParabolaPoint(V, fr, left, left * left / (4 * fr.R));
    var p0 = transformCoord(mat, start.x, start.y);
    var ctl = qzParabolaPoint(V, fr, (left + right) / 2, left * right / (4 * fr.R));
    var c = transformCoord(mat, ctl.x, ctl.y);
    var end = qzParabolaPoint(V, fr, right, right * right / (4 * fr.R));
    var p1 = transformCoord(mat, end.x, end.y);
    ctx.beginPath();
    ctx.moveTo(p0.x, p0.y);
    ctx.quadraticCurveTo(c.x, c.y, p1.x, p1.y);
    qzStrokeAndRestore(ctx, clrStr, thickness);
}

function drawParabola(wrld, mat, ctx, vx, vy, fx, fy, clrStr, thickness) {
    var V = new Point(vx, vy), F = new Point(fx, fy);
    var R = Math.sqrt((fx - vx) * (fx - vx) + (fy - vy) * (fy - vy));
    if (!(R > 0) || !isFinite(R)) return;
    var values = [];
    var edges = [
        [new Point(wrld.xmin, wrld.ymin), new Point(0, 1)], [new Point(wrld.xmin, wrld.ymax), new Point(1, 0)],
        [new Point(wrld.xmax, wrld.ymin), new Point(0, 1)], [new Point(wrld.xmin, wrld.ymin), new Point(1, 0)]
    ];
    for (var i = 0; i < edges.length; i++) {
        values = values.concat(intersectParabola(V, F, edges[i][0], edges[i][1]));
    }
    values.sort(function (a, b) { return a - b; });
    for (var j = 0; j + 1 < values.length; j++) {
        drawParabolaSection(wrld, mat, ctx, V, F, values[j], values[j + 1], clrStr, thickness);
    }
}

function drawHyperbola(wrld, mat, ctx, f0x, f0y, f1x, f1y, px, py, clrStr, thickness) {
    var d0 = Math.sqrt((px - f0x) * (px - f0x) + (py - f0y) * (py - f0y));
    var d1 = Math.sqrt((px - f1x) * (px - f1x) + (py - f1y) * (py - f1y));
    var a = Math.abs(d0 - d1) / 2;
    var c = Math.sqrt((f1x - f0x) * (f1x - f0x) + (f1y - f0y) * (f1y - f0y)) / 2;
    var b = Math.sqrt(c * c - a * a);
    var mx = (f0x + f1x) / 2, my = (f0y + f1y) / 2;
    var ex = (f1x - f0x) / (2 * c), ey = (f1y - f0y) / (2 * c);
    var nx = -ey, ny = ex;
    var branch1 = [], branch2 = [];
    for (var i = 0; i < 128; i++) {
        var u = lerp(0, 127, -Math.PI / 2 + 1e-6, Math.PI / 2 - 1e-6, i);
        var X = a / Math.cos(u), Y = b * Math.tan(u);
        branch1.push(new Point(mx + X * ex + Y * nx, my + X * ey + Y * ny));
        branch2.push(new Point(mx - X * ex - Y * nx, my - X * ey - Y * ny));
    }
    drawPolyLine(mat, ctx, branch1, clrStr, thickness);
    drawPolyLine(mat, ctx, branch2, clrStr, thickness);
}

// Mechanics symbols

function drawForceArrow(mat, ctx, x, y, xf, yf, thick, strokeCol, fillCol) {
    var outline = [[0, 0], [-20, 15], [-20, 5], [-50, 5], [-50, -5], [-20, -5], [-20, -15], [0, 0]];
    var theta = Math.atan2(-yf, xf);
    var c = Math.cos(theta), s = Math.sin(theta);
    var tip = transformCoord(mat, x, y);
    ctx.beginPath();
    for (var i = 0; i < outline.length; i++) {
        var p = outline[i][0], q = outline[i][1];
        qzContinuePath(ctx, tip.x + c * p - s * q, tip.y + s * p + c * q, i > 0);
    }
    submitStroke(ctx, strokeCol, thick);
    qzFillAndRestore(ctx, fillCol);
}

// A body of 50 pixels between two arms; isspring true gives the crossed box,
// false the zigzag.
function drawSDA(mat, ctx, x1, y1, x2, y2, col, thick, isspring) {
    var dx = x2 - x1, dy = y2 - y1;
    var s1 = transformCoord(mat, x1, y1), s2 = transformCoord(mat, x2, y2);
    var sd = Math.sqrt((s2.x - s1.x) * (s2.x - s1.x) + (s2.y - s1.y) * (s2.y - s1.y));
    var bx1 = x1, by1 = y1, bx2 = x2, by2 = y2;
    if (sd > 50) {
        var f = (sd - 50) / 2 / sd;
        bx1 = x1 + f * dx;
        by1 = y1 + f * dy;
        bx2 = x2 - f * dx;
        by2 = y2 - f * dy;
        drawLine(mat, ctx, x1, y1, bx1, by1, col, thick, 0);
        drawLine(mat, ctx, x2, y2, bx2, by2, col, thick, 0);
    }
    var B1 = transformCoord(mat, bx1, by1), B2 = transformCoord(mat, bx2, by2);
    var s = Math.sqrt((B2.x - B1.x) * (B2.x - B1.x) + (B2.y - B1.y) * (B2.y - B1.y)) / 16;
    // The screen direction of the body, which is atan2(-dy, dx) under equal axis scales.
    var theta = sd > 0 ? Math.atan2(s2.y - s1.y, s2.x - s1.x) : Math.atan2(-dy, dx);
    var c = Math.cos(theta), sn = Math.sin(theta);
    var body = isspring ? [[0, -6], [16, -6], [16, 6], [0, 6], [0, 0], [0, -6], [16, 6], [16, -6], [0, 6]]
                        : [[1, -6], [3, 6], [5, -6], [7, 6], [9, -6], [11, 6], [13, -6], [15, 6], [16, 0]];
    ctx.beginPath();
    ctx.moveTo(B1.x, B1.y);
    for (var i = 0; i < body.length; i++) {
        var p = body[i][0], q = body[i][1];
        ctx.lineTo(B1.x + s * p * c - q * sn, B1.y + s * p * sn + q * c);
    }
    submitStroke(ctx, col, thick);
}

function drawMass(mat, ctx, x, y, thick, strokeCol, fillCol) {
    var p = transformCoord(mat, x, y);
    if (!qzFinitePoint(p)) return;
    ctx.beginPath();
    ctx.arc(p.x, p.y, 20, 0, 2 * Math.PI);
    submitStroke(ctx, strokeCol, thick);
    qzFillAndRestore(ctx, fillCol);
}

function drawAppliedTorque(mat, ctx, x0, y0, x1, y1, thick, strokeCol, fillCol) {
    var m = transformCoord(mat, (x0 + x1) / 2, (y0 + y1) / 2);
    if (!qzFinitePoint(m)) return;
    var s = Math.SQRT1_2;
    ctx.save();
    ctx.translate(m.x, m.y);
    ctx.rotate(Math.atan2(y0 - y1, x1 - x0));
    for (var pass = 0; pass < 2; pass++) {
        if (pass == 1) ctx.rotate(Math.PI);
        ctx.beginPath();
        ctx.arc(0, 0, 12, 5 * Math.PI / 4, 0, false);
        ctx.lineTo(18, 0);
        ctx.arc(0, 0, 18, 0, 5 * Math.PI / 4, true);
        ctx.lineTo(-23 * s, -23 * s);
        ctx.lineTo(-23 * s, -7 * s);
        ctx.lineTo(-7 * s, -7 * s);
        ctx.lineTo(-12 * s, -12 * s);
        submitStroke(ctx, strokeCol, thick);
        qzFillAndRestore(ctx, fillCol);
    }
    ctx.restore();
}

function drawInfiniteLineAppliedTorque(wrld, mat, ctx, A, B, C, thick, strokeCol, fillCol) {
    var pts = clipInfiniteLine(wrld, A, B, C);
    drawAppliedTorque(mat, ctx, pts[0].x, pts[0].y, pts[1].x, pts[1].y, thick, strokeCol, fillCol);
}

// Text

// A point's label, on the side of the point away from the view's centre.
function drawString(wrld, mat, ctx, x, y, message, radius, clrStr, font) {
    if (!isFinite(x) || !isFinite(y)) return;
    var offset = 1.5 * radius;
    var p = transformCoord(mat, x, y);
    var px, py;
    ctx.font = font;
    if (x <= (wrld.xmin + wrld.xmax) / 2) {
        ctx.textAlign = "right";
        px = p.x - offset;
    } else {
        ctx.textAlign = "left";
        px = p.x + offset;
    }
    if (y >= (wrld.ymin + wrld.ymax) / 2) {
        ctx.textBaseline = "bottom";
        py = p.y - offset;
    } else {
        ctx.textBaseline = "top";
        py = p.y + offset;
    }
    ctx.fillStyle = clrStr;
    ctx.fillText(message, px, py);
    ctx.fillStyle = "#000000";
}

function drawScreenString(ctx, x, y, message, clrStr, align, base, font) {
    if (!isFinite(x) || !isFinite(y)) return;
    var oldFont = ctx.font;
    ctx.font = font;
    ctx.textAlign = align;
    ctx.textBaseline = base;
    ctx.fillStyle = clrStr;
    ctx.fillText(message, x, y);
    ctx.font = oldFont;
    ctx.fillStyle = "#000000";
}

function drawScreenStringOffset(mat, ctx, left, top, x, y, message, clrStr, font) {
    if (!isFinite(left) || !isFinite(top)) return;
    var a = transformCoord(mat, left, top);
    drawScreenString(ctx, a.x + x, a.y + y, message, clrStr, "left", "top", font);
}

function screenTextWidth(ctx, message, font) {
    ctx.font = font;
    return ctx.measureText(message).width;
}

// ---------------------------------------------------------------------------
// Page runtime: repainting, update sequences, loops, pointer and keys, layout,
// start-up and interactive traces.
// ---------------------------------------------------------------------------

var simulationOn = false;
var simulationAnimationId = null;
var lastSimulationStep = 0;
// Whether the whole figure was in view when the simulation started: only then does the view
// follow a motion that leaves it.
var qzSimulationInView = false;
// Whether a simulated frame was refused since the simulation started: the motion has left the
// figure (a spring driven through its length), and the page keeps its last sound figure from
// then on, as the drawing has none past it. The integrator's clock goes on through a refused
// frame, so a later step from the kept state could otherwise land on a figure again.
var qzSimulationHeld = false;
var timerAnimationId = null;
var InteractiveTraceArrayMax = 400;
var InteractiveTraceArrayN = 0;

// Assigning the width to itself clears the canvas and resets the context's state.
function paint(ctx, cnvs, scrn, wrld, TranMat, InvTranMat) {
    if (!wrld) return;
    cnvs.width = cnvs.width;
    drawShapes(TranMat, InvTranMat, wrld, ctx);
}

// The last state of the figure (every declared value, from qzSaveState) in
// which each value that was a number at load still is one; the first
// computation, at load, sets it.
var qzSoundState = null;

// Whether the checks of a move can be trusted on this page: the figure as loaded
// must be what its own recalculation makes of it.
var qzStateChecks = false;

// How far, relative to the size of the state, a value may come back off: well
// below what a relation may be off by (1e-9 of the figure), well above rounding.
var qzStateTolerance = 1e-10;

// Two states agree when every value that is a number in the first is within tol
// of the one in the second; an angle may come back a whole turn apart (atan2 at
// its cut). With places, only the values at those places count.
function qzSameState(a, b, tol, places) {
    if (a.length !== b.length) return false;
    // A line's coefficients are one line at any positive scale: they are compared divided by
    // the length of their normal.
    var lines = typeof qzStateLines === "function" ? qzStateLines() : [], line = {};
    for (var j = 0; j + 2 < lines.length; j += 3) {
        var na = Math.hypot(a[lines[j]], a[lines[j + 1]]), nb = Math.hypot(b[lines[j]], b[lines[j + 1]]);
        if (!(na > 0 && nb > 0 && isFinite(na) && isFinite(nb))) continue;
        for (var m = 0; m < 3; m++) line[lines[j + m]] = [na, nb];
    }
    var n = places ? places.length : a.length;
    for (var k = 0; k < n; k++) {
        var i = places ? places[k] : k;
        if (!isFinite(a[i])) continue;
        var d = line[i] ? Math.abs(a[i] / line[i][0] - b[i] / line[i][1]) : Math.abs(a[i] - b[i]);
        if (d <= tol) continue;
        var turns = Math.round(d / (2 * Math.PI));
        if (!(turns > 0 && Math.abs(d - turns * 2 * Math.PI) <= tol)) return false;
    }
    return true;
}

// The size of a state: its largest finite value, at least 1.
function qzStateScale(state) {
    var m = 1;
    for (var i = 0; i < state.length; i++)
        if (isFinite(state[i])) m = Math.max(m, Math.abs(state[i]));
    return m;
}

// How far apart two states' figures are: the root of the summed squares of their values' moves
// at the places given (every place when undefined).
function qzStateDistance(a, b, places) {
    if (a.length !== b.length) return Infinity;
    var n = places ? places.length : a.length, sum = 0;
    for (var k = 0; k < n; k++) {
        var i = places ? places[k] : k;
        if (!isFinite(a[i]) || !isFinite(b[i])) continue;
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    }
    return Math.sqrt(sum);
}

// The places of the figure's values in a state, or undefined for all of them.
function qzFigurePlaces() {
    return typeof qzStateFigure === "function" ? qzStateFigure() : undefined;
}

// The state the standard recalculation makes from the given one; with inEffect,
// the recalculation in effect (a dragged point's re-solve stays in effect after
// its drag).
function qzRecomputed(state, inEffect) {
    qzRestoreState(state);
    if (inEffect && typeof recalcDraggedGeometry === "function") recalcDraggedGeometry();
    else recalcGeometry();
    return qzSaveState();
}

// Whether the figure may go from the sound state to now. Recomputed from itself
// it must stay as it is: a figure whose values came apart (a drag's re-solve
// that left a tangency or a distance behind) does not. After a move of the
// inputs (a slider, a text, an animation), setting them back must give the sound
// figure again, by the recalculation that made now: a circle shrunk to a point
// loses where its points were, and a point sent ever so far away comes back
// elsewhere. The figure is left as now.
function qzSoundMove(sound, now, moved) {
    var tol = qzStateTolerance * qzStateScale(sound);
    var places = qzFigurePlaces();
    // The figure recomputed from itself is measured by its own size, which may have grown far
    // beyond the sound one's (an excentre of a triangle dragged nearly flat).
    var own = qzStateTolerance * Math.max(qzStateScale(sound), qzStateScale(now));
    var inEffect = qzBranchInEffect() || (moved === "drag" && qzHandleJudgedByOwnReSolve());
    var ok = qzSameState(now, qzRecomputed(now, inEffect), own, places);
    if (ok && moved === "inputs" && !qzBranchTaken && typeof qzStateInputs === "function") {
        var back = now.slice();
        for (var i = 0; i < qzStateInputs(); i++) back[i] = sound[i];
        ok = qzSameState(sound, qzRecomputed(back, true), tol, places);
    }
    qzRestoreState(now);
    return ok;
}

// Whether a move is being tried on another branch than the sound figure's: setting its inputs
// back then gives that branch's figure at the old values, not the sound one, and the move is
// judged by the relations and by the figure recomputed from itself.
var qzBranchTaken = false;

// Whether one of the figure's other branches is the recalculation in effect: the figure is then
// recomputed from itself by that branch, which the standard recalculation would take back to
// the branch the figure was solved on.
function qzBranchInEffect() {
    return typeof lastDraggedHandle === "number" && lastDraggedHandle <= -2;
}

// Whether the handle whose re-solve is in effect has a place the standard recalculation does not
// read back (a focus the plan places from its conic's own free foci, a centre from the points on
// its circle): the standard recalculation would set its point back where the solve placed it,
// whatever the drag, and a drag of it is recomputed from itself by the handle's own re-solve,
// which holds the point where it stands.
function qzHandleJudgedByOwnReSolve() {
    return typeof lastDraggedHandle === "number" && lastDraggedHandle >= 0 &&
        typeof qzHandlesJudgedByOwnReSolve === "function" && qzHandlesJudgedByOwnReSolve().indexOf(lastDraggedHandle) >= 0;
}

// Whether the sound state has a segment whose ends are on one place (see
// qzDirectionLost); set with the sound state.
var qzSoundDirectionLost = false;

// Whether the two ends of a segment whose direction a relation of the figure
// reads (an angle, a perpendicular, a parallel, a slope) are on one place, as
// the figure now stands: the relation then says nothing, and the figure is
// degenerate though every value is a number.
function qzDirectionLost() {
    if (typeof qzDirectedSegments !== "function") return false;
    var e = qzDirectedSegments();
    for (var i = 0; i + 3 < e.length; i += 4) {
        var scale = Math.max(1, Math.abs(e[i]), Math.abs(e[i + 1]), Math.abs(e[i + 2]), Math.abs(e[i + 3]));
        if (Math.hypot(e[i] - e[i + 2], e[i + 1] - e[i + 3]) <= qzStateTolerance * scale) return true;
    }
    return false;
}

// ---- the relations of the program's lines, measured as the final audit measures them ----

// The audit's precision: a length holds within it times the figure's size, a
// direction within it.
var qzAuditPrecision = 1e-9;

function qzRemainder(x, y) {
    return x - y * Math.round(x / y);
}

// The angle between two arms that a three-point angle asking the value takes: between 0
// and pi, its supplement in a quadrant that turns one arm round.
function qzArmAngleAsked(asked, quadrant) {
    var wanted = Math.abs(qzRemainder(asked, 2 * Math.PI));
    return quadrant == 1 || quadrant == 2 ? Math.PI - wanted : wanted;
}

// The two points are the asked distance apart (a negative distance is met by no figure).
function qzAuditDistance(ax, ay, bx, by, asked, length) {
    return Math.abs(Math.hypot(ax - bx, ay - by) - asked) <= length;
}

// How far the two points are from the asked distance apart.
function qzDistanceGap(ax, ay, bx, by, asked) {
    return Math.hypot(ax - bx, ay - by) - asked;
}

// How far a point's distance from a line or a circle is from the one asked, as the audit
// measures it; NaN for any other pair of shapes.
function qzShapeDistanceGap(s, t, asked) {
    if (t[0] < s[0]) {
        var u = s;
        s = t;
        t = u;
    }
    if (s[0] !== 0 || (t[0] !== 1 && t[0] !== 2)) return NaN;
    return qzAuditGap(s[1], s[2], t) - (t[0] === 1 ? Math.abs(asked) : asked);
}

// A point's offset from a line less the distance asked on the side of the line where (sx, sy)
// stands, as the run meets a distance from a line on the side its search starts from: the gap
// changes sign at that side's meetings alone. NaN for any other pair of shapes.
function qzSideDistanceGap(s, t, asked, sx, sy) {
    if (t[0] < s[0]) {
        var u = s;
        s = t;
        t = u;
    }
    var l = s[0] === 0 && t[0] === 1 ? qzAuditUnitLine(t) : null;
    if (!l) return NaN;
    var side = l[0] * sx + l[1] * sy + l[2] < 0 ? -1 : 1;
    return l[0] * s[1] + l[1] * s[2] + l[2] - side * asked;
}

// The middle of the least and the greatest of the numbers given.
function qzMidRange() {
    var values = Array.prototype.slice.call(arguments);
    return (Math.min.apply(null, values) + Math.max.apply(null, values)) / 2;
}

// A gap of a point on a piece of a curve, at the parameter t along it: not a number beyond the
// piece's ends, where the point has no place.
// A point's gap from a curve traced by its parameter over from ... to, which has no sides of its
// own: its distance from the nearest place of the curve, negative on the right of the curve's
// direction there, so that it changes sign where the point crosses the curve. NaN where the curve
// has no place there.
function qzCurveGap(fx, fy, from, to, x, y) {
    var samples = 512, step = (to - from) / samples, best = NaN, least = Infinity;
    for (var i = 0; i <= samples; i++) {
        var t = from + i * step, d = Math.hypot(fx(t) - x, fy(t) - y);
        if (d < least) {
            least = d;
            best = t;
        }
    }
    if (!isFinite(least)) return NaN;
    // The nearest place between the samples beside the nearest sample, by thirds.
    var lo = Math.max(from, best - step), hi = Math.min(to, best + step);
    var far = (t) => Math.hypot(fx(t) - x, fy(t) - y);
    for (var k = 0; k < 80; k++) {
        var a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (far(a) < far(b)) hi = b;
        else lo = a;
    }
    var at = (lo + hi) / 2, h = 1e-6 * Math.max(Math.abs(step), 1e-300);
    var dx = fx(at + h) - fx(at - h), dy = fy(at + h) - fy(at - h);
    var px = x - fx(at), py = y - fy(at), d = Math.hypot(px, py);
    return dx * py - dy * px < 0 ? -d : d;
}

function qzGapWithin(t, from, to, gap) {
    var slack = 1e-12 * (Math.abs(from) + Math.abs(to));
    return t >= from - slack && t <= to + slack ? gap : NaN;
}

// The angle at the vertex b between the arms towards a and c, each of a length, is the one asked.
function qzAuditAngle(ax, ay, bx, by, cx, cy, asked, quadrant, length, ratio) {
    var ux = ax - bx, uy = ay - by, vx = cx - bx, vy = cy - by;
    if (!(Math.hypot(ux, uy) > length) || !(Math.hypot(vx, vy) > length)) return false;
    var measured = Math.atan2(Math.abs(ux * vy - uy * vx), ux * vx + uy * vy);
    return Math.abs(measured - qzArmAngleAsked(asked, quadrant)) <= ratio;
}

// The angle between the sides from a to b and from c to d is the one asked: sides whose runs are
// d apart make the angle pi - d where both runs are read (alike), d where one is turned round.
function qzAuditAngleOfSides(ax, ay, bx, by, cx, cy, dx, dy, asked, alike, ratio) {
    var ux = bx - ax, uy = by - ay, vx = dx - cx, vy = dy - cy;
    if (!(Math.hypot(ux, uy) > 0) || !(Math.hypot(vx, vy) > 0)) return false;
    var apart = Math.atan2(Math.abs(ux * vy - uy * vx), ux * vx + uy * vy);
    return Math.abs((alike ? Math.PI - apart : apart) - qzArmAngleAsked(asked, 0)) <= ratio;
}

// The segment from its first end a to b runs in the asked direction.
function qzAuditDirection(ax, ay, bx, by, asked, ratio) {
    var dx = bx - ax, dy = by - ay, n = Math.hypot(dx, dy);
    if (!(n > 0)) return false;
    var wx = Math.cos(asked), wy = Math.sin(asked);
    return Math.abs((dx * wy - dy * wx) / n) <= ratio && dx * wx + dy * wy >= 0;
}

// The line (a line's or a segment's shape) runs with the asked slope, either way along it: an
// infinite slope runs upright, and no number is met by no line.
function qzAuditSlope(line, asked, ratio) {
    var l = qzAuditUnitLine(line);
    if (!l || isNaN(asked)) return false;
    var wx = isFinite(asked) ? 1 : 0, wy = isFinite(asked) ? asked : 1;
    // The line a x + b y + c = 0 runs along (b, -a).
    return Math.abs(l[1] * wy + l[0] * wx) / Math.hypot(wx, wy) <= ratio;
}

// The circle has the asked radius (a negative radius is met by no figure); the page draws a
// circle of its radius's size.
function qzAuditRadius(r, asked, length) {
    return asked >= -length && Math.abs(Math.abs(r) - asked) <= length;
}

// The shapes the incidence and tangency measures take: [0, x, y] a point, [1, a, b, c] the line
// a x + b y + c = 0, [2, x, y, r] a circle, [3, A, B, C, D, E, F] the conic
// A x^2 + B y^2 + 2 C x y + 2 D x + 2 E y + F = 0.
function qzAuditLineThrough(x0, y0, x1, y1) {
    var a = y0 - y1, b = x1 - x0;
    return [1, a, b, -(a * x0 + b * y0)];
}

// A line's unit normal and constant, or null for a line of no direction.
function qzAuditUnitLine(s) {
    var n = Math.hypot(s[1], s[2]);
    if (!(n > 0) || !isFinite(n)) return null;
    return [s[1] / n, s[2] / n, s[3] / n];
}

// The distance of the point (x, y) from the shape; NaN where it has none.
function qzAuditGap(x, y, s) {
    if (s[0] === 0) return Math.hypot(x - s[1], y - s[2]);
    if (s[0] === 1) {
        var l = qzAuditUnitLine(s);
        return l ? Math.abs(l[0] * x + l[1] * y + l[2]) : NaN;
    }
    if (s[0] === 2) return Math.abs(Math.hypot(x - s[1], y - s[2]) - Math.abs(s[3]));
    if (s[0] === 3) {
        // The conic's value over its gradient's length: to first order the distance.
        var value = s[1] * x * x + s[2] * y * y + 2 * s[3] * x * y + 2 * s[4] * x + 2 * s[5] * y + s[6];
        var gx = 2 * (s[1] * x + s[3] * y + s[4]), gy = 2 * (s[2] * y + s[3] * x + s[5]);
        var g = Math.hypot(gx, gy);
        return g > 0 ? Math.abs(value) / g : (value === 0 ? 0 : NaN);
    }
    return NaN;
}

// The signed gap of the point s from the line or circle t: the line's offset either side, the
// distance from the circle's centre beyond its radius. NaN of any other shape.
function qzIncidenceGap(s, t) {
    if (t[0] === 1) {
        var l = qzAuditUnitLine(t);
        return l ? l[0] * s[1] + l[1] * s[2] + l[2] : NaN;
    }
    if (t[0] === 2) return Math.hypot(s[1] - t[1], s[2] - t[2]) - Math.abs(t[3]);
    return NaN;
}

// The shapes are the asked distance apart, as the run measures them: a point's gap to a line is
// its offset either side, to a circle its gap to the circumference (outside it or inside it); two
// lines run parallel at the asked offset; a line's offset from a circle's centre is the radius and
// the distance together; two circles stand apart by the distance beyond their radii, or one
// within the other by the distance inside it. Of any other pair the page writes no check.
function qzAuditShapeDistance(s, t, asked, length, ratio) {
    if (t[0] < s[0]) {
        var u = s;
        s = t;
        t = u;
    }
    if (s[0] === 0 && t[0] === 0) return Math.abs(Math.hypot(s[1] - t[1], s[2] - t[2]) - asked) <= length;
    if (s[0] === 0 && t[0] === 1) return Math.abs(qzAuditGap(s[1], s[2], t) - Math.abs(asked)) <= length;
    if (s[0] === 0 && t[0] === 2) return Math.abs(qzAuditGap(s[1], s[2], t) - asked) <= length;
    if (s[0] === 1 && t[0] === 1) {
        var l = qzAuditUnitLine(s), m = qzAuditUnitLine(t);
        if (!l || !m) return false;
        var same = l[0] * m[0] + l[1] * m[1] > 0 ? 1 : -1;
        return Math.abs(l[0] * m[1] - l[1] * m[0]) <= ratio &&
               Math.abs(Math.abs(l[2] - same * m[2]) - Math.abs(asked)) <= length;
    }
    if (s[0] === 1 && t[0] === 2) {
        var n = qzAuditUnitLine(s);
        return !!n && Math.abs(Math.abs(n[0] * t[1] + n[1] * t[2] + n[2]) - Math.abs(asked + Math.abs(t[3]))) <= length;
    }
    if (s[0] === 2 && t[0] === 2) {
        var apart = Math.hypot(s[1] - t[1], s[2] - t[2]), r = Math.abs(s[3]), q = Math.abs(t[3]);
        return Math.abs(apart - (r + q) - asked) <= length || Math.abs(Math.abs(r - q) - apart - asked) <= length;
    }
    return true;
}

// One shape on the other: a point on anything, a line on a line, a circle on a circle; the page
// writes no check of a pair the audit does not measure.
function qzAuditIncident(s, t, length, ratio) {
    if (s[0] === 0) return qzAuditGap(s[1], s[2], t) <= length;
    if (t[0] === 0) return qzAuditGap(t[1], t[2], s) <= length;
    if (s[0] === 1 && t[0] === 1) {
        var l = qzAuditUnitLine(s), m = qzAuditUnitLine(t);
        if (!l || !m) return false;
        var same = l[0] * m[0] + l[1] * m[1] > 0 ? 1 : -1;
        return Math.abs(l[0] * m[1] - l[1] * m[0]) <= ratio && Math.abs(l[2] - same * m[2]) <= length;
    }
    if (s[0] === 2 && t[0] === 2)
        return Math.hypot(s[1] - t[1], s[2] - t[2]) <= length && Math.abs(Math.abs(s[3]) - Math.abs(t[3])) <= length;
    return true;
}

// Where the line touches the conic and how far it is from touching there: along the line from
// its nearest point to the origin, the conic's value is a quadratic in the distance travelled;
// at the quadratic's turning point, its value over the conic's gradient's length, to first order
// the distance of the line from the conic. NaN for a line that meets the conic once (parallel to
// an asymptote or to a parabola's axis) or of no direction.
function qzAuditConicGap(line, k) {
    var l = qzAuditUnitLine(line);
    if (!l) return NaN;
    var px = -l[2] * l[0], py = -l[2] * l[1], dx = -l[1], dy = l[0];
    var A = k[1], B = k[2], C = k[3], D = k[4], E = k[5], F = k[6];
    var a = A * dx * dx + B * dy * dy + 2 * C * dx * dy;
    if (!(Math.abs(a) > 0)) return NaN;
    var b = 2 * (A * px * dx + B * py * dy + C * (px * dy + py * dx) + D * dx + E * dy);
    var c = A * px * px + B * py * py + 2 * C * px * py + 2 * D * px + 2 * E * py + F;
    var x = px - (b / (2 * a)) * dx, y = py - (b / (2 * a)) * dy;
    var g = Math.hypot(2 * (A * x + C * y + D), 2 * (B * y + C * x + E));
    return g > 0 ? (c - (b * b) / (4 * a)) / g : NaN;
}

// The shapes touch: two circles apart by the sum or the difference of their radii (not one on
// the other), a line at the radius from a circle's centre, a line whose nearest approach to a
// conic meets it; the page writes no check of a pair the audit does not measure.
function qzAuditTangent(s, t, length, ratio) {
    if (s[0] === 2 && t[0] === 2) {
        var apart = Math.hypot(s[1] - t[1], s[2] - t[2]), r = Math.abs(s[3]), q = Math.abs(t[3]);
        if (apart <= length && Math.abs(r - q) <= length) return false;
        return Math.abs(apart - (r + q)) <= length || Math.abs(apart - Math.abs(r - q)) <= length;
    }
    var line = s[0] === 1 ? s : t, circle = s[0] === 1 ? t : s;
    if (line[0] === 1 && circle[0] === 2) {
        var l = qzAuditUnitLine(line);
        return !!l && Math.abs(Math.abs(l[0] * circle[1] + l[1] * circle[2] + l[2]) - Math.abs(circle[3])) <= length;
    }
    if (line[0] === 1 && circle[0] === 3) return Math.abs(qzAuditConicGap(line, circle)) <= length;
    return false;
}

// Where a point kept between the ends of the segment from a to b goes when its place p falls
// beyond an end: its share of the way from a to b; null while it lies between them.
function qzShareBeyondEnds(px, py, ax, ay, bx, by, share) {
    var sx = bx - ax, sy = by - ay, n2 = sx * sx + sy * sy;
    if (!(n2 > 0) || !isFinite(n2)) return null;
    var along = ((px - ax) * sx + (py - ay) * sy) / n2;
    if (!(along < -1e-9 || along > 1 + 1e-9)) return null;
    return [ax + share * sx, ay + share * sy];
}

// The point lies on the segment from a to b, between its ends; on a segment of no length, at its ends.
function qzAuditOnSegment(px, py, ax, ay, bx, by, length, ratio) {
    var n = Math.hypot(bx - ax, by - ay);
    if (!(n > length)) return Math.hypot(px - ax, py - ay) <= length;
    var ux = (bx - ax) / n, uy = (by - ay) / n;
    var along = ux * (px - ax) + uy * (py - ay), off = ux * (py - ay) - uy * (px - ax);
    return Math.abs(off) <= length && along >= -length && along <= n + length;
}

// The locations, measured as the audit measures them: a location asks a clear side, turn or
// inside, so a point within the length of a line, a side or a circle holds none.

// Both points lie off the line, on one side of it (same) or on opposite sides.
function qzAuditSameSide(px, py, qx, qy, line, same, length, ratio) {
    var l = qzAuditUnitLine(line);
    if (!l) return false;
    var d1 = l[0] * px + l[1] * py + l[2], d2 = l[0] * qx + l[1] * qy + l[2];
    if (!(Math.abs(d1) > length) || !(Math.abs(d2) > length)) return false;
    return same === d1 * d2 > 0;
}

// The sine of the turn at b from the side ab to the side bc, positive anticlockwise.
function qzAuditTurn(ax, ay, bx, by, cx, cy) {
    var ux = bx - ax, uy = by - ay, vx = cx - bx, vy = cy - by;
    return (ux * vy - uy * vx) / (Math.hypot(ux, uy) * Math.hypot(vx, vy));
}

// The three points turn clockwise (or counterclockwise) in the layout's sense, in which the
// turn it calls clockwise is positive.
function qzAuditClockwise(ax, ay, bx, by, cx, cy, clockwise, length, ratio) {
    if (!(Math.hypot(bx - ax, by - ay) > length) || !(Math.hypot(cx - bx, cy - by) > length)) return false;
    var sine = qzAuditTurn(ax, ay, bx, by, cx, cy);
    return clockwise ? sine > ratio : sine < -ratio;
}

// The point lies inside (or outside) the circle.
function qzAuditInsideCircle(px, py, circle, inside, length, ratio) {
    var d = Math.hypot(px - circle[1], py - circle[2]) - Math.abs(circle[3]);
    return inside ? d < -length : d > length;
}

// The point lies inside (or outside) the conic k, off it by more than length: on the side of
// its centre (central), or on the side a parabola opens to, where its value has the sign opposite
// to its quadratic part's trace. The sides so read do not hang on the coefficients' common sign.
function qzAuditInsideConic(px, py, k, central, inside, length, ratio) {
    var gap = qzAuditGap(px, py, k);
    if (!(gap > length)) return false;
    var A = k[1], B = k[2], C = k[3], D = k[4], E = k[5], F = k[6];
    var value = A * px * px + B * py * py + 2 * C * px * py + 2 * D * px + 2 * E * py + F, reference;
    if (central) {
        var det = A * B - C * C;
        if (!(Math.abs(det) > 0)) return false;
        var cx = (C * E - B * D) / det, cy = (C * D - A * E) / det;
        reference = A * cx * cx + B * cy * cy + 2 * C * cx * cy + 2 * D * cx + 2 * E * cy + F;
    } else {
        reference = -(A + B);
    }
    if (!(reference !== 0) || !isFinite(reference)) return false;
    var within = (value > 0) === (reference > 0);
    return inside ? within : !within;
}

// The angle at b between the arms towards a and c is obtuse (or acute, a right angle included).
function qzAuditAngleKind(ax, ay, bx, by, cx, cy, obtuse, length, ratio) {
    var ux = ax - bx, uy = ay - by, vx = cx - bx, vy = cy - by;
    var nu = Math.hypot(ux, uy), nv = Math.hypot(vx, vy);
    if (!(nu > length) || !(nv > length)) return false;
    var cosine = (ux * vx + uy * vy) / (nu * nv);
    return obtuse ? cosine < -ratio : cosine >= -ratio;
}

// The circle about (ox, oy) through the contact (tx, ty) touches the three sides of the triangle,
// its centre on the triangle's side of each (beyond bc for an excircle), and its contact is on bc.
function qzAuditTritangent(ax, ay, bx, by, cx, cy, ox, oy, tx, ty, incircle, length, ratio) {
    var r = Math.hypot(tx - ox, ty - oy);
    if (!(r > length) || !isFinite(r)) return false;
    var sides = [[ax, ay, bx, by, cx, cy, false], [bx, by, cx, cy, ax, ay, !incircle], [cx, cy, ax, ay, bx, by, false]];
    for (var i = 0; i < 3; i++) {
        var s = sides[i], n = Math.hypot(s[2] - s[0], s[3] - s[1]);
        if (!(n > length) || !isFinite(n)) return false;
        var nx = (s[1] - s[3]) / n, ny = (s[2] - s[0]) / n;
        var toCentre = nx * (ox - s[0]) + ny * (oy - s[1]), toOpposite = nx * (s[4] - s[0]) + ny * (s[5] - s[1]);
        if (!(Math.abs(Math.abs(toCentre) - r) <= length)) return false;
        if ((toCentre * toOpposite < 0) !== s[6]) return false;
    }
    var m = Math.hypot(cx - bx, cy - by);
    return Math.abs(((by - cy) * (tx - bx) + (cx - bx) * (ty - by)) / m) <= length;
}

// The point lies inside the triangle, clear of each of its sides.
function qzAuditInsideTriangle(px, py, ax, ay, bx, by, cx, cy, length, ratio) {
    var corners = [[ax, ay], [bx, by], [cx, cy]], sides = [];
    for (var i = 0; i < 3; i++) {
        var a = corners[i], b = corners[(i + 1) % 3], n = Math.hypot(b[0] - a[0], b[1] - a[1]);
        if (!(n > length) || !isFinite(n)) return false;
        var nx = (a[1] - b[1]) / n, ny = (b[0] - a[0]) / n;
        sides.push(nx * (px - a[0]) + ny * (py - a[1]));
    }
    return sides.every((d) => d > length) || sides.every((d) => d < -length);
}

// The point lies between the perpendiculars to ab at a and at b, clear of both.
function qzAuditBetween(px, py, ax, ay, bx, by, length, ratio) {
    var n = Math.hypot(bx - ax, by - ay);
    if (!(n > length)) return false;
    var along = ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / n;
    return along > length && along < n - length;
}

// The closed polygon of the corners [x0, y0, x1, y1, ...] is convex (a straight angle allowed,
// and no star, which turns twice or more) or not, no two corners at one place.
function qzAuditConvex(xy, convex, length, ratio) {
    var n = xy.length / 2, area = 0, turning = 0;
    for (var i = 0; i < n; i++)
        for (var j = i + 1; j < n; j++)
            if (!(Math.hypot(xy[2 * i] - xy[2 * j], xy[2 * i + 1] - xy[2 * j + 1]) > length)) return false;
    if (n < 3) return convex;
    var at = (k) => [xy[2 * (k % n)], xy[2 * (k % n) + 1]];
    for (var i = 0; i < n; i++) area += at(i)[0] * at(i + 1)[1] - at(i)[1] * at(i + 1)[0];
    var sense = area < 0 ? -1 : 1, is = true;
    for (var i = 0; i < n && is; i++) {
        var a = at(i), b = at(i + 1), c = at(i + 2);
        var turn = qzAuditTurn(a[0], a[1], b[0], b[1], c[0], c[1]);
        if (isNaN(turn) || sense * turn < -ratio) is = false;
        var ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - b[0], vy = c[1] - b[1];
        turning += Math.atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    }
    is = is && Math.abs(Math.abs(turning) - 2 * Math.PI) < 1;
    return is === convex;
}

// No two sides of the closed polygon of the corners [x0, y0, x1, y1, ...] cross, each clear of
// the other's ends.
function qzAuditSimplePolygon(xy, length, ratio) {
    var n = xy.length / 2;
    var at = (k) => [xy[2 * (k % n)], xy[2 * (k % n) + 1]];
    var side = (p, q, r) => {
        var l = Math.hypot(q[0] - p[0], q[1] - p[1]);
        return l > 0 ? ((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])) / l : 0;
    };
    var apart = (s, t) => (s > length && t < -length) || (s < -length && t > length);
    for (var i = 0; i < n; i++)
        for (var j = i + 2; j < n; j++) {
            if (i === 0 && j === n - 1) continue;
            var a = at(i), b = at(i + 1), c = at(j), d = at(j + 1);
            if (apart(side(a, b, c), side(a, b, d)) && apart(side(c, d, a), side(c, d, b))) return false;
        }
    return true;
}

// The circles [2, x, y, r] lie outside each other, touching allowed.
function qzAuditCircleOutside(k, m, length, ratio) {
    return Math.hypot(k[1] - m[1], k[2] - m[2]) - Math.abs(k[3]) - Math.abs(m[3]) >= -length;
}

// The first circle lies inside the second, touching allowed.
function qzAuditCircleInside(k, m, length, ratio) {
    return Math.abs(m[3]) - Math.hypot(k[1] - m[1], k[2] - m[2]) - Math.abs(k[3]) >= -length;
}

// The circles cross.
function qzAuditCirclesCross(k, m, length, ratio) {
    var d = Math.hypot(k[1] - m[1], k[2] - m[2]), r = Math.abs(k[3]), q = Math.abs(m[3]);
    return d > Math.abs(r - q) - length && d < r + q - length;
}

// The relations that held on the figure as loaded, by their places in qzFigureRelations.
var qzRelationsAtLoad = null;

// The figure's size as the final audit takes it: the extent of its points and circles, at least
// a millionth of its farthest coordinate; the state's size where the page lists no parts, 1 for
// a figure without extent.
function qzFigureSize(state) {
    if (typeof qzFigureParts !== "function") return qzStateScale(state);
    var c = qzFigureParts();
    var lowX = Infinity, lowY = Infinity, highX = -Infinity, highY = -Infinity, far = 0;
    for (var i = 0; i + 2 < c.length; i += 3) {
        var r = Math.abs(c[i + 2]);
        if (!isFinite(c[i]) || !isFinite(c[i + 1]) || !isFinite(r)) continue;
        lowX = Math.min(lowX, c[i] - r);
        highX = Math.max(highX, c[i] + r);
        lowY = Math.min(lowY, c[i + 1] - r);
        highY = Math.max(highY, c[i + 1] + r);
        far = Math.max(far, Math.abs(c[i]) + r, Math.abs(c[i + 1]) + r);
    }
    var size = Math.max(highX - lowX, highY - lowY, 1e-6 * far);
    return size > 0 && isFinite(size) ? size : 1;
}

// The relations as the figure now stands, measured with the tolerances of the figure's size.
function qzRelationsNow(state) {
    if (typeof qzFigureRelations !== "function") return [];
    var length = qzAuditPrecision * qzFigureSize(state);
    try {
        return qzFigureRelations(length, qzAuditPrecision);
    } catch (e) {
        return [];
    }
}

// The signs of the circles' radii on the figure as loaded: a radius that was not negative there
// and is negative now draws a circle on a contact the figure cannot take.
var qzRadiiAtLoad = null;
function qzRadiusTurned() {
    if (typeof qzCircleRadii !== "function" || !qzRadiiAtLoad) return false;
    var r = qzCircleRadii();
    for (var i = 0; i < r.length && i < qzRadiiAtLoad.length; i++)
        if (qzRadiiAtLoad[i] && r[i] < 0) return true;
    return false;
}

// Whether a radius turned below 0 is read by its size alone: a circle about its centre of that
// size (an incircle or excircle of a triangle turned over) is the same circle of places.
var qzRadiusSizeOnly = false;

// Whether a relation that held on the figure as loaded no longer holds.
function qzRelationBroken(state) {
    if (!qzRelationsAtLoad) return false;
    var now = qzRelationsNow(state);
    for (var i = 0; i < qzRelationsAtLoad.length; i++)
        if (qzRelationsAtLoad[i] && !now[i]) return true;
    return false;
}

// Whether the free point being dragged stands off where the drag put it: a recalculation that
// builds the point from the rest of the figure (a corner of a triangle about a fixed excircle,
// dragged inside the circle, placed anew by the standard recalculation from the other corners)
// has no figure with the point there, as the solver has none, and the drag is refused. A point
// dragged along its object moves a parameter, and stands where its object puts it.
function qzDraggedOffHandle(state) {
    if (typeof qzFreeHandlePlaces !== "function" || !commonGlobal.dragging) return false;
    var i = commonGlobal.currentDraggable, places = qzFreeHandlePlaces();
    if (!(i >= 0 && i < places.length) || !places[i]) return false;
    var h = dragHandlesList[i], length = qzAuditPrecision * qzFigureSize(state);
    return !(Math.hypot(places[i][0] - h.x, places[i][1] - h.y) <= length);
}

// A slider value or a drag that the figure cannot take (a value turns NaN or
// infinite, or, with moved ("inputs" or "drag"), a segment a relation reads
// the direction of loses its length, a relation of the program's lines that held
// at load is broken, or the move is not sound by qzSoundMove; a simulated frame,
// moved "frame", is held to the relations alone)
// puts the figure, its sliders and its handles back to the last sound state;
// false then.
function qzKeepSoundState(moved) {
    if (typeof qzSaveState !== "function") return true;
    var now = qzSaveState();
    var lost = qzDirectionLost();
    var checks = typeof recalcGeometry === "function";
    if (qzSoundState === null) {
        qzRelationsAtLoad = qzRelationsNow(now);
        if (typeof qzCircleRadii === "function") qzRadiiAtLoad = qzCircleRadii().map((r) => r >= 0);
        if (checks) {
            qzStateChecks = qzSameState(now, qzRecomputed(now), qzStateTolerance * qzStateScale(now), qzFigurePlaces());
            qzRestoreState(now);
        }
    } else if (qzSoundState.length === now.length) {
        var sound = qzSoundState;
        var refused = false;
        for (var i = 0; i < now.length && !refused; i++)
            refused = isFinite(sound[i]) && !isFinite(now[i]);
        var step = moved && moved !== "frame";
        if (!refused && step && lost && !qzSoundDirectionLost) refused = true;
        if (!refused && moved && qzRelationBroken(now)) refused = true;
        if (!refused && moved && !qzRadiusSizeOnly && qzRadiusTurned()) refused = true;
        if (!refused && moved === "drag" && qzDraggedOffHandle(now)) refused = true;
        if (!refused && step && checks && qzStateChecks) refused = !qzSoundMove(sound, now, moved);
        if (refused) {
            qzRestoreState(sound);
            return false;
        }
    }
    qzSoundState = now;
    qzSoundDirectionLost = lost;
    return true;
}

// The Gauss-Newton step that brings gaps nearest 0 by the least squares, for the derivatives
// jacobian[j][k] of gap k by variable j: the normal equations, their diagonal raised by damping
// times its mean, solved by elimination. A variable whose column has no pivot left does not
// move. null when the derivatives are all 0.
function qzLeastSquaresStep(jacobian, gaps, damping) {
    var n = jacobian.length, a = [], b = [], trace = 0;
    for (var qzR = 0; qzR < n; qzR++) {
        a.push([]);
        b.push(0);
        for (var qzC = 0; qzC < n; qzC++) {
            var qzSum = 0;
            for (var qzK = 0; qzK < gaps.length; qzK++) qzSum += jacobian[qzR][qzK] * jacobian[qzC][qzK];
            a[qzR].push(qzSum);
        }
        trace += a[qzR][qzR];
        for (var qzK = 0; qzK < gaps.length; qzK++) b[qzR] -= jacobian[qzR][qzK] * gaps[qzK];
    }
    if (!(trace > 0)) return null;
    for (var qzR = 0; qzR < n; qzR++) a[qzR][qzR] += damping * trace / n;
    for (var qzP = 0; qzP < n; qzP++) {
        var pivot = qzP;
        for (var qzQ = qzP + 1; qzQ < n; qzQ++) if (Math.abs(a[qzQ][qzP]) > Math.abs(a[pivot][qzP])) pivot = qzQ;
        var t = a[qzP]; a[qzP] = a[pivot]; a[pivot] = t;
        t = b[qzP]; b[qzP] = b[pivot]; b[pivot] = t;
        if (!(Math.abs(a[qzP][qzP]) > 0)) continue;
        for (var qzQ = qzP + 1; qzQ < n; qzQ++) {
            var f = a[qzQ][qzP] / a[qzP][qzP];
            for (var qzC = qzP; qzC < n; qzC++) a[qzQ][qzC] -= f * a[qzP][qzC];
            b[qzQ] -= f * b[qzP];
        }
    }
    var dx = new Array(n).fill(0);
    for (var qzP = n - 1; qzP >= 0; qzP--) {
        var qzSum = b[qzP];
        for (var qzC = qzP + 1; qzC < n; qzC++) qzSum -= a[qzP][qzC] * dx[qzC];
        dx[qzP] = Math.abs(a[qzP][qzP]) > 0 ? qzSum / a[qzP][qzP] : 0;
    }
    return dx;
}

// The lines the figure holds by moving free variables (a distance that a dilation's free
// factor meets, two points at one share of the way along two segments a distance apart) are
// met again after a slider move or a drag step by moving those variables from where they stand,
// as the solver meets them: Gauss-Newton steps on the lines' gaps, each recomputing the figure.
// A figure whose gaps the steps cannot close is left as it is, for the relations to refuse.
// Neither their own sliders nor a drag of a point they place can move those variables off the
// lines: the steps take them back, as the solver keeps them where the lines put them.
function qzMeetHeld(moved) {
    if (typeof qzHeldInputs !== "function" || qzSoundState === null || (moved !== "inputs" && moved !== "drag"))
        return;
    var places = qzHeldInputs();
    var start = qzSaveState();
    if (start.length !== qzSoundState.length) return;
    var gapsAt = function (state) {
        qzRestoreState(state);
        computeGeometry();
        var g = qzHeldGaps();
        var qzWorst = 0;
        for (var qzK = 0; qzK < g.length; qzK++) qzWorst = isFinite(g[qzK]) ? Math.max(qzWorst, Math.abs(g[qzK])) : Infinity;
        return {gaps: g, worst: qzWorst};
    };
    var at = gapsAt(start);
    var close = 1e-3 * qzAuditPrecision * qzFigureSize(qzSaveState());
    var state = start;
    for (var qzStep = 0; qzStep < 40 && at.worst > close && isFinite(at.worst); qzStep++) {
        // The gaps' derivatives by each variable, by a small move of it.
        var n = places.length, jacobian = [];
        for (var qzJ = 0; qzJ < n; qzJ++) {
            var x = state[places[qzJ]], h = 1e-7 * Math.max(1, Math.abs(x));
            var nudged = state.slice();
            nudged[places[qzJ]] = x + h;
            var g = gapsAt(nudged).gaps;
            jacobian.push(g.map(function (v, qzK) { return (v - at.gaps[qzK]) / h; }));
        }
        var dx = qzLeastSquaresStep(jacobian, at.gaps, 0);
        if (!dx) break;
        // The step is halved until it brings the figure nearer.
        var better = null;
        for (var qzShrink = 1; qzShrink > 1e-4 && !better; qzShrink /= 2) {
            var tried = state.slice();
            for (var qzJ = 0; qzJ < n; qzJ++) tried[places[qzJ]] = state[places[qzJ]] + qzShrink * dx[qzJ];
            var now = gapsAt(tried);
            if (now.worst < at.worst) better = {state: tried, at: now};
        }
        if (!better) break;
        state = better.state;
        at = better.at;
    }
    gapsAt(at.worst <= close ? state : start);
}

// Recomputes the figure (and the view when asked), repaints and refreshes the
// outputs; moved says what moved, for qzKeepSoundState. Whether the figure took the move (false
// when it stays at its sound state).
function qzRecomputeAndPaint(wrld, scrn, cnvs, ctx, TranMat, InvTranMat, newView, moved) {
    var tries = moved === "inputs" || moved === "frame" || (moved === "drag" && commonGlobal.dragging);
    var before = tries && typeof qzSaveState === "function" ? qzSaveState() : null;
    var soundBefore = qzSoundState;
    qzStepFrom = moved === "drag" && commonGlobal.dragging ? soundBefore : null;
    qzStoodPlaces = {};
    computeGeometry();
    qzMeetHeld(moved);
    var kept = qzKeepSoundState(moved) || (before !== null && qzInputsByOtherPlans(before, moved));
    if ((moved === "inputs" || (moved === "drag" && commonGlobal.dragging)) && before !== null && soundBefore !== null)
        kept = qzMeetingsNearestStarts(before, soundBefore, kept, moved);
    qzStepFrom = null;
    if (newView) resetBounds(wrld, scrn, TranMat, InvTranMat);
    paint(ctx, cnvs, scrn, wrld, TranMat, InvTranMat);
    updateOutputs();
    return kept;
}

// The figure as the page showed it before the step a drag takes now (null outside a drag's
// step): a run with every point sketched where the page has it starts the search for a point
// without a sketch of its own from where the page had the point.
var qzStepFrom = null;

// Where the point named (on the page) that place reads ([x, y]) stood before the drag's step, or
// null outside a drag's step or where it stood nowhere; the figure is left as it is. Read once a
// step, as a gap that reads it is measured many times over.
var qzStoodPlaces = {};
function qzStoodBefore(name, place) {
    if (qzStepFrom === null || !commonGlobal.dragging || typeof qzSaveState !== "function") return null;
    if (Object.prototype.hasOwnProperty.call(qzStoodPlaces, name)) return qzStoodPlaces[name];
    var now = qzSaveState(), at = null;
    if (now.length === qzStepFrom.length) {
        qzRestoreState(qzStepFrom);
        var q = place();
        qzRestoreState(now);
        if (isFinite(q[0]) && isFinite(q[1])) at = q;
    }
    qzStoodPlaces[name] = at;
    return at;
}

// How far the figure's meetings found as numbers stand from the places their searches start
// from, summed (see qzMeetingStarts); 0 where the figure has none.
function qzMeetingsOff() {
    if (typeof qzMeetingStarts !== "function") return 0;
    var m = qzMeetingStarts(), off = 0;
    for (var i = 0; i + 3 < m.length; i += 4) off += Math.hypot(m[i] - m[i + 2], m[i + 1] - m[i + 3]);
    return off;
}

// The range of a parabola's parameter over which its offset across the axis lies within a
// circle's width about the centre's offset, where every meeting with the circle lies: the
// parabola's place goes with the parameter along the axis's normal and with its square along the
// axis, its pace across read from the places a step either side of naught. The parameter and the
// figure are left as they were. Empty bounds where the parabola has no pace across.
function qzParabolaSpan(place, get, set, x, y, cx, cy, r) {
    var state = qzSaveState(), start = get();
    var at = function (t) {
        set(t);
        place();
        return [x(), y()];
    };
    var o = at(0), before = at(-1), after = at(1);
    set(start);
    qzRestoreState(state);
    var dx = (after[0] - before[0]) / 2, dy = (after[1] - before[1]) / 2, pace = Math.hypot(dx, dy);
    if (!(pace > 0) || !isFinite(pace)) return [NaN, NaN];
    var across = ((cx - o[0]) * dx + (cy - o[1]) * dy) / pace, width = Math.abs(r) * (1 + 1e-9);
    return [(across - width) / pace, (across + width) / pace];
}

// The root of a search entry's gap (see qzMeetingSearches) nearest its start, of those where the
// gap changes sign between samples of the parameter over the entry's range, each closed in by
// halving, and where it touches 0 between samples of one sign, as the run finds every meeting
// so and takes the one nearest where its first search started: the parameter is left there, the
// figure placed, and true; where the gap has no root, it goes back and false. A run whose meeting
// so taken falls on a given place places its figure again, from the entry's later starts in
// turn, and takes the first whose nearest meeting keeps clear of every given place; where none
// does, the first start's stands.
function qzMeetNearest(search) {
    var place = search[0], get = search[1], set = search[2], gap = search[3], from = search[4], to = search[5];
    var start = get(), n = 512, values = [], roots = [], best = null;
    if (!(from < to) || !isFinite(from) || !isFinite(to)) return false;
    var close = 1e-3 * qzAuditPrecision * qzFigureSize(qzSaveState());
    var gapAt = function (t) {
        set(t);
        place();
        return gap();
    };
    var sample = function (k) { return from + (to - from) * k / n; };
    var take = function (root) {
        gapAt(root);
        roots.push([root, search[6](), search[7]()]);
    };
    for (var k = 0; k <= n; k++) values.push(gapAt(sample(k)));
    for (var k = 0; k < n; k++) {
        var a = values[k], b = values[k + 1];
        if (!isFinite(a) || !isFinite(b)) continue;
        var lo = sample(k), hi = sample(k + 1);
        if (a === 0) {
            take(lo);
            continue;
        }
        if (b === 0 || (a < 0) === (b < 0)) continue;
        for (var qzHalf = 0; qzHalf < 80; qzHalf++) {
            var mid = (lo + hi) / 2;
            if (mid === lo || mid === hi) break;
            var v = gapAt(mid);
            if (!isFinite(v)) break;
            if ((v < 0) === (a < 0)) lo = mid;
            else hi = mid;
        }
        // A sign change across a pole grows instead of vanishing: no root.
        var at = Math.abs(gapAt((lo + hi) / 2));
        if (at < Math.abs(a) || at < Math.abs(b)) take((lo + hi) / 2);
    }
    if (isFinite(values[n]) && values[n] === 0) take(to);
    // A touch: |gap| least between samples of one sign, where its rise across a small step
    // changes sign, kept where the gap there is naught.
    for (var k = 1; k < n; k++) {
        var a = values[k - 1], b = values[k], c = values[k + 1];
        if (!isFinite(a) || !isFinite(b) || !isFinite(c) || a === 0 || b === 0 || c === 0) continue;
        if ((a < 0) !== (b < 0) || (c < 0) !== (b < 0)) continue;
        var ma = Math.abs(a), mb = Math.abs(b), mc = Math.abs(c);
        if (!(mb < ma && mb <= mc) || mb > 2 * Math.max(ma - mb, mc - mb)) continue;
        var lo = sample(k - 1), hi = sample(k + 1), step = (hi - lo) * 1e-4;
        for (var qzHalf = 0; qzHalf < 80; qzHalf++) {
            var mid = (lo + hi) / 2;
            if (mid === lo || mid === hi) break;
            var rise = Math.abs(gapAt(mid + step)) - Math.abs(gapAt(mid - step));
            if (!isFinite(rise)) break;
            if (rise > 0) hi = mid;
            else lo = mid;
        }
        var touch = (lo + hi) / 2;
        if (Math.abs(gapAt(touch)) <= close) take(touch);
    }
    var nearest = function (at) {
        var found = null, off = Infinity;
        for (var r = 0; r < roots.length; r++) {
            var d = Math.hypot(roots[r][1] - at[0], roots[r][2] - at[1]);
            if (d < off) {
                found = roots[r];
                off = d;
            }
        }
        return found;
    };
    var starts = [search[8]()], later = search[9] ? search[9]() : [], clear = search[10] ? search[10]() : [0];
    for (var k = 0; k + 1 < later.length; k += 2) starts.push([later[k], later[k + 1]]);
    var apart = function (root) {
        for (var k = 1; k + 1 < clear.length; k += 2)
            if (Math.hypot(root[1] - clear[k], root[2] - clear[k + 1]) < clear[0]) return false;
        return true;
    };
    for (var k = 0; k < starts.length && best === null && roots.length; k++) {
        var found = nearest(starts[k]);
        if (apart(found)) best = found[0];
    }
    if (best === null && roots.length) best = nearest(starts[0])[0];
    set(best !== null ? best : start);
    place();
    return best !== null;
}

// A meeting the recalculations place in closed form, each on its own root, whose run places the
// figure again where the root nearest its first start falls on a given place (qzMeetingsAgain:
// the later placements' starts, the clearance and the given places): the run takes the root
// nearest the first start that keeps clear of every given place, or the first start's where none
// does. Each recalculation of took (with at, its qzMeetingStarts) is measured, for such a
// meeting, by how far its root stands from the one the run takes, of the roots they place.
function qzMeetingsAsPlacedAgain(took) {
    if (typeof qzMeetingsAgain !== "function" || !took.length) return;
    var again = qzMeetingsAgain();
    for (var j = 0; j < again.length; j++) {
        var later = again[j][0], clear = again[j][1], i = 4 * j;
        if (!later.length) continue;
        var starts = [[took[0].at[i + 2], took[0].at[i + 3]]];
        for (var k = 0; k + 1 < later.length; k += 2) starts.push([later[k], later[k + 1]]);
        var nearest = function (at) {
            var found = null, off = Infinity;
            for (var t = 0; t < took.length; t++) {
                var d = Math.hypot(took[t].at[i] - at[0], took[t].at[i + 1] - at[1]);
                if (d < off) {
                    found = took[t];
                    off = d;
                }
            }
            return found;
        };
        var apart = function (root) {
            for (var k = 1; k + 1 < clear.length; k += 2)
                if (Math.hypot(root.at[i] - clear[k], root.at[i + 1] - clear[k + 1]) < clear[0]) return false;
            return true;
        };
        var chosen = null;
        for (var k = 0; k < starts.length && chosen === null; k++) {
            var root = nearest(starts[k]);
            if (apart(root)) chosen = root;
        }
        if (chosen === null) chosen = nearest(starts[0]);
        for (var t = 0; t < took.length; t++) {
            var first = Math.hypot(took[t].at[i] - took[t].at[i + 2], took[t].at[i + 1] - took[t].at[i + 3]);
            var off = Math.hypot(took[t].at[i] - chosen.at[i], took[t].at[i + 1] - chosen.at[i + 1]);
            took[t].off += off - first;
        }
    }
}

// A slider's value taken (moved "inputs") is built, as a run at that value builds it, on the
// meetings nearest the places their searches start from, not on the one the page followed there (a
// point on a graph at the slider's distance from a point, whose two meetings the value moves, is on
// the one nearer its start at every value); a drag (moved "drag") so too, as a run with the dragged
// point put there builds it (a parabola's focus dragged beside a hyperbola, whose meetings the page
// follows along the parabola while the run takes the one nearest its start). Of the recalculation
// in effect, the dragged handle's re-solve, the standard recalculation and the figure's other
// branches that take the move soundly, each with its meetings as it follows them and as a search of
// every meeting along their parameters finds them (qzMeetingSearches: an ellipse's meetings with a
// circle that come and go along the slider, which no branch follows), the one whose meetings lie
// nearest stays in effect. A value no recalculation took (kept false: the meetings they follow
// have gone) is taken so too. before is the state with the inputs as moved (the dragged handle
// where the pointer put it), sound the state the move left. Whether the move is taken.
function qzMeetingsNearestStarts(before, sound, kept, moved) {
    var drag = moved === "drag";
    // On a slider, a dragged handle's re-solve in effect keeps its point where the drag put it:
    // the others would set it back.
    // A drag's step measures only the meetings whose start tells the branch a run with the points
    // where they stand takes (qzMeetingStarts while dragging); without one the branch in effect stays.
    if (typeof qzMeetingStarts !== "function" || typeof lastDraggedHandle !== "number" ||
        (!drag && (lastDraggedHandle >= 0 || typeof qzStateInputs !== "function")) || sound.length !== before.length ||
        (drag && !qzMeetingStarts().length))
        return kept;
    var branches = typeof qzBranchPlans === "function" ? qzBranchPlans() : 0;
    var searchesOf = function (plan) { return typeof qzMeetingSearches === "function" ? qzMeetingSearches(plan) : []; };
    // The recalculation in effect first, which keeps its place where another's meetings lie as near.
    var inEffect = lastDraggedHandle, plans = [inEffect];
    var others = drag ? [commonGlobal.currentDraggable] : [];
    for (var qzBranch = 0; qzBranch <= branches; qzBranch++) others.push(-1 - qzBranch);
    for (var k = 0; k < others.length; k++)
        if (plans.indexOf(others[k]) < 0) plans.push(others[k]);
    if (plans.length === 1 && !searchesOf(inEffect).length) return kept;
    var taken = {state: qzSaveState(), sound: qzSoundState};
    // Each recalculation that takes the move, with its meetings where it places them.
    var took = [];
    // A recalculation that searches its meetings finds those it follows among them.
    if (kept && !searchesOf(inEffect).length)
        took.push({plan: inEffect, off: qzMeetingsOff(), state: taken.state, sound: taken.sound, at: qzMeetingStarts()});
    qzHoldPlan = true;
    for (var p = 0; p < plans.length; p++) {
        var found = searchesOf(plans[p]);
        // The recalculation in effect as it follows its meetings is the figure taken already.
        if (!found.length && (plans[p] === inEffect || (!drag && !kept))) continue;
        var state = drag ? before.slice() : sound.slice();
        if (!drag)
            for (var i = 0; i < qzStateInputs(); i++) state[i] = before[i];
        qzSoundState = sound;
        qzRestoreState(state);
        lastDraggedHandle = plans[p];
        computeGeometry();
        // A search's range may read the figure (the width of a circle a graph without ends meets).
        if (found.length) found = searchesOf(plans[p]);
        var met = true;
        for (var m = 0; m < found.length && met; m++) met = qzMeetNearest(found[m]);
        if (!met) continue;
        if (found.length) computeGeometry();
        qzMeetHeld(moved);
        // A search may take another meeting than the one followed: setting the inputs back does
        // not give the sound figure then, as for another branch.
        qzBranchTaken = found.length > 0 || plans[p] <= -2 || inEffect <= -2;
        var holds = qzKeepSoundState(moved);
        qzBranchTaken = false;
        if (holds)
            took.push({plan: plans[p], off: qzMeetingsOff(), state: qzSaveState(), sound: qzSoundState,
                       at: qzMeetingStarts()});
    }
    qzHoldPlan = false;
    qzMeetingsAsPlacedAgain(took);
    var best = {plan: inEffect, off: Infinity};
    for (var t = 0; t < took.length; t++)
        if (took[t].off < (isFinite(best.off) ? best.off - 1e-9 * Math.max(1, best.off) : Infinity)) best = took[t];
    // Refused by every search, the move stays as the recalculations took or refused it.
    if (!isFinite(best.off)) best = {plan: inEffect, state: taken.state, sound: taken.sound};
    lastDraggedHandle = best.plan;
    qzRestoreState(best.state);
    qzSoundState = best.sound;
    return kept || isFinite(best.off);
}

// A move of the inputs that the recalculation in effect cannot take (a chord
// longer than the circle its dragged centre now holds, a side too long for the
// angles the standard recalculation keeps) is tried with the page's other
// recalculations: the standard one, as at load, then each handle's re-solve,
// which holds that handle where it stands and places the rest anew, as the
// solver places the figure's free parts anew for the new value, then each of
// the figure's other branches (the other meeting of two loci, the other
// contact of two circles, the other side of a line), on which the solver
// builds a value its first branch cannot take. A drag (moved "drag") that the
// dragged handle's re-solve, or the branch in effect, cannot take (a centre
// dragged inside the circle its circle touched from outside, a point dragged
// round to the far side of the circle its tangent touches) is tried with the
// handle's own re-solve, the standard recalculation and each other branch. The
// first that takes the move soundly stays in effect (of a slider's value, the one nearest the
// figure before); refused by all, the figure
// stays at its sound state. before is the state with the inputs as moved (with
// the dragged handle where the pointer put it). Whether a recalculation took the move.
function qzInputsByOtherPlans(before, moved) {
    if (typeof lastDraggedHandle !== "number" || typeof qzStateInputs !== "function") return false;
    var dragged = moved === "drag" || moved === "frame";
    var inEffect = lastDraggedHandle;
    var plans = [-1];
    var handles = typeof dragHandlesList !== "undefined" && dragHandlesList ? dragHandlesList.length : 0;
    if (moved === "drag") plans = [commonGlobal.currentDraggable, -1];
    else if (typeof recalcDraggedGeometry === "function")
        for (var k = 0; k < handles; k++) plans.push(k);
    var branches = typeof qzBranchPlans === "function" ? qzBranchPlans() : 0;
    for (var qzBranch = 1; qzBranch <= branches; qzBranch++) plans.push(-1 - qzBranch);
    var sound = qzSaveState();
    var soundChecked = qzSoundState;
    qzHoldPlan = true;
    // A slider's value is taken by the recalculation whose figure lies nearest the figure before,
    // as the solver sketched there builds it, not by the first in order that takes it (which may
    // turn the figure over a fixed side's line). A simulated frame goes on so too, as the motion
    // is continuous, a circle's radius read by its size among them: a circle about
    // a mass that swings through the circle it touched from outside shrinks to its centre and
    // grows inside it, as the drawing's frames follow it, rather than jump round it.
    var nearest = -1, nearestOff = Infinity, nearestBySize = false;
    var tryPlan = function (p, bySize) {
        var state = dragged ? before.slice() : sound.slice();
        if (!dragged)
            for (var i = 0; i < qzStateInputs(); i++) state[i] = before[i];
        qzRestoreState(state);
        lastDraggedHandle = plans[p];
        computeGeometry();
        qzMeetHeld(moved);
        qzBranchTaken = plans[p] <= -2 || inEffect <= -2;
        qzRadiusSizeOnly = bySize;
        var kept = qzKeepSoundState(moved === "inputs" ? "inputs" : moved);
        qzRadiusSizeOnly = false;
        qzBranchTaken = false;
        return kept;
    };
    var sizes = moved === "frame" ? [false, true] : [false];
    for (var z = 0; z < sizes.length; z++)
        for (var p = 0; p < plans.length; p++) {
            if (plans[p] === inEffect && !sizes[z]) continue;
            var kept = tryPlan(p, sizes[z]);
            if (kept && (moved === "frame" || moved === "inputs")) {
                var off = qzStateDistance(sound, qzSoundState, qzFigurePlaces());
                if (off < nearestOff) {
                    nearest = p;
                    nearestOff = off;
                    nearestBySize = sizes[z];
                }
                qzSoundState = soundChecked;
                continue;
            }
            if (kept) {
                qzHoldPlan = false;
                return true;
            }
        }
    if (nearest >= 0 && tryPlan(nearest, nearestBySize)) {
        qzHoldPlan = false;
        return true;
    }
    if (moved === "inputs" && qzMoveFreePoints(before, sound)) {
        qzHoldPlan = false;
        return true;
    }
    // Refused by every recalculation, a slider's value or a drag is taken by the first that
    // refuses it only for a radius turned below 0, read by its size, where the figure has no
    // other branch to take it on: a simulated frame keeps to the branches.
    if (moved !== "frame" && branches === 0) {
        qzRadiusSizeOnly = true;
        for (var q = 0; q < plans.length; q++) {
            var again = dragged ? before.slice() : sound.slice();
            if (!dragged)
                for (var j = 0; j < qzStateInputs(); j++) again[j] = before[j];
            qzRestoreState(again);
            lastDraggedHandle = plans[q];
            computeGeometry();
            qzMeetHeld(moved);
            if (qzKeepSoundState(moved === "inputs" ? "inputs" : moved)) {
                qzRadiusSizeOnly = false;
                qzHoldPlan = false;
                return true;
            }
        }
        qzRadiusSizeOnly = false;
        qzRestoreState(sound);
    }
    qzHoldPlan = false;
    lastDraggedHandle = inEffect;
    return false;
}

// A slider's value that no recalculation takes with the free points where they stand (a point
// at two distances from two points, one of them free, that the value sets too far apart for
// them) is met by moving the free points the least way that gives the figure a place, as the run
// moves free points off their sketches: damped Gauss-Newton steps on the handles' places that
// bring the square roots' arguments the standard recalculation takes below 0 up to 0, a little
// past it. A free part the recalculation reads from a point it places itself (the turn of a point
// at a distance from a fixed one, which carries a free point at a fixed angle about it) does not
// follow the handles: where their steps find no place, the steps start again on the figure's
// places, from which the recalculation reads its free parts, and the handles follow the figure. The figure so
// placed is held to the relations and to being its own recalculation; setting the value back does
// not give the sound figure again, as the points moved. True when the move is taken.
function qzMoveFreePoints(before, sound) {
    if (typeof dragHandlesList === "undefined" || !dragHandlesList || !dragHandlesList.length ||
        typeof updateInputsOnMouseMove !== "function" || typeof updateOutputs !== "function")
        return false;
    var state = sound.slice();
    for (var i = 0; i < qzStateInputs(); i++) state[i] = before[i];
    var size = qzFigureSize(sound);
    var root = Math.sqrt;
    // The arguments below 0 of the square roots a recalculation takes, in the order it takes them,
    // with the figure placed by place(at).
    var shortfalls = function (place, at) {
        place(at);
        var taken = [];
        Math.sqrt = function (v) {
            taken.push(v < 0 ? v : 0);
            return root(v < 0 ? 0 : v);
        };
        // A point held back between its segment's ends recalculates the figure again from there:
        // the roots are those of the recalculation that stands, whichever of the moves holds one.
        var keep = typeof qzKeepOnSegments === "function" ? qzKeepOnSegments : null;
        if (keep)
            qzKeepOnSegments = function () {
                var held = keep();
                if (held) taken = [];
                return held;
            };
        try {
            computeGeometry();
        } catch (e) {
            taken = null;
        } finally {
            Math.sqrt = root;
            if (keep) qzKeepOnSegments = keep;
        }
        return taken;
    };
    var worst = function (g) {
        var w = 0;
        for (var j = 0; j < g.length; j++) w = isFinite(g[j]) ? Math.max(w, -g[j]) : Infinity;
        return w;
    };
    // The steps from start, each variable of place moved; null where the roots change in number.
    var search = function (place, start) {
        var n = start.length, at = start.slice(), gaps = shortfalls(place, at), moved = false;
        for (var qzStep = 0; qzStep < 40 && gaps && worst(gaps) > 0 && isFinite(worst(gaps)); qzStep++) {
            var jacobian = [];
            for (var qzJ = 0; qzJ < n; qzJ++) {
                var h = 1e-7 * size, nudged = at.slice();
                nudged[qzJ] += h;
                var g = shortfalls(place, nudged);
                if (!g || g.length !== gaps.length) return null;
                jacobian.push(g.map(function (v, qzK) { return (v - gaps[qzK]) / h; }));
            }
            // Damped, the step nearest the least move.
            var dx = qzLeastSquaresStep(jacobian, gaps, 1e-9);
            if (!dx) break;
            // A little past the linear step, so that the arguments end above 0; halved until nearer.
            var better = null;
            for (var qzShrink = 1 + 1e-6; qzShrink > 1e-4 && !better; qzShrink /= 2) {
                var tried = at.map(function (v, qzJ) { return v + qzShrink * dx[qzJ]; });
                var now = shortfalls(place, tried);
                if (now && now.length === gaps.length && worst(now) < worst(gaps)) better = {at: tried, gaps: now};
            }
            if (!better) break;
            at = better.at;
            gaps = better.gaps;
            moved = true;
        }
        return {at: at, gaps: gaps, moved: moved};
    };
    // The handles moved, the rest of the figure where the last recalculation left it.
    qzRestoreState(state);
    lastDraggedHandle = -1;
    var handles = [];
    for (var k = 0; k < dragHandlesList.length; k++) handles.push(dragHandlesList[k].x, dragHandlesList[k].y);
    var byHandles = function (at) {
        for (var k = 0; k < dragHandlesList.length; k++) {
            dragHandlesList[k].x = at[2 * k];
            dragHandlesList[k].y = at[2 * k + 1];
        }
        updateInputsOnMouseMove(true);
    };
    // A value that has a figure only at a contact (a circle of a meeting shrunk to its centre, which
    // the other circle must then pass through) leaves roots whose arguments cannot all end above
    // 0: the steps end on either side of it by the rounding, and the figure recomputed from itself
    // may fall on the other side. Arguments below 0 by no more than what a relation may be off by
    // are taken as 0 there, as at a contact, and the relations judge the figure so placed.
    var rounding = qzAuditPrecision * size;
    var found = function (r) {
        return r && r.gaps && worst(r.gaps) <= rounding && (r.moved || worst(r.gaps) !== 0);
    };
    var place = byHandles, result = search(byHandles, handles);
    var figure = qzFigurePlaces();
    if (!found(result) && figure) {
        // The figure's places moved, the handles on them.
        var byFigure = function (at) {
            var placed = state.slice();
            for (var k = 0; k < figure.length; k++) placed[figure[k]] = at[k];
            qzRestoreState(placed);
            updateOutputs();
            updateInputsOnMouseMove(true);
        };
        place = byFigure;
        result = search(byFigure, figure.map(function (i) { return state[i]; }));
    }
    if (!found(result)) return qzMovedBack(sound);
    shortfalls(place, result.at);
    Math.sqrt = function (v) {
        return root(v < 0 && v >= -rounding ? 0 : v);
    };
    var kept;
    try {
        qzMeetHeld("inputs");
        qzBranchTaken = true;
        kept = qzKeepSoundState("inputs");
    } finally {
        Math.sqrt = root;
        qzBranchTaken = false;
    }
    if (!kept) return qzMovedBack(sound);
    updateOutputs();
    return true;
}

// The sound figure and its handles back after qzMoveFreePoints found no place; false.
function qzMovedBack(sound) {
    qzRestoreState(sound);
    updateOutputs();
    return false;
}

// Whether computeGeometry keeps the recalculation in effect during a drag: while the page tries
// its other recalculations on a move, and while one of the figure's other branches is in effect,
// which a later drag of any handle stays on.
var qzHoldPlan = false;
function qzKeepsPlan() {
    return qzHoldPlan || qzBranchInEffect();
}

function doFullUpdate(wrld, scrn, cnvs, ctx, TranMat, InvTranMat) {
    updateInputs();
    updateInputsOnMouseMove(true);
    qzRecomputeAndPaint(wrld, scrn, cnvs, ctx, TranMat, InvTranMat, true, "inputs");
}

// As doFullUpdate, but the view stays.
function doMoveUpdate(wrld, scrn, cnvs, ctx, TranMat, InvTranMat) {
    updateInputs();
    updateInputsOnMouseMove(true);
    qzRecomputeAndPaint(wrld, scrn, cnvs, ctx, TranMat, InvTranMat, false, "inputs");
}

function doMouseMoveUpdate(wrld, scrn, cnvs, ctx, TranMat, InvTranMat) {
    updateInputsOnMouseMove(false);
    qzRecomputeAndPaint(wrld, scrn, cnvs, ctx, TranMat, InvTranMat, false, "drag");
}

function doAnimationUpdate(wrld, scrn, cnvs, ctx, TranMat, InvTranMat) {
    qzRecomputeAndPaint(wrld, scrn, cnvs, ctx, TranMat, InvTranMat, false, "inputs");
}

function onAnimate() {
    var g = commonGlobal;
    doAnimationUpdate(g.world, g.screenBox, g.canvas, g.context, g.world2Screen, g.screen2World);
}

function onTime() {
    var g = commonGlobal;
    doMoveUpdate(g.world, g.screenBox, g.canvas, g.context, g.world2Screen, g.screen2World);
}

// Whether the reader panned or zoomed the view since it was last framed.
var qzViewByReader = false;

// After every pan and zoom: the traces hold screen points, so they start again.
function onChangeView() {
    var g = commonGlobal;
    qzViewByReader = true;
    ResetTraceArrays();
    setMatrices(g.world, g.screenBox, g.world2Screen, g.screen2World);
    paint(g.context, g.canvas, g.screenBox, g.world, g.world2Screen, g.screen2World);
}

// Loops

function simulationStep(timestamp) {
    var dt = lastSimulationStep > 0 ? timestamp - lastSimulationStep : 0;
    lastSimulationStep = timestamp;
    var g = commonGlobal;
    doSimulationUpdate(g.world, g.screenBox, g.canvas, g.context, g.world2Screen, g.screen2World, dt);
    if (simulationOn) simulationAnimationId = requestAnimationFrame(simulationStep);
}

// dt is in milliseconds.
function doSimulationUpdate(wrld, scrn, cnvs, ctx, TranMat, InvTranMat, dt) {
    if (qzSimulationHeld) return;
    advanceSimulation(MechanicsDelta * dt / 1000);
    if (!qzRecomputeAndPaint(wrld, scrn, cnvs, ctx, TranMat, InvTranMat, false, "frame")) qzSimulationHeld = true;
    // The view opens on the whole simulated motion; a figure that moves beyond it is framed
    // again, as after a drag.
    if (FIXED_BOUNDS || !qzSimulationInView || qzFigureInView()) return;
    ResetTraceArrays();
    resetBounds(wrld, scrn, TranMat, InvTranMat);
    paint(ctx, cnvs, scrn, wrld, TranMat, InvTranMat);
}

function qzCancelSimulationFrame() {
    if (simulationAnimationId !== null) cancelAnimationFrame(simulationAnimationId);
    simulationAnimationId = null;
}

function StartSimulation() {
    RestartSimulation();
}

function StopSimulation() {
    qzCancelSimulationFrame();
    simulationOn = false;
    qzSimulationHeld = false;
    resetSimulation();
}

function ToggleSimulation() {
    if (simulationOn) StopSimulation();
    else StartSimulation();
}

// A (re)started simulation begins with a step of 0, not with the length of the pause;
// a pending frame is cancelled so that two loops never run at once.
function RestartSimulation() {
    qzCancelSimulationFrame();
    ClearDataSets();
    lastSimulationStep = 0;
    qzSimulationHeld = false;
    qzSimulationInView = qzFigureInView();
    simulationAnimationId = requestAnimationFrame(simulationStep);
    simulationOn = true;
}

// The value compute gives when it is a finite number, else the fallback; a
// typed text that does not evaluate counts as not finite.
function qzFiniteOr(compute, fallback) {
    var value;
    try {
        value = Number(compute());
    } catch (e) {
        return fallback;
    }
    return isFinite(value) ? value : fallback;
}

function timerStep(timestamp) {
    updateTimers();
    onAnimate();
    timerAnimationId = requestAnimationFrame(timerStep);
}

// Pointer, wheel and keys

function qzPixelRatio() {
    return (typeof window != "undefined" && window.devicePixelRatio) || 1;
}

// Client coordinates to screen coordinates: device pixels of the canvas's
// backing store, the unit of the screen box and of the matrices.
function qzClientToScreen(clientX, clientY, point) {
    var rect = commonGlobal.canvas.getBoundingClientRect();
    var r = qzPixelRatio();
    point.x = (clientX - rect.left) * r + 0.5;
    point.y = (clientY - rect.top) * r + 0.5;
}

function mouseCoord(ev, mousePoint) {
    var e = ev || (typeof window != "undefined" ? window.event : undefined);
    if (!e) return;
    if (e.clientX != 0 || e.clientY != 0) qzClientToScreen(e.clientX, e.clientY, mousePoint);
}

// Touches are scaled exactly as mouse positions are.
function qzTouchCoord(touch, point) {
    if (touch.clientX != 0 || touch.clientY != 0) qzClientToScreen(touch.clientX, touch.clientY, point);
}

function qzUpdatePointerWorld() {
    var g = commonGlobal;
    g.mouseWrld = transformCoord(g.screen2World, g.mouseScrn.x, g.mouseScrn.y);
}

// The nearest handle within maxDist2 (squared screen pixels, or the handle's own
// radius when maxDist2 is undefined) becomes the dragged one: a press on a point
// grabs that point even when a neighbour's handle also reaches it. Of handles at
// the same distance (one point with two handles) the last one wins.
function qzPickDragHandle(maxDist2) {
    var g = commonGlobal;
    var best = Infinity;
    if (typeof dragHandlesList == "undefined") return false;
    for (var i = 0; i < dragHandlesList.length; i++) {
        var h = dragHandlesList[i];
        var s = transformCoord(g.world2Screen, h.x, h.y);
        var d2 = distanceToPointSquared(s.x, s.y, g.mouseScrn.x, g.mouseScrn.y);
        var limit = maxDist2 === undefined ? h.radius * h.radius : maxDist2;
        if (d2 <= limit && d2 <= best) {
            best = d2;
            g.dragStart = h;
            g.currentDraggable = i;
            g.dragging = true;
        }
    }
    if (best !== Infinity) g.qzInViewAtPress = FIXED_BOUNDS ? false : qzFigureInView();
    return best !== Infinity;
}

function qzMoveDraggedHandle() {
    var g = commonGlobal;
    g.dragStart.x = g.mouseWrld.x;
    g.dragStart.y = g.mouseWrld.y;
    doMouseMoveUpdate(g.world, g.screenBox, g.canvas, g.context, g.world2Screen, g.screen2World);
}

function onMouseDownCanvas(ev) {
    var g = commonGlobal;
    mouseCoord(ev, g.mouseScrn);
    qzUpdatePointerWorld();
    if (!qzPickDragHandle(undefined)) {
        g.panning = true;
        g.panStartWorld = new Point(g.mouseWrld.x, g.mouseWrld.y);
        g.canvas.style.cursor = "grabbing";
    }
}

// While panning, the grabbed world point stays under the pointer.
function onMouseMoveCanvas(ev) {
    var g = commonGlobal;
    mouseCoord(ev, g.mouseScrn);
    qzUpdatePointerWorld();
    if (g.dragging) {
        qzMoveDraggedHandle();
    } else if (g.panning) {
        var w = g.world;
        var dx = g.mouseWrld.x - g.panStartWorld.x, dy = g.mouseWrld.y - g.panStartWorld.y;
        panWorld(-dx / (w.xmax - w.xmin), -dy / (w.ymax - w.ymin));
        onChangeView();
    }
}

function onMouseUpCanvas(ev) {
    var g = commonGlobal;
    var dragged = g.dragging;
    mouseCoord(ev, g.mouseScrn);
    qzUpdatePointerWorld();
    g.dragging = false;
    g.panning = false;
    g.canvas.style.cursor = "auto";
    doMouseMoveUpdate(g.world, g.screenBox, g.canvas, g.context, g.world2Screen, g.screen2World);
    if (dragged) qzRefitAfterDrag();
}

// A button let go outside the canvas ends the drag or pan all the same: the
// window hears the release of a press that began on the canvas wherever it
// happens, even outside the window.
function qzOnMouseUpWindow(ev) {
    var g = commonGlobal;
    if ((g.dragging || g.panning) && ev.target !== g.canvas) onMouseUpCanvas(ev);
}

// Whether the view is over three times the side the figure, framed with its margin,
// would take.
function qzViewLoose() {
    var box = new BoundingBox();
    qzFramedBounds(box);
    if (!box.started) return false;
    var w = commonGlobal.world;
    var need = 1.4 * Math.max(box.xmax - box.xmin, box.ymax - box.ymin);
    return need > 0 && Math.max(w.xmax - w.xmin, w.ymax - w.ymin) > 3 * need;
}

// Whether the figure, as far as a view frames it, lies in the view.
function qzFigureInView() {
    var box = new BoundingBox();
    qzFramedBounds(box);
    var w = commonGlobal.world;
    return !box.started || (box.xmin >= w.xmin && box.xmax <= w.xmax && box.ymin >= w.ymin && box.ymax <= w.ymax);
}

// The view stays while a handle moves under the pointer; once it is let go, a
// figure that was in view when the drag began and has grown out of it is framed
// again, as far as qzViewLimit lets a view frame it, and so is a figure that has
// shrunk to a small part of a view it once grew: repeated drags do not grow the
// view without bound. A view the reader zoomed or panned stays as it is.
function qzRefitAfterDrag() {
    var g = commonGlobal;
    if (FIXED_BOUNDS) return;
    var grown = g.qzInViewAtPress && !qzFigureInView();
    if (!grown && (qzViewByReader || !qzViewLoose())) return;
    ResetTraceArrays();
    resetBounds(g.world, g.screenBox, g.world2Screen, g.screen2World);
    paint(g.context, g.canvas, g.screenBox, g.world, g.world2Screen, g.screen2World);
}

function onScrollCanvas(ev) {
    var g = commonGlobal;
    ev.preventDefault();
    var factor = ev.deltaY < 0 ? 0.9 : 1.1;
    mouseCoord(ev, g.mouseScrn);
    qzUpdatePointerWorld();
    zoomWorld(g.mouseWrld.x, g.mouseWrld.y, factor);
    onChangeView();
}

function qzZoomAboutCentre(scale) {
    var w = commonGlobal.world;
    zoomWorld((w.xmin + w.xmax) / 2, (w.ymin + w.ymax) / 2, scale);
    onChangeView();
}

function onKeyPressCanvas(evt) {
    var code = evt.which;
    if (code == 43 || code == 61) {
        qzZoomAboutCentre(0.8);
        evt.preventDefault();
    } else if (code == 45 || code == 95) {
        qzZoomAboutCentre(1.2);
        evt.preventDefault();
    }
}

function onKeyDownCanvas(evt) {
    var moves = {37: [-0.1, 0], 38: [0, 0.1], 39: [0.1, 0], 40: [0, -0.1]};
    var m = moves[evt.keyCode];
    if (!m) return;
    panWorld(m[0], m[1]);
    onChangeView();
    evt.preventDefault();
}

function onKeyUpCanvas(evt) {
    var k = evt.keyCode;
    if (k == 37 || k == 38 || k == 39 || k == 40 || k == 187 || k == 189) evt.preventDefault();
}

// Touch: one finger drags a handle within 20 pixels; two fingers pan and pinch
// until they are lifted.

// Screen midpoint and distance of the first two touches.
function qzTwoFingers(t) {
    var a = new Point(0, 0), b = new Point(0, 0);
    qzTouchCoord(t[0], a);
    qzTouchCoord(t[1], b);
    return {mid: new Point((a.x + b.x) / 2, (a.y + b.y) / 2), gap: Math.sqrt(distanceToPointSquared(a.x, a.y, b.x, b.y))};
}

function onTouchStartCanvas(ev) {
    var g = commonGlobal;
    var t = ev.touches;
    if (t.length == 1) {
        qzTouchCoord(t[0], g.mouseScrn);
        qzUpdatePointerWorld();
        var reach = 20 * qzPixelRatio();
        qzPickDragHandle(reach * reach);
        ev.preventDefault();
    } else if (t.length == 2) {
        ev.preventDefault();
        var f = qzTwoFingers(t);
        g.panStart = f.mid;
        g.panTouchGap = f.gap;
        g.panning = true;
    }
}

function onTouchMoveCanvas(ev) {
    var g = commonGlobal;
    var t = ev.touches;
    if (t.length == 1) {
        qzTouchCoord(t[0], g.mouseScrn);
        qzUpdatePointerWorld();
        if (g.dragging) {
            ev.preventDefault();
            qzMoveDraggedHandle();
        }
        return;
    }
    if (t.length != 2) return;
    ev.preventDefault();
    var f = qzTwoFingers(t);
    var c = f.mid, gap = f.gap;
    if (!g.panning) return;
    var dx = c.x - g.panStart.x, dy = c.y - g.panStart.y;
    if (Math.abs(dx) > g.panLimit || Math.abs(dy) > g.panLimit) {
        var s = g.screenBox;
        panWorld(-dx / (s.xmax - s.xmin), dy / (s.ymax - s.ymin));
        onChangeView();
        g.panStart = c;
    }
    var ratio = g.panTouchGap / gap;
    if (ratio > g.zoomUpperLimit || ratio < g.zoomLowerLimit) {
        g.zooming = true;
        var w = transformCoord(g.screen2World, c.x, c.y);
        zoomWorld(w.x, w.y, ratio);
        // zoomWorld ends a pan; the pinch goes on until the fingers lift.
        g.panning = true;
        onChangeView();
        g.panTouchGap = gap;
    }
}

function onTouchEndCanvas(ev) {
    var g = commonGlobal;
    ev.preventDefault();
    var dragged = g.dragging;
    if (dragged) doMouseMoveUpdate(g.world, g.screenBox, g.canvas, g.context, g.world2Screen, g.screen2World);
    g.dragging = false;
    g.panning = false;
    g.zooming = false;
    if (dragged) qzRefitAfterDrag();
}

// Layout and start-up

function onResize() {
    setCvsOffset();
    resizeDisplay();
}

function qzNarrowLayout() {
    return !!(window.matchMedia && window.matchMedia("(max-aspect-ratio: 1/1)").matches);
}

// Fits the canvas's backing store to its container in device pixels.
function resizeDisplay() {
    var g = commonGlobal;
    var holder = document.getElementById("qzCanvas") || g.canvas.parentNode;
    var W = holder.clientWidth, H = holder.clientHeight;
    var r = qzPixelRatio();
    var bw = Math.round(W * r), bh = Math.round(H * r);
    g.canvas.width = bw;
    g.canvas.height = bh;
    g.canvas.style.width = W + "px";
    g.canvas.style.height = H + "px";
    g.screenBox = new BoundingBox();
    g.screenBox.extend(0, 0);
    g.screenBox.extend(bw, bh);
    var panel = document.getElementById("qzSidePanel");
    if (panel) {
        if (qzNarrowLayout()) panel.style.width = "100%";
        else panel.style.height = "100%";
    }
    resetBounds(g.world, g.screenBox, g.world2Screen, g.screen2World);
    paint(g.context, g.canvas, g.screenBox, g.world, g.world2Screen, g.screen2World);
}

// Sizes outside the allowed range are ignored, not clamped.
function initResizePanel() {
    var handle = document.getElementById("qzResizeHandle");
    var panel = document.getElementById("qzSidePanel");
    if (!handle || !panel) return;
    var resizing = false, narrow = false, byMouse = false, startPos = 0, startSize = 0;

    function begin(x, y, mouse, ev) {
        resizing = true;
        byMouse = mouse;
        narrow = qzNarrowLayout();
        startPos = narrow ? y : x;
        startSize = narrow ? panel.offsetHeight : panel.offsetWidth;
        if (mouse) document.body.style.cursor = narrow ? "ns-resize" : "ew-resize";
        document.body.style.userSelect = "none";
        ev.preventDefault();
    }
    function move(x, y) {
        if (!resizing) return;
        if (narrow) {
            var hgt = startSize - (y - startPos);
            if (hgt >= 0.2 * window.innerHeight && hgt <= 0.5 * window.innerHeight) {
                panel.style.height = hgt + "px";
                resizeDisplay();
            }
        } else {
            var wid = startSize + (x - startPos);
            if (wid >= 200 && wid <= 600) {
                panel.style.width = wid + "px";
                resizeDisplay();
            }
        }
    }
    function end() {
        if (!resizing) return;
        resizing = false;
        document.body.style.userSelect = "";
        if (byMouse) document.body.style.cursor = "";
    }

    handle.addEventListener("mousedown", function (e) { begin(e.clientX, e.clientY, true, e); });
    handle.addEventListener("touchstart", function (e) {
        if (e.touches.length > 0) begin(e.touches[0].clientX, e.touches[0].clientY, false, e);
    }, {passive: false});
    document.addEventListener("mousemove", function (e) { move(e.clientX, e.clientY); });
    document.addEventListener("touchmove", function (e) {
        if (resizing && e.touches.length > 0) move(e.touches[0].clientX, e.touches[0].clientY);
    });
    document.addEventListener("mouseup", end);
    document.addEventListener("touchend", end);
}

// Shrinks the canvas into its parent less a 20-pixel gap, keeping its shape.
function resizeCanvas() {
    var c = commonGlobal.canvas;
    var pw = c.parentNode.clientWidth - 20, ph = c.parentNode.clientHeight - 20;
    var ratio = c.width / c.height;
    if (pw < c.width) {
        c.width = pw;
        c.height = pw / ratio;
    } else if (ph < c.height) {
        c.height = ph;
        c.width = ph * ratio;
    }
}

function load() {
    var g = commonGlobal;
    g.canvas = document.getElementById("display");
    g.context = g.canvas.getContext("2d");
    setCvsOffset();

    g.screenBox = new BoundingBox();
    g.screenBox.extend(0, 0);
    g.screenBox.extend(g.canvas.width, g.canvas.height);
    g.world = new BoundingBox();
    g.mouseScrn = new Point(0.5, 0.5);
    g.mouseWrld = new Point(0, 0);
    g.world2Screen = new Tran2DMatrix();
    g.screen2World = new Tran2DMatrix();

    g.currentDraggable = 0;
    g.dragging = false;
    g.panning = false;
    g.zooming = false;
    g.panStart = new Point(0, 0);
    g.panTouchGap = 0;
    g.zoomUpperLimit = 1.001;
    g.zoomLowerLimit = 0.999;
    g.panLimit = 2;
    g.axisIdealLabelCount = 10;

    init();

    g.canvas.addEventListener("wheel", onScrollCanvas, {passive: false});
    window.addEventListener("mouseup", qzOnMouseUpWindow);
    resizeDisplay();
    initResizePanel();
    g.canvas.addEventListener("touchstart", onTouchStartCanvas, {passive: false});
    g.canvas.addEventListener("touchmove", onTouchMoveCanvas, {passive: false});
    g.canvas.addEventListener("touchend", onTouchEndCanvas, {passive: false});
}

// Interactive traces: screen points of traced points, one count for all traces.

function interactiveTrace(n, evalx, evaly, color, thickness, visible) {
    this.n = n;
    this.evalx = evalx;
    this.evaly = evaly;
    this.pt = new Array(n);
    this.color = color;
    this.thickness = thickness;
    this.visible = visible;
    this.last_pt = new Point(0, 0);
}

// A non-finite point is stored as it is and later breaks the drawn line.
interactiveTrace.prototype.update = function (mat) {
    var x = this.evalx(), y = this.evaly();
    if (isFinite(x) && isFinite(y)) {
        this.last_pt = new Point(x, y);
        this.pt[InteractiveTraceArrayN] = transformCoord(mat, x, y);
    } else {
        this.last_pt = new Point(x, y);
        this.pt[InteractiveTraceArrayN] = new Point(x, y);
    }
};

interactiveTrace.prototype.needtoupdate = function () {
    return !(isSmall(this.last_pt.x - this.evalx()) && isSmall(this.last_pt.y - this.evaly()));
};

// visible() is a visibility value, positive while the trace is shown.
interactiveTrace.prototype.draw = function (TranMat, ctx) {
    if (!(this.visible() > 0)) return;
    var started = false;
    ctx.beginPath();
    for (var i = 0; i < InteractiveTraceArrayN; i++) {
        var p = this.pt[i];
        if (!p || !qzFinitePoint(p)) started = false;
        else started = qzContinuePath(ctx, p.x, p.y, started);
    }
    qzStrokeAndRestore(ctx, this.color, this.thickness);
};

function AddToTraceArrays() {
    if (InteractiveTraceArrayN >= InteractiveTraceArrayMax) SlideTraceArrays();
    if (InteractiveTraceArrayN == 0 || NeedToUpdateTraceArrays()) {
        UpdateTraceArrays(commonGlobal.world2Screen);
        InteractiveTraceArrayN++;
    }
}

function drawInteractiveTraces(TranMat, ctx) {
    if (InteractiveTraceArrayN <= 1) return;
    for (var j = 0; j < nInteractiveTraces; j++) interactiveTraces[j].draw(TranMat, ctx);
}

function ResetTraceArrays() {
    InteractiveTraceArrayN = 0;
}

function SlideTraceArray(A, n, k) {
    for (var i = k; i < n; i++) A[i - k] = A[i];
}

function SlideTraceArrays() {
    for (var j = 0; j < nInteractiveTraces; j++) SlideTraceArray(interactiveTraces[j].pt, InteractiveTraceArrayN, 10);
    InteractiveTraceArrayN -= 10;
}

function NeedToUpdateTraceArrays() {
    for (var j = 0; j < nInteractiveTraces; j++) {
        if (interactiveTraces[j].needtoupdate()) return true;
    }
    return false;
}

function UpdateTraceArrays(mat) {
    for (var j = 0; j < nInteractiveTraces; j++) interactiveTraces[j].update(mat);
}

function isSmall(x) {
    var w = commonGlobal.world;
    return Math.abs(x) < 0.01 * (w.xmax - w.xmin);
}
