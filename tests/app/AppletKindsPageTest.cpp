// Every drawable kind written into one page by the page script writer: node
// parses the script, and headless chromium runs it with the page's library
// and probes the canvas.

#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "MadeKind.h"
#include "PageFiles.h"
#include "app/AppCreationVisitor.h"
#include "app/AppletModel.h"
#include "app/appgen.h"

using namespace app_test;

namespace {

// Builds the output's name from the object's, so m_name must already be set: JGOB4 with "Vis"
// gives JGOB4Vis, the variable that the visibility test in the script reads.
SymScalar Out(AppletGeometryObject const& o, char const* suffix, SymScalar const& value) {
    return Intermediate(o.m_name + CEString(suffix), value);
}

SymScalar Num(double value) { return SymScalar(SCReal(value)); }

// The curve of an arc or a parametric curve: page functions of the parameter.
template <class Kind>
class Functions : public Made<Kind> {
public:
    using Made<Kind>::Made;
    // Writes X and Y as functions of t instead of plain variables. For JGOB9 with m_x "-3 +
    // Math.cos(t)" the line is function JGOB9X(t) { return -3 + Math.cos(t); }. The expressions
    // are read here, so they may be set any time before the script is generated.
    void AddJavaScriptDeclarationCode(codefragment& f, CCodeGenerator*) override {
        f.Add(CEString("function ") + this->m_name + CEString("X(t) { return ") + m_x + CEString("; }"));
        f.Add(CEString("function ") + this->m_name + CEString("Y(t) { return ") + m_y + CEString("; }"));
    }
    CEString m_x, m_y;
};

class PagePoint : public Functions<AppletGeometryPoint> {
public:
    // Suppressed because a point's usual bounds line passes its X and Y as numbers, and here those
    // names are functions.
    void AddJavaScriptBoundsCode(codefragment&) override {}
};

// Draws nothing, but takes part in the page through its declared functions and the bounds code of
// its base class. Both parameter names must be t, as that is the argument of the functions written
// by Functions.
class PageCurve : public Functions<AppletGeometryParametricCurve> {
public:
    using Functions<AppletGeometryParametricCurve>::Functions;
    void AddJavaScriptDrawCode(codefragment&, CEString const&) override {}
    CEString TString() const override { return CEString("t"); }
    CEString JavaTString() const override { return CEString("t"); }
};

// Puts a new object in the model and, if drawn is set, in the draw list as well. An object left
// out of the draw list can still be declared and be used by others, as the arc's point is. The
// returned reference points at the object in the model, so later changes to it reach the page.
template <class Kind, class... Args>
Kind& Add(AppletModel& model, bool drawn, Args... args) {
    auto* object = new Kind(args...);
    model.m_objects.add(object);
    if (drawn) model.m_draw_list.Append(object);
    return *object;
}

template <class Kind, class... Args>
Made<Kind>& AddMade(AppletModel& model, bool drawn, Args... args) {
    return Add<Made<Kind>>(model, drawn, args...);
}

// Also sets the thickness, so a call without the last argument puts it back to 1.
void Colour(AppletGeometryObject& o, int r, int g, int b, int thickness = 1) {
    o.m_red = r;
    o.m_green = g;
    o.m_blue = b;
    o.m_line_thickness = thickness;
}

// Holds both kinds of quote and a closing script tag. Written raw, these could end the string
// literal or the script element; the probe therefore checks that the very same characters arrive
// at fillText.
char const* const kLabel = "A'\"</script><b>";

// A figure of every kind; with visibility each object carries a condition,
// and one red circle and one red point are hidden by theirs.
void Figure(AppletModel& model, bool visibility) {
    // Names follow the order in which objects are added: the points are JGOB0 to JGOB2, the line
    // is JGOB4 and the arc is JGOB8. The probe and the test spell out some of these names, so a
    // new object belongs after the existing ones.
    model.m_width = model.m_height = 500;
    // One variable with two uses: it is the y of point B and the parameter that the sweep below
    // runs through.
    SymScalar k = Var("k", 1.0);
    // The explicit reference return type is needed: plain auto would return a copy, and a
    // condition set later would miss the object in the model.
    auto point = [&](double x, SymScalar const& y, char const* label) -> Made<AppletGeometryPoint>& {
        auto& p = AddMade<AppletGeometryPoint>(model, true);
        p.m_size = SCReal(4.0);
        p.m_outputs = {Out(p, "X", Num(x)), Out(p, "Y", y)};
        p.m_label_text = CEString(label);
        p.m_label_shown = true;
        p.m_label_red = p.m_label_green = p.m_label_blue = 0;
        return p;
    };
    // Appends the Vis output, so it must be called after m_outputs has been assigned; an
    // assignment afterwards would drop the output. A value of 1 passes the script's Vis>0 test and
    // 0 fails it.
    auto visible = [&](auto& o, double value) {
        if (!visibility) return;
        o.m_visible_condition = true;
        o.m_outputs.push_back(Out(o, "Vis", Num(value)));
    };
    auto& a = point(1, Num(1), kLabel);
    auto& b = point(3, k, "B");
    auto& c = point(2, Num(3), "C");
    visible(b, 1);

    auto& segment = AddMade<AppletGeometryLineSegment>(model, true, &a, &b);
    segment.m_arrow = 2;
    visible(segment, 1);
    auto& line = AddMade<AppletGeometryInfiniteLine>(model, true);
    line.m_outputs = {Out(line, "A", Num(0)), Out(line, "B", Num(1)), Out(line, "C", Num(2))};
    visible(line, 1);

    auto& polygon = AddMade<AppletGeometryPolygon>(model, true);
    // The corners are (1, 1), (3, 1) and (2, 3), added in the order the path visits them.
    polygon.AddLineSegment(&a);
    polygon.AddLineSegment(&b);
    polygon.AddLineSegment(&c);
    polygon.m_fill_style = 107;
    polygon.m_fill_green = 200;
    polygon.m_transparency = 50;
    visible(polygon, 1);

    auto& circle = AddMade<AppletGeometryCircle>(model, true);
    Colour(circle, 0, 0, 255, 3);
    // Centre (4, -2) and radius 1 put (5, -2) on the outline, which is where the probe looks for
    // blue.
    circle.m_outputs = {Out(circle, "X", Num(4)), Out(circle, "Y", Num(-2)), Out(circle, "R", Num(1))};
    visible(circle, 1);

    auto& conic = AddMade<AppletGeometryConic>(model, true);
    Colour(conic, 0, 160, 0, 3);
    // These coefficients give the unit circle x*x + y*y - 1 = 0, so the probe can look for green
    // at (-1, 0) and (0, -1).
    conic.m_outputs = {Out(conic, "A", Num(1)), Out(conic, "B", Num(1)), Out(conic, "C", Num(0)),
                       Out(conic, "D", Num(0)), Out(conic, "E", Num(0)), Out(conic, "F", Num(-1))};

    // A short arc across the angle pi of the circle about (-3, 3).
    auto& arc = AddMade<AppletGeometryArc>(model, true, 150);
    // Not drawn itself: it only lends the arc its X and Y functions.
    auto& along = Add<PagePoint>(model, false);
    along.m_x = CEString("-3 + Math.cos(t)");
    along.m_y = CEString("3 + Math.sin(t)");
    arc.m_curve_point = &along;
    arc.m_wrap = arc.m_increasing = true;
    // The end lies below the start, so the wrapping code adds 2 pi to it: -3 becomes about 3.283.
    // The samples then cover about 0.283 radians through pi. Without the wrap they would run from
    // 3 back through 0, almost the whole way round, and data-arc would be "no".
    arc.m_outputs = {Out(arc, "T0", Num(3)), Out(arc, "T1", Num(-3))};
    Colour(arc, 128, 0, 128, 2);
    visible(arc, 1);

    // Runs from (-4, -4) at t = 0 to (-3, -3) at t = 1.
    auto& curve = Add<PageCurve>(model, true, nullptr, 0.0, 1.0, 140);
    curve.m_x = CEString("-4 + t");
    curve.m_y = CEString("-4 + t * t");

    auto& axis = AddMade<AppletGeometryAxis>(model, true);
    axis.m_tick_labels = true;
    visible(axis, 1);
    auto& vertical = AddMade<AppletGeometryAxis>(model, true);
    vertical.m_axis_type = 1;

    model.m_pictures[CEString("qzImage_0")] =
        CEString("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
    auto& picture = AddMade<AppletGeometryPicture>(model, true);
    // Must equal the key used in m_pictures, since the draw code finds the image element by this
    // id.
    picture.m_image_id = CEString("qzImage_0");
    picture.m_left = -4;
    picture.m_top = 4;
    picture.m_right = -3.5;
    picture.m_bottom = 3.5;
    visible(picture, 1);

    // Five steps from 0 to 2 set k to 0, 0.5, 1, 1.5 and 2. Point B moves with k, while the circle
    // doesn't depend on it and is repeated in place.
    auto& sweep = AddMade<AppletGeometryTrace>(model, true, k, SCReal(0.0), SCReal(2.0), SCReal(5.0));
    sweep.AddObject(&b);
    sweep.AddObject(&circle);
    visible(sweep, 1);
    // Kept out of the draw list: a point trace writes no draw code, and its lines come from the
    // object list instead.
    auto& trail = AddMade<AppletGeometryPointTrace>(model, false, &a);
    visible(trail, 1);

    // The red objects exist only where conditions do. In the plain figure nothing would hide them,
    // and the probe's count of red pixels would no longer be 0.
    if (!visibility) return;
    auto& hidden = AddMade<AppletGeometryCircle>(model, true);
    Colour(hidden, 255, 0, 0);
    hidden.m_fill_style = 107;
    hidden.m_fill_red = 255;
    hidden.m_outputs = {Out(hidden, "X", Num(4)), Out(hidden, "Y", Num(2)), Out(hidden, "R", Num(1))};
    visible(hidden, 0);
    auto& hidden_point = point(-1, Num(-1), "H");
    Colour(hidden_point, 255, 0, 0);
    visible(hidden_point, 0);
}

// Records the texts drawn on canvases, before any page code runs.
static constexpr char const* kRecorder = R"JS(
const qzTestTexts = [];
{
    const fillText = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (text, x, y, w) {
        qzTestTexts.push(String(text));
        return fillText.apply(this, arguments);
    };
}
)JS";

// After the page's load: probe the canvas and mark the body with the answers.
static constexpr char const* kProbe = R"JS(
{
    const pageLoad = load;
    load = function () {
        pageLoad();
        const g = commonGlobal, c = g.canvas, d = g.context.getImageData(0, 0, c.width, c.height).data;
        const near = (wx, wy, rgb) => {
            const s = transformCoord(g.world2Screen, wx, wy);
            for (let dy = -3; dy <= 3; ++dy)
                for (let dx = -3; dx <= 3; ++dx) {
                    const x = Math.round(s.x) + dx, y = Math.round(s.y) + dy;
                    if (x < 0 || y < 0 || x >= c.width || y >= c.height) continue;
                    const i = 4 * (y * c.width + x);
                    if (Math.abs(d[i] - rgb[0]) + Math.abs(d[i + 1] - rgb[1]) + Math.abs(d[i + 2] - rgb[2]) < 60 &&
                        d[i + 3] > 200)
                        return true;
                }
            return false;
        };
        let red = 0;
        for (let i = 0; i < d.length; i += 4)
            if (d[i] > 200 && d[i + 1] < 60 && d[i + 2] < 60 && d[i + 3] > 200) red++;
        const body = document.body;
        body.setAttribute("data-circle", near(5, -2, [0, 0, 255]) ? "yes" : "no");
        body.setAttribute("data-conic", near(-1, 0, [0, 160, 0]) && near(0, -1, [0, 160, 0]) ? "yes" : "no");
        body.setAttribute("data-red", String(red));
        // The arc from 3 rises through pi to -3 + 2 pi; the long way round would pass 0.
        const arc = JGOB8_points, angle = (p) => Math.atan2(p.y - 3, p.x + 3);
        const short = Math.abs(angle(arc[0]) - 3) < 1e-9 && Math.abs(angle(arc[149]) + 3) < 1e-9 && arc[75].x < -3.99;
        body.setAttribute("data-arc", short ? "yes" : "no");
        body.setAttribute("data-label", qzTestTexts.includes(LABEL_TEXT) ? "yes" : "no");
    };
}
)JS";

