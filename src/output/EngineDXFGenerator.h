#pragma once

// The writer of the "dxf" drawing: an ASCII drawing exchange file with a fixed
// introduction and end matter around one group of entities per drawn object.
// Handles are handed out in write order; a writer that draws nothing takes none.

#include <functional>
#include <string>
#include <vector>

#include "base/CEString.h"
#include "geometry/coregeom.h"

class CFStyle;
class GeometryEngine;
class GeometryEngineNameBasedInterface;

// The tracer's line callback: x1, y1, x2, y2 of one piece, then the curve
// parameter at both ends.
using DXFCurveLineCallback = void (*)(double, double, double, double, double, double);

class EngineDXFGenerator {
public:
    // Runs one trace, handing every piece to the callback it is given.
    using CurveTracer = std::function<void(DXFCurveLineCallback)>;

    int nextHandle = 256;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    int modelSpaceHandle = 0;
    int paperSpaceHandle = 0;
    int textStyleHandle = 0;
    std::vector<s_point> curvePoints;
    bool curveStarted = false;

    // Needs the extent set; allocates the handles of the tables and blocks.
    CEString Introduction();
    CEString EndMatter();
    static CEString ObjectsSection();

    void AddHandle(std::string& out);
    static void AddOwner(std::string& out, int owner);
    void EntityHeader(std::string& out, const char* entityType, const char* subclass, const CFStyle& style);
    static void AcDbEntityStyle(std::string& out, const CFStyle& style);

    CEString Point(double x, double y, const CFStyle& style);
    CEString Segment(const s_point& a, const s_point& b, const CFStyle& style);
    CEString Vector(const s_point& a, const s_point& b, const CFStyle& style);
    CEString Circle(const s_point& centre, const s_point& onCircle, const CFStyle& style);
    CEString Ellipse(const s_point& focus1, const s_point& focus2, const s_point& onCurve, const CFStyle& style);
    CEString InfiniteLine(double a, double b, double c, const CFStyle& style);
    CEString Polyline(const std::vector<s_point>& points, bool closed, const CFStyle& style);
    CEString Hyperbola(const s_point& focus1, const s_point& focus2, const s_point& onCurve, const CFStyle& style);
    CEString Parabola(const s_point& focus, const s_point& vertex, const CFStyle& style);
    // One polyline of the pieces the tracer yields, chained in order; nothing
    // is traced for a hidden style.
    CEString Curve(const CurveTracer& trace, const CFStyle& style);
    // The named curve traced over t0..t1 in a fixed window: a graph y = f(x)
    // across x from t0 to t1, any other curve within 100 of the origin.
    CEString Curve(GeometryEngineNameBasedInterface& nbi, const CEString& curveName, double t0, double t1,
                   const CFStyle& style, bool asFunctionGraph);
    CEString Locus(GeometryEngineNameBasedInterface& nbi, const CEString& name, double t0, double t1,
                   const CFStyle& style);
    CEString Function(GeometryEngineNameBasedInterface& nbi, const CEString& name, double t0, double t1,
                      const CFStyle& style, bool asFunctionGraph);
    void AddToCurve(double x1, double y1, double x2, double y2);

    // The lineweight group value of a line width, and the colour number of a colour text.
    static int Lineweight(double lineWidth);
    static int ColorNumber(const CEString& color);
    // A computed real as the document writes it: fixed, 8 decimals.
    static void AppendReal(std::string& out, double value);
    // The number as a double, NaN for a value the kernel holds as infinite or indeterminate
    // (whose own double is a placeholder), so that nothing beyond the numbers is drawn.
    static double Number(const SCReal& value);
};

// The entities of one named object of the engine, or the empty text when no
// object is registered under the name or it does not exist.
CEString GetPointDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name, const CFStyle& style);
CEString GetSegmentDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name,
                       const CFStyle& style);
CEString GetLineDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name, const CFStyle& style);
CEString GetCircleDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name,
                      const CFStyle& style);

// The parameter values of a family of n members from v0 to v1, accumulated
// by repeated addition of the step; none when n <= 0.
std::vector<double> DXFFamilyValues(int n, double v0, double v1);
// One member: the parameter set to the value, the model re-solved, then the
// member object written by its kind.
CEString DXFSingleMember(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator,
                         const CEString& memberName, int memberKind, const CEString& parameterName, double value,
                         const CFStyle& style);
// The entities of every member of a family: for each value the parameter is
// set and the model re-solved, then the member object (of engine type
// memberKind: circle, point, line or segment; any other writes nothing) is
// written. The parameter keeps the last value.
CEString DXFFamily(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator, const CEString& memberName,
                   int memberKind, const CEString& parameterName, double v0, double v1, int n, const CFStyle& style);
