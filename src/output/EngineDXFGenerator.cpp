/*
 * Writes a drawing as ASCII DXF text, a run of group codes and values on alternating lines.
 * Introduction comes first: it sets the model space handle that EntityHeader names as owner of
 * each entity, and it leaves the ENTITIES section open. The shape methods then return text to be
 * placed in that section, and EndMatter closes it. The tables, blocks and entities draw their
 * handles from one counter, so the generator must not be swapped midway. Traced curves come back
 * through a plain function pointer, which finds its generator through a process-wide pointer.
 */
#include "output/EngineDXFGenerator.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFStyle.h"
#include "output/ConicDrawing.h"

namespace {

// The generator collecting the curve being traced; null outside one trace.
EngineDXFGenerator* theDXFGenerator = nullptr;

// The callback type has no room for a context argument, hence the global. The curve parameters are
// dropped because a polyline needs only the coordinates.
void drawCurveCallBack(double x1, double y1, double x2, double y2, double /*t1*/, double /*t2*/) {
    if (theDXFGenerator) theDXFGenerator->AddToCurve(x1, y1, x2, y2);
}

// Points the process-wide pointer at one generator for the life of one trace.
class CurveCollection {
public:
    // Traces must not nest or overlap between threads: there is one pointer, and the destructor
    // sets it to null instead of restoring an earlier one.
    explicit CurveCollection(EngineDXFGenerator& generator) : m_generator(generator) {
        m_generator.curvePoints.clear();
        m_generator.curveStarted = false;
        theDXFGenerator = &generator;
    }
    // Runs on an exception from the tracer too, so no pointer to a finished trace is left behind.
    ~CurveCollection() {
        theDXFGenerator = nullptr;
        m_generator.curvePoints.clear();
        m_generator.curveStarted = false;
    }
    CurveCollection(const CurveCollection&) = delete;
    CurveCollection& operator=(const CurveCollection&) = delete;

private:
    EngineDXFGenerator& m_generator;
};

// Handles are hexadecimal text in capitals without a prefix: 256 becomes 100 and 266 becomes 10A.
// to_chars yields lower-case letters, so they are shifted here.
void AppendHex(std::string& out, int value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned>(value), 16);
    for (char* p = buffer; p != result.ptr; ++p)
        out += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
}

void AppendInt(std::string& out, long value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// One group whose value is a computed real.
void RealGroup(std::string& out, const char* code, double value) {
    out += code;
    out += '\n';
    EngineDXFGenerator::AppendReal(out, value);
    out += '\n';
}

// NaN fails this test as infinity does, so a coordinate that Number turned into NaN makes the
// whole shape come out empty.
bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

double X(const s_point& p) { return EngineDXFGenerator::Number(p.x); }
double Y(const s_point& p) { return EngineDXFGenerator::Number(p.y); }

// Copies character by character with no decoding, which is enough because the text assembled in
// this code is ASCII.
CEString Narrow(const std::string& text) { return CEString(text.begin(), text.end()); }

// The lineweights DXF accepts, in hundredths of a millimetre. They stay in ascending order because
// Lineweight resolves ties by position.
constexpr int kLineweights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

} // namespace

// The buffer covers the longest case: the largest double has 309 digits before the point, then
// come the point, 8 decimals and a sign. to_chars ignores the locale, so the decimal mark is
// always a point. A non-finite value would come out as a word, which is why the shapes test their
// numbers first.
void EngineDXFGenerator::AppendReal(std::string& out, double value) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8);
    out.append(buffer, result.ptr);
}

// Writes the handle of the object being described and uses it up. AddOwner, by contrast, refers to
// a handle that was already given out.
void EngineDXFGenerator::AddHandle(std::string& out) {
    out += "5\n";
    AppendHex(out, nextHandle++);
    out += '\n';
}

void EngineDXFGenerator::AddOwner(std::string& out, int owner) {
    out += "330\n";
    AppendHex(out, owner);
    out += '\n';
}