// Returns only the generated script, which is what node parses. When html is given, it also
// receives a whole page in a fixed order: the recorder comes before the page's code so that no
// text is missed, and the probe comes after it because it wraps the existing load function.
std::string Script(AppletModel& model, std::string* html) {
    JavaScriptGenerator generator(&model, CEString("QZWeb App"), true, true, false);
    codefragment s, h, b;
    nullURLEncoder encoder;
    generator.AddJavaScript(s, h, b, &encoder);
    std::string script = Narrow(s.text);
    if (html)
        *html = Narrow(h.text) + kRecorder + script + Narrow(AppCreationVisitor::CommonJS) + kProbe + Narrow(b.text);
    return script;
}

} // namespace

TEST(AppletKindsPage, NodeParsesTheScriptAndChromiumDrawsIt) {
    // The same figure without and with conditions, so that a difference between the two scripts
    // comes from visibility.
    AppletModel plain, tested;
    Figure(plain, false);
    Figure(tested, true);
    std::string plain_html, tested_html;
    std::string plain_script = Script(plain, &plain_html);
    std::string tested_script = Script(tested, &tested_html);
    // JGOB4 is the infinite line, the fifth object added.
    EXPECT_NE(tested_script.find("if (JGOB4Vis>0) "), std::string::npos);
    EXPECT_EQ(plain_script.find("Vis>0"), std::string::npos);
    EXPECT_NE(tested_script.find("    iLineExtend(wrld, JGOB4A, JGOB4B, JGOB4C);\n"), std::string::npos);

    std::string node = Installed("node");
    // The text checks above have run by now, so they count even on a machine without node.
    if (node.empty()) GTEST_SKIP() << "node is not installed";
    // Constructing vm.Script compiles a file without running it, so calls to library functions
    // absent from these files do no harm. With -e the file names start at argv[1]. A syntax error
    // is printed with its file name and sets the exit code to 1.
    ProcessResult parsed = RunProcess(node,
                                      {"-e",
                                       "const fs = require('fs'), vm = require('vm');"
                                       "for (const f of process.argv.slice(1)) {"
                                       "  try { new vm.Script(fs.readFileSync(f, 'utf8'), {filename: f}); }"
                                       "  catch (e) { console.log(f + ': ' + e.message); process.exitCode = 1; } }",
                                       Write("kinds0.js", plain_script), Write("kinds1.js", tested_script)},
                                      "");
    EXPECT_EQ(parsed.exitStatus, 0) << parsed.out << parsed.err;

    std::string browser = Installed("chromium");
    if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
    int n = 0;
    for (std::string* html : {&plain_html, &tested_html}) {
        std::string label_text = "const LABEL_TEXT = \"A'\\\"\\u003c/script\\u003e\\u003cb\\u003e\";\n";
        std::string page = *html;
        // Goes in just ahead of the recorder, inside the script element, so the constant is
        // defined before the probe reads it.
        page.insert(page.find("const qzTestTexts"), label_text);
        std::string path = Write("kinds" + std::to_string(n++) + ".html", page);
        // The probe leaves its answers as attributes of the body, and --dump-dom prints them to
        // standard output. Logging goes to standard error, where the console messages are looked
        // for.
        ProcessResult r = RunProcess(browser,
                                     {"--headless", "--no-sandbox", "--disable-gpu", "--enable-logging=stderr", "--v=0",
                                      "--window-size=800,600", "--dump-dom", "file://" + path},
                                     "", false, 120);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        size_t console = r.err.find(":CONSOLE");
        // A console message of any sort fails the page, script errors included. The start falls
        // back to 0 when nothing is found, because substr throws if it starts beyond the end.
        EXPECT_EQ(console, std::string::npos) << r.err.substr(console == std::string::npos ? 0 : console, 400);
        // The counter n has already moved on, so "page 1" in a message means kinds0.html.
        for (char const* mark :
             {"data-circle=\"yes\"", "data-conic=\"yes\"", "data-arc=\"yes\"", "data-red=\"0\"", "data-label=\"yes\""})
            EXPECT_NE(r.out.find(mark), std::string::npos) << mark << " in page " << n;
        size_t scripts = 0;
        for (size_t at = r.out.find("<script"); at != std::string::npos; at = r.out.find("<script", at + 1)) ++scripts;
        EXPECT_EQ(scripts, 1u) << "one script element";
    }
}
