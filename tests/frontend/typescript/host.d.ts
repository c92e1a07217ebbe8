// The host of the generated TypeScript applets: the base class, the
// geometry library and the page-form drawing functions some objects call.

declare namespace Geom {
    class Circle {
        constructor(x: number, y: number, r: number);
        x: number;
        y: number;
    }
    function parameterOnCircle(x: number, y: number, cx: number, cy: number): number;
    function parameterOnFunction(x: number, y: number): number;
    function parameterOnLine(x: number, y: number, a: number, b: number, c: number): number;
    function parameterOnConic(x: number, y: number, a: number, b: number, c: number, d: number, e: number, f: number,
                              ff: (t: number) => number, gg: (t: number) => number): number;
    function parameterOnCurve(x: number, y: number, f: (t: number) => number, g: (t: number) => number, start: number,
                              end: number): number;
    function parameterOnSegment(x: number, y: number, x0: number, y0: number, x1: number, y1: number): number;
}

declare class RungeKuttaStepInfo {
    constructor(time: number, stepsPerInterval: number, maxStepsPerInterval: number);
}

declare function drawInteractiveTraces(TranMat: unknown, ctx: unknown): void;

interface Scene3D {
    addPoint(TranMat: unknown, x: number, y: number, z: number, radius: number, color: number): void;
    addLine(TranMat: unknown, x0: number, y0: number, x1: number, y1: number, z: number, color: number,
            thickness: number): void;
}

declare class GeomApplet {
    currentDraggable: number;
    dragHandlesList: Geom.Circle[];
    _isThreeD: boolean;
    _graphics: Scene3D;
    RKStepInfo: RungeKuttaStepInfo;
    RungeKutta(n: number, f: (t: number, y: number[], dy: number[]) => void, y: number[], h: number,
               info: RungeKuttaStepInfo): number[];
    drawPoint(TranMat: unknown, ctx: unknown, x: number, y: number, radius: number, color: string,
              drag: boolean): void;
    drawString(wrld: unknown, TranMat: unknown, ctx: unknown, x: number, y: number, text: string, radius: number,
               color: string, font: string): void;
    drawLine(TranMat: unknown, ctx: unknown, x0: number, y0: number, x1: number, y1: number, color: string,
             thickness: number, arrow: number): void;
    drawInfiniteLine(wrld: unknown, TranMat: unknown, ctx: unknown, a: number, b: number, c: number, color: string,
                     thickness: number): void;
    drawCircle(TranMat: unknown, ctx: unknown, x: number, y: number, r: number, filled: boolean, red: number,
               green: number, blue: number, alpha: number, thickness: number): void;
    drawConic(wrld: unknown, TranMat: unknown, ctx: unknown, a: number, b: number, c: number, d: number, e: number,
              f: number, filled: boolean, red: number, green: number, blue: number, alpha: number,
              thickness: number): void;
    addInfiniteLine3D(wrld: unknown, TranMat: unknown, a: number, b: number, c: number, z: number, color: number,
                      thickness: number): void;
}

// The page library's functions and state that the controls' page code and
// the page drawing of curves use.
declare function safePow(base: number, exponent: number): number;
declare function rangeVal(slider: any, range: any, value?: number): number;
declare function onAnimate(): void;
declare function qzFiniteOr(compute: () => number, fallback: number): number;
declare function drawFunction(...args: any[]): void;
declare function drawCurve(...args: any[]): void;
declare class Point {
    constructor(x: number, y: number);
    x: number;
    y: number;
}
declare var simulationOn: boolean;

declare interface GeomApplet {
    drawMass(TranMat: unknown, ctx: unknown, x: number, y: number, width: number, stroke: string, fill: string): void;
}