// The name is matched without regard to case. Any other text gives 256, colour by layer, which
// resolves to the colour of layer 0 in the LAYER table.
int EngineDXFGenerator::ColorNumber(const CEString& color) {
    static const struct {
        const wchar_t* name;
        int number;
    } kColors[] = {{L"red", 1},   {L"yellow", 2}, {L"green", 3}, {L"cyan", 4}, {L"blue", 5},   {L"magenta", 6},
                   {L"black", 7}, {L"white", 7},  {L"gray", 8},  {L"grey", 8}, {L"orange", 30}};
    CEString lower = color;
    lower.ToLower();
    for (const auto& entry : kColors)
        if (lower == entry.name) return entry.number;
    return 256;
}

// Picks the table entry nearest to 25 times the width: width 1 gives 25 and width 2 gives 50.
// Width 3 gives 75, equally far from 70 and 80, and the strict comparison keeps the earlier entry,
// 70.
int EngineDXFGenerator::Lineweight(double lineWidth) {
    double scaled = 0.25 * lineWidth * 100.0;
    // Out-of-range widths fall to the nearest end of the table.
    if (!(scaled > -1000.0)) scaled = -1000.0;
    if (scaled > 1000.0) scaled = 1000.0;
    // The negated test above also catches NaN and sends it to -1000, so it ends at entry 0. Both
    // clamps must precede lround, whose result is unspecified for NaN or for values outside long.
    const long d = std::lround(scaled);
    int best = kLineweights[0];
    for (int w : kLineweights)
        if (std::labs(w - d) < std::labs(best - d)) best = w;
    return best;
}

void EngineDXFGenerator::AcDbEntityStyle(std::string& out, const CFStyle& style) {
    out += "62\n";
    AppendInt(out, ColorNumber(style.color));
    // Both names must match records of the LTYPE table that Introduction writes. Only line style 1
    // is dashed; every other value is drawn solid.
    out += style.linestyle == 1 ? "\n6\nDASHED\n" : "\n6\nCONTINUOUS\n";
    out += "370\n";
    AppendInt(out, Lineweight(style.linewidth));
    out += '\n';
    // An opaque style writes no 440 group, and the margin lets an opacity that misses 1 only by
    // rounding count as opaque.
    if (style.opacity < 0.99999999) {
        long t = std::lround((1.0 - style.opacity) * 100.0);
        if (t < 0) t = 0;
        if (t > 100) t = 100;
        out += "440\n";
        AppendInt(out, t | 0x2000000L);
        out += '\n';
    }
}

// Writes the groups common to all entities, ending with the subclass marker, so the caller must
// append the geometry groups straight after it. The layer is always 0. Before Introduction has
// run, modelSpaceHandle is still 0 and the owner would point at no block record.
void EngineDXFGenerator::EntityHeader(std::string& out, const char* entityType, const char* subclass,
                                      const CFStyle& style) {
    out += "0\n";
    out += entityType;
    out += '\n';
    AddHandle(out);
    AddOwner(out, modelSpaceHandle);
    out += "100\nAcDbEntity\n8\n0\n";
    AcDbEntityStyle(out, style);
    out += "100\n";
    out += subclass;
    out += '\n';
}

double EngineDXFGenerator::Number(const SCReal& value) {
    return is_finite_value(value) ? value.AsDouble() : std::numeric_limits<double>::quiet_NaN();
}

CEString EngineDXFGenerator::Point(double x, double y, const CFStyle& style) {
    // The test stands before EntityHeader because that call takes a handle; the other shapes keep
    // the same order.
    if (!style.visible || !AllFinite({x, y})) return {};
    std::string out;
    EntityHeader(out, "POINT", "AcDbPoint", style);
    RealGroup(out, "10", x);
    RealGroup(out, "20", y);
    out += "30\n0.0\n";
    return Narrow(out);
}

CEString EngineDXFGenerator::Segment(const s_point& a, const s_point& b, const CFStyle& style) {
    if (!style.visible || !AllFinite({X(a), Y(a), X(b), Y(b)})) return {};
    std::string out;
    EntityHeader(out, "LINE", "AcDbLine", style);
    RealGroup(out, "10", X(a));
    RealGroup(out, "20", Y(a));
    out += "30\n0.0\n";
    RealGroup(out, "11", X(b));
    RealGroup(out, "21", Y(b));
    out += "31\n0.0\n";
    return Narrow(out);
}

CEString EngineDXFGenerator::Vector(const s_point& a, const s_point& b, const CFStyle& style) {
    return Segment(a, b, style);
}

CEString EngineDXFGenerator::Circle(const s_point& centre, const s_point& onCircle, const CFStyle& style) {
    const double r = std::hypot(X(onCircle) - X(centre), Y(onCircle) - Y(centre));
    // The point on the circle needs no test of its own, since a bad coordinate there makes r
    // non-finite. A radius below 1e-8 draws nothing.
    if (!style.visible || !AllFinite({X(centre), Y(centre), r}) || r < 1e-8) return {};
    std::string out;
    EntityHeader(out, "CIRCLE", "AcDbCircle", style);
    RealGroup(out, "10", X(centre));
    RealGroup(out, "20", Y(centre));
    out += "30\n0.0\n";
    RealGroup(out, "40", r);
    return Narrow(out);
}

// DXF wants the centre, the end of the major axis relative to the centre, and the ratio of minor
// to major axis. Foci (-3, 0) and (3, 0) with the point (0, 4) give a = 5, c = 3 and b2 = 16, so
// the axis end is (5, 0) and the ratio 0.8.
CEString EngineDXFGenerator::Ellipse(const s_point& focus1, const s_point& focus2, const s_point& onCurve,
                                     const CFStyle& style) {
    const double f1x = X(focus1), f1y = Y(focus1), f2x = X(focus2), f2y = Y(focus2);
    const double px = X(onCurve), py = Y(onCurve);
    const double cx = 0.5 * (f1x + f2x), cy = 0.5 * (f1y + f2y);
    const double dx = f2x - f1x, dy = f2y - f1y;
    const double f = std::sqrt(dx * dx + dy * dy);
    const double c = f / 2.0;
    const double a = (std::hypot(px - f2x, py - f2y) + std::hypot(f1x - px, f1y - py)) / 2.0;
    const double b2 = a * a - c * c;
    // A positive b2 implies a positive a, so the division cannot be by zero; rounding below zero
    // counts as flat.
    const double ratio = b2 > 0.0 ? std::sqrt(b2) / a : 0.0;
    // Coincident foci give no direction, so the axis is laid along x and 0 / 0 is avoided.
    const double ex = f > 1e-8 ? dx / f * a : a;
    const double ey = f > 1e-8 ? dy / f * a : 0.0;
    if (!style.visible || !AllFinite({cx, cy, ex, ey, ratio, a}) || a < 1e-8) return {};
    if (ratio < 1e-6) {
        // A flat ellipse is the segment between its vertices; readers reject a zero ratio.
        return Segment(s_point(cx - ex, cy - ey), s_point(cx + ex, cy + ey), style);
    }
    std::string out;
    EntityHeader(out, "ELLIPSE", "AcDbEllipse", style);
    RealGroup(out, "10", cx);
    RealGroup(out, "20", cy);
    out += "30\n0.0\n";
    RealGroup(out, "11", ex);
    RealGroup(out, "21", ey);
    out += "31\n0.0\n";
    RealGroup(out, "40", ratio);
    out += "41\n0.0\n42\n";
    char buffer[64];
    // Groups 41 and 42 span the full turn. AppendReal would round the end to 6.28318531, slightly
    // more than 2 pi, so 16 decimals are written here.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, 2.0 * M_PI, std::chars_format::fixed, 16);
    out.append(buffer, result.ptr);
    out += '\n';
    return Narrow(out);
}

// Takes the line ax + by + c = 0 and writes the foot of the perpendicular from the origin plus a
// unit direction. For 3x + 4y - 10 = 0, d is 25, the point is (1.2, 1.6) and the direction (-0.8,
// 0.6). When a and b are both near zero there is no direction and nothing is written.
CEString EngineDXFGenerator::InfiniteLine(double a, double b, double c, const CFStyle& style) {
    const double d = a * a + b * b;
    if (!style.visible || !AllFinite({a, b, c, d}) || d < 1e-8) return {};
    const double root = std::sqrt(d);
    std::string out;
    EntityHeader(out, "XLINE", "AcDbXline", style);
    RealGroup(out, "10", -a * c / d);
    RealGroup(out, "20", -b * c / d);
    out += "30\n0.0\n";
    RealGroup(out, "11", -b / root);
    RealGroup(out, "21", a / root);
    out += "31\n0.0\n";
    return Narrow(out);
}

CEString EngineDXFGenerator::Polyline(const std::vector<s_point>& points, bool closed, const CFStyle& style) {
    if (!style.visible || points.size() < 2) return {};
    // One bad vertex drops the whole polyline. Skipping just that vertex would join its neighbours
    // with a false edge.
    for (const s_point& p : points)
        if (!AllFinite({X(p), Y(p)})) return {};
    std::string out;
    EntityHeader(out, "LWPOLYLINE", "AcDbPolyline", style);
    out += "90\n";
    // The count must equal the number of 10/20 pairs that follow, since readers rely on it.
    AppendInt(out, static_cast<long>(points.size()));
    out += closed ? "\n70\n1\n" : "\n70\n0\n";
    for (const s_point& p : points) {
        RealGroup(out, "10", X(p));
        RealGroup(out, "20", Y(p));
    }
    return Narrow(out);
}

CEString EngineDXFGenerator::Hyperbola(const s_point& focus1, const s_point& focus2, const s_point& onCurve,
                                       const CFStyle& style) {
    if (!style.visible) return {};
    // Each branch is its own entity, as a single polyline would draw an edge across the gap. The
    // 51 points run from t = -4 to 4 in steps of 0.16, so the point at k = 25 is the branch's
    // vertex.
    CEString text = Polyline(hyperbolaPoints(focus1, focus2, onCurve, 50, SCReal(4.0), 1), false, style);
    text += Polyline(hyperbolaPoints(focus1, focus2, onCurve, 50, SCReal(4.0), -1), false, style);
    return text;
}

// Samples the quadratic Bezier at 65 points and writes them as a polyline. With focus (0, 1) and
// vertex (0, 0) the control points are (-6, 9), (0, -9) and (6, 9), and i = 32 lands on the
// vertex.
CEString EngineDXFGenerator::Parabola(const s_point& focus, const s_point& vertex, const CFStyle& style) {
    if (!style.visible) return {};
    const std::vector<s_point> control = parabolaControlPoints(focus, vertex, SCReal(3.0));
    if (control.size() <= 2) return {};
    const double p0x = X(control[0]), p0y = Y(control[0]);
    const double p1x = X(control[1]), p1y = Y(control[1]);
    const double p2x = X(control[2]), p2y = Y(control[2]);
    std::vector<s_point> points;
    points.reserve(65);
    for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0, u = 1.0 - t;
        points.emplace_back(u * u * p0x + 2.0 * u * t * p1x + t * t * p2x,
                            u * u * p0y + 2.0 * u * t * p1y + t * t * p2y);
    }
    return Polyline(points, false, style);
}

CEString EngineDXFGenerator::Curve(const CurveTracer& trace, const CFStyle& style) {
    if (!style.visible) return {};
    CurveCollection collection(*this);
    trace(drawCurveCallBack);
    // The text is built from curvePoints before collection is destroyed, which empties them. A
    // trace that yields no piece gives fewer than two points and so an empty text.
    return Polyline(curvePoints, false, style);
}

CEString EngineDXFGenerator::Curve(GeometryEngineNameBasedInterface& nbi, const CEString& curveName, double t0,
                                   double t1, const CFStyle& style, bool asFunctionGraph) {
    // The window is passed as left, bottom, width and height. A graph over -5 to 5 gets left -5
    // and width 10, while y still covers -100 to 100.
    const double left = asFunctionGraph ? t0 : -100.0;
    const double width = asFunctionGraph ? t1 - t0 : 200.0;
    return Curve(
        [&](DXFCurveLineCallback line) { nbi.DrawCurve(curveName, left, -100.0, width, 200.0, 0.01, line, t0, t1); },
        style);
}

CEString EngineDXFGenerator::Locus(GeometryEngineNameBasedInterface& nbi, const CEString& name, double t0, double t1,
                                   const CFStyle& style) {
    return Curve(nbi, name, t0, t1, style, false);
}

CEString EngineDXFGenerator::Function(GeometryEngineNameBasedInterface& nbi, const CEString& name, double t0, double t1,
                                      const CFStyle& style, bool asFunctionGraph) {
    return Curve(nbi, name, t0, t1, style, asFunctionGraph);
}

// The first piece gives both its ends and later ones only their far end, so shared ends are not
// doubled: (0,0)-(1,1) and (1,1)-(2,0) give three points. A later piece that starts elsewhere is
// joined on by a straight edge.
void EngineDXFGenerator::AddToCurve(double x1, double y1, double x2, double y2) {
    if (!curveStarted) {
        curvePoints.emplace_back(x1, y1);
        curveStarted = true;
    }
    curvePoints.emplace_back(x2, y2);
}

// The leading ENDSEC belongs to the ENTITIES section that Introduction left open, so the entities
// must be placed between the two texts.
CEString EngineDXFGenerator::EndMatter() { return CEString(L"0\nENDSEC\n") + ObjectsSection() + CEString(L"0\nEOF\n"); }

// Its four handles are fixed, FFFFF0 to FFFFF3, far above the counter's start at hexadecimal 100,
// so no generator state is needed. They refer to each other, so changing one means changing its
// 330 and 350 references as well.
CEString EngineDXFGenerator::ObjectsSection() {
    return CEString(
        L"0\nSECTION\n2\nOBJECTS\n"
        "0\nDICTIONARY\n5\nFFFFF0\n330\n0\n100\nAcDbDictionary\n"
        "3\nACAD_GROUP\n350\nFFFFF1\n3\nACAD_MLINESTYLE\n350\nFFFFF2\n"
        "0\nDICTIONARY\n5\nFFFFF1\n330\nFFFFF0\n100\nAcDbDictionary\n"
        "0\nDICTIONARY\n5\nFFFFF2\n330\nFFFFF0\n100\nAcDbDictionary\n3\nStandard\n350\nFFFFF3\n"
        "0\nMLINESTYLE\n5\nFFFFF3\n330\nFFFFF2\n100\nAcDbMlineStyle\n"
        // Readers reject a multiline style without elements: the standard pair.
        "2\nStandard\n70\n0\n3\n\n62\n256\n51\n90.0\n52\n90.0\n71\n2\n"
        "49\n0.5\n62\n256\n6\nBYLAYER\n49\n-0.5\n62\n256\n6\nBYLAYER\n"
        "0\nENDSEC\n");
}

// Writes the sections before the entities, in file order, and stores the handles needed later. It
// does not reset nextHandle, so a second call would continue the numbering and replace the stored
// handles.
CEString EngineDXFGenerator::Introduction() {
    std::string out;
    out +=
        "0\nSECTION\n2\nHEADER\n"
        "9\n$ACADVER\n1\nAC1012\n"
        "9\n$DWGCODEPAGE\n3\nansi_1252\n"
        "9\n$INSBASE\n10\n0.0\n20\n0.0\n30\n0.0\n"
        "9\n$EXTMIN\n";
    RealGroup(out, "10", minX);
    RealGroup(out, "20", minY);
    out += "30\n0.0\n9\n$EXTMAX\n";
    RealGroup(out, "10", maxX);
    RealGroup(out, "20", maxY);
    out += "30\n0.0\n9\n$LIMMIN\n";
    RealGroup(out, "10", minX);
    RealGroup(out, "20", minY);
    out += "9\n$LIMMAX\n";
    RealGroup(out, "10", maxX);
    RealGroup(out, "20", maxY);
    // $HANDSEED is fixed because the header is written before the number of entities is known; it
    // must stay above every handle in the file, those of ObjectsSection included.
    out +=
        "9\n$CLAYER\n8\n0\n"
        "9\n$CELTYPE\n6\nBYLAYER\n"
        "9\n$CECOLOR\n62\n256\n"
        "9\n$CELTSCALE\n40\n1.0\n"
        "9\n$TEXTSTYLE\n7\nSTANDARD\n"
        "9\n$DIMSTYLE\n2\nSTANDARD\n"
        "9\n$LTSCALE\n40\n1.0\n"
        "9\n$TEXTSIZE\n40\n0.2\n"
        "9\n$FILLMODE\n70\n1\n"
        "9\n$REGENMODE\n70\n1\n"
        "9\n$TILEMODE\n70\n1\n"
        "9\n$PDMODE\n70\n0\n"
        "9\n$PDSIZE\n40\n0.0\n"
        "9\n$AUNITS\n70\n0\n"
        "9\n$AUPREC\n70\n4\n"
        "9\n$ANGBASE\n50\n0.0\n"
        "9\n$ANGDIR\n70\n0\n"
        "9\n$LUNITS\n70\n2\n"
        "9\n$LUPREC\n70\n4\n"
        "9\n$HANDLING\n70\n1\n"
        "9\n$HANDSEED\n5\nFFFFFF\n"
        "0\nENDSEC\n";

    out +=
        "0\nSECTION\n2\nCLASSES\n"
        "0\nCLASS\n1\nLWPOLYLINE\n2\nAcDbPolyline\n3\nObjectDBX Classes\n90\n32768\n280\n0\n281\n1\n"
        "0\nCLASS\n1\nDICTIONARYVAR\n2\nAcDbDictionaryVar\n3\nObjectDBX Classes\n90\n0\n280\n0\n281\n0\n"
        "0\nCLASS\n1\nXRECORD\n2\nAcDbXrecord\n3\nObjectDBX Classes\n90\n32768\n280\n0\n281\n0\n"
        "0\nENDSEC\n";

    out += "0\nSECTION\n2\nTABLES\n";
    // A table's head; returns its handle, the owner of its records.
    auto table = [&](const char* name, int count) {
        out += "0\nTABLE\n2\n";
        out += name;
        out += '\n';
        // Read before AddHandle advances the counter, so this is the number that gets written. In
        // a new generator the VPORT table is 100 and its record 101, with 100 as owner.
        const int handle = nextHandle;
        AddHandle(out);
        out += "330\n0\n100\nAcDbSymbolTable\n70\n";
        AppendInt(out, count);
        out += '\n';
        return handle;
    };
    // A record's head; returns its handle.
    auto record = [&](const char* type, int owner, const char* subclass, const char* handleCode = "5") {
        out += "0\n";
        out += type;
        out += '\n';
        out += handleCode;
        out += '\n';
        const int handle = nextHandle++;
        AppendHex(out, handle);
        out += '\n';
        AddOwner(out, owner);
        out += "100\nAcDbSymbolTableRecord\n100\n";
        out += subclass;
        out += '\n';
        return handle;
    };
    const char* kEndTable = "0\nENDTAB\n";

    // The count given to table must match the record calls that follow it, here and in the tables
    // below.
    int owner = table("VPORT", 1);
    record("VPORT", owner, "AcDbViewportTableRecord");
    out += "2\n*ACTIVE\n70\n0\n10\n0.0\n20\n0.0\n11\n1.0\n21\n1.0\n";
    // Halves first: the sum of two finite corners may overflow, their mean never does.
    RealGroup(out, "12", 0.5 * minX + 0.5 * maxX);
    RealGroup(out, "22", 0.5 * minY + 0.5 * maxY);
    out +=
        "13\n0.0\n23\n0.0\n14\n1.0\n24\n1.0\n15\n1.0\n25\n1.0\n16\n0.0\n26\n0.0\n36\n1.0\n"
        "17\n0.0\n27\n0.0\n37\n0.0\n";
    // The view is a fifth taller than the extent: height 10 gives 12. A flat or single-point
    // extent gets 1.2, because a view of zero height shows nothing.
    const double height = maxY - minY;
    // A height beyond the doubles is written as the largest one.
    const double view = height < 1e-8 ? 1.2 : 1.2 * height;
    RealGroup(out, "40", std::isfinite(view) ? view : std::numeric_limits<double>::max());
    out +=
        "41\n1.0\n42\n50.0\n43\n0.0\n44\n0.0\n50\n0.0\n51\n0.0\n"
        "71\n0\n72\n100\n73\n1\n74\n3\n75\n0\n76\n0\n77\n0\n78\n0\n";
    out += kEndTable;

    owner = table("LTYPE", 4);
    record("LTYPE", owner, "AcDbLinetypeTableRecord");
    out += "2\nBYBLOCK\n70\n0\n3\n\n72\n65\n73\n0\n40\n0.0\n";
    record("LTYPE", owner, "AcDbLinetypeTableRecord");
    out += "2\nBYLAYER\n70\n0\n3\n\n72\n65\n73\n0\n40\n0.0\n";
    record("LTYPE", owner, "AcDbLinetypeTableRecord");
    out += "2\nCONTINUOUS\n70\n0\n3\nSolid line\n72\n65\n73\n0\n40\n0.0\n";
    record("LTYPE", owner, "AcDbLinetypeTableRecord");
    // Two pattern elements, a dash of 0.5 and a gap of 0.25 written as negative, add up to the
    // stated length of 0.75.
    out += "2\nDASHED\n70\n0\n3\nDashed line\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n74\n0\n49\n-0.25\n74\n0\n";
    out += kEndTable;

    owner = table("LAYER", 1);
    record("LAYER", owner, "AcDbLayerTableRecord");
    out += "2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n";
    out += kEndTable;

    owner = table("STYLE", 1);
    // Kept for the dimension style below, which refers to this record by handle, so STYLE must be
    // written before DIMSTYLE.
    textStyleHandle = record("STYLE", owner, "AcDbTextStyleTableRecord");
    out += "2\nSTANDARD\n70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.2\n3\ntxt\n4\n\n";
    out += kEndTable;

    table("VIEW", 0);
    out += kEndTable;
    table("UCS", 0);
    out += kEndTable;

    owner = table("APPID", 1);
    record("APPID", owner, "AcDbRegAppTableRecord");
    out += "2\nACAD\n70\n0\n";
    out += kEndTable;

    owner = table("DIMSTYLE", 1);
    // This record type carries its handle under 105, since group 5 serves as an ordinary field in
    // the text that follows.
    record("DIMSTYLE", owner, "AcDbDimStyleTableRecord", "105");
    out +=
        "2\nSTANDARD\n70\n0\n3\n\n4\n\n5\n\n6\n\n7\n\n"
        "40\n1.0\n41\n0.18\n42\n0.0625\n43\n0.38\n44\n0.18\n45\n0.0\n46\n0.0\n47\n0.0\n48\n0.0\n"
        "140\n0.18\n141\n0.09\n142\n0.0\n143\n25.4\n144\n1.0\n145\n0.0\n146\n1.0\n147\n0.09\n"
        "71\n0\n72\n0\n73\n1\n74\n1\n75\n0\n76\n0\n77\n0\n78\n0\n"
        "170\n0\n171\n2\n172\n0\n173\n0\n174\n0\n175\n0\n176\n0\n177\n0\n178\n0\n"
        "270\n2\n271\n4\n272\n4\n273\n2\n274\n2\n340\n";
    AppendHex(out, textStyleHandle);
    out += "\n275\n0\n280\n0\n281\n0\n282\n0\n283\n1\n284\n0\n285\n0\n286\n0\n287\n3\n288\n0\n";
    out += kEndTable;

    owner = table("BLOCK_RECORD", 2);
    // This handle becomes the owner of the model space block and of each entity, so it must be
    // stored before any EntityHeader call.
    modelSpaceHandle = record("BLOCK_RECORD", owner, "AcDbBlockTableRecord");
    out += "2\n*MODEL_SPACE\n";
    paperSpaceHandle = record("BLOCK_RECORD", owner, "AcDbBlockTableRecord");
    out += "2\n*PAPER_SPACE\n";
    out += kEndTable;
    out += "0\nENDSEC\n";

    // Each block record needs a matching BLOCK and ENDBLK pair, both owned by that record. The
    // blocks stay empty here because the entities go into their own section; group 67 with 1 marks
    // the paper space pair.
    out += "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n";
    AddHandle(out);
    AddOwner(out, modelSpaceHandle);
    out +=
        "100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n*MODEL_SPACE\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n"
        "3\n*MODEL_SPACE\n1\n\n0\nENDBLK\n";
    AddHandle(out);
    AddOwner(out, modelSpaceHandle);
    out += "100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n0\nBLOCK\n";
    AddHandle(out);
    AddOwner(out, paperSpaceHandle);
    out +=
        "100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockBegin\n2\n*PAPER_SPACE\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n"
        "3\n*PAPER_SPACE\n1\n\n0\nENDBLK\n";
    AddHandle(out);
    AddOwner(out, paperSpaceHandle);
    out += "100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n0\nENDSEC\n";

    // Left without an ENDSEC so that entity texts can follow directly.
    out += "0\nSECTION\n2\nENTITIES\n";
    return Narrow(out);
}
