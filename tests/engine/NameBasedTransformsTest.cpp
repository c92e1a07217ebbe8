// Transformations by name: the adders with their value texts and degree mode,
// images of objects, transforming the selection and whole-figure transform
// events.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/geometry_type.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymGTransform.h"

namespace {

CEString S(char const* text) { return CEString(text); }

// Points A(0,0), B(3,4), O(1,1), a line m: y = 0 and the vector AB; the
// interface is destroyed before the engine.
struct Figure {
    // Declared before nbi, whose initialiser takes this pointer; with the two members swapped it
    // would be read before it is set.
    std::unique_ptr<GeometryEngine> engine = std::make_unique<GeometryEngine>();
    std::unique_ptr<GeometryEngineNameBasedInterface> nbi =
        std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    CEString line;
    Figure() {
        nbi->AddPoint(0, 0);
        nbi->AddPoint(3, 4);
        nbi->AddPoint(1, 1);
        // The third point gets the name C on its own; the tests call it O. The vector added below
        // is later found by its end points as AB.
        nbi->SetName(S("C"), S("O"));
        line = nbi->AddLine(0, 1, 0);
        nbi->AddVector(S("A"), S("B"));
    }
    ~Figure() {
        nbi.reset();
        engine.reset();
    }
    SCGObject Object(CEString const& name) const { return engine->LookupObject(name); }
    // Gives NaN for an unknown name or an object of another kind. NaN fails EXPECT_NEAR, so a
    // missing transformation shows up as a failed check.
    double Quantity(CEString const& name) const {
        auto* central = dynamic_cast<SymGCentralTransform*>(Object(name).get());
        return central ? central->m_quantity.RealValue().AsDouble() : NAN;
    }
    // The name has to belong to a transformation, as the cast result is used at once.
    s_point Apply(CEString const& name, double x, double y) const {
        return dynamic_cast<gtransform*>(Object(name).get())->get_transform() * s_point(SCReal(x), SCReal(y));
    }
};

void ExpectPoint(s_point const& p, double x, double y) {
    EXPECT_NEAR(p.x.AsDouble(), x, 1e-9);
    EXPECT_NEAR(p.y.AsDouble(), y, 1e-9);
}

// The callbacks are plain functions without a context argument, so they record into globals, which
// outlive a test and have to be cleared before use.
std::vector<std::wstring> g_reports;
void Report(wchar_t const* source, wchar_t const* image, bool created) {
    // Packs a report into one text, such as A>E+ for a newly created image E of A; a minus sign
    // marks one not created.
    g_reports.push_back(std::wstring(source) + L">" + image + (created ? L"+" : L"-"));
}

std::vector<std::vector<double>> g_events;
void FirstEvent(double, double, double) { g_events.push_back({-1}); }
void Event(double scale, double x, double y) { g_events.push_back({scale, x, y}); }

} // namespace

TEST(NameBasedTransforms, AddersReadTheirTextsAndNameTheTransformation) {
    constexpr double kPi = std::numbers::pi;
    Figure f;
    const CEString v = f.nbi->AddVector(S("A"), S("B"));
    struct Case {
        const char* what;
        CEString name;
        int type;
        double x, y; // the image of (2, 1)
    };
    // From O(1,1) the point (2,1) lies at offset (1,0). The quarter turn makes that (0,1), giving
    // (1,2); the factor 3 makes it (3,0), giving (4,1). The vector adds (3,4) and the two texts
    // add (2,-1). A translation given by texts has the general type, not kTypeTranslation.
    const Case cases[] = {
        {"reflection", f.nbi->AddReflection(f.line), kTypeReflection, 2, -1},
        {"translation", f.nbi->AddTranslation(v), kTypeTranslation, 5, 5},
        {"shift", f.nbi->AddTranslation(S("2"), S("-1")), kTypeTransform, 4, 0},
        {"rotation", f.nbi->AddRotation(S("O"), S("pi/2")), kTypeRotation, 1, 2},
        {"dilatation", f.nbi->AddDilatation(S("O"), S("3")), kTypeDilatation, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.name.empty());
        EXPECT_EQ(f.Object(c.name)->type(), c.type);
        ExpectPoint(f.Apply(c.name, 2, 1), c.x, c.y);
    }
    // Constraints and transformations share one name sequence.
    EXPECT_NE(cases[0].name, cases[1].name);

    // Unknown names and unparsable texts make nothing.
    const int count = f.engine->ConstraintEngine().count();
    for (const CEString& made : {f.nbi->AddReflection(S("nowhere")), f.nbi->AddTranslation(S("nowhere")),
                                 f.nbi->AddTranslation(S("1+"), S("1")), f.nbi->AddTranslation(S("1"), S("*")),
                                 f.nbi->AddRotation(S("nowhere"), S("1")), f.nbi->AddRotation(S("O"), S("(")),
                                 f.nbi->AddDilatation(S("nowhere"), S("2")), f.nbi->AddDilatation(S("O"), S("2/"))})
        EXPECT_TRUE(made.empty());
    // An unchanged count shows that a refused call leaves no half-made object behind.
    EXPECT_EQ(f.engine->ConstraintEngine().count(), count);

    // Degree mode reads a rotation's angle in degrees, and only a rotation's.
    const CEString radians = f.nbi->AddRotation(S("O"), S("90"));
    // The mode counts when a text is read: the rotation made before stays at 90 radians, while the
    // next one is stored as pi/2.
    f.nbi->SetDegreeMode(true);
    const CEString degrees = f.nbi->AddRotation(S("O"), S("90"));
    const CEString factor = f.nbi->AddDilatation(S("O"), S("90"));
    const CEString shift = f.nbi->AddTranslation(S("90"), S("0"));
    EXPECT_NEAR(f.Quantity(radians), 90, 1e-12);
    EXPECT_NEAR(f.Quantity(degrees), kPi / 2, 1e-12);
    EXPECT_NEAR(f.Quantity(factor), 90, 1e-12);
    ExpectPoint(f.Apply(shift, 0, 0), 90, 0);

    // A new variable starts at pi/2 for an angle, at 2 for a factor.
    f.nbi->SetDegreeMode(false);
    EXPECT_NEAR(f.Quantity(f.nbi->AddRotation(S("O"), S("alpha"))), kPi / 2, 1e-9);
    EXPECT_NEAR(f.Quantity(f.nbi->AddDilatation(S("O"), S("kappa"))), 2, 1e-9);

    // Only rotations and dilatations change value; bad texts or names answer false.
    EXPECT_TRUE(f.nbi->SetCentralTransformValue(radians, S("pi")));
    EXPECT_NEAR(f.Quantity(radians), kPi, 1e-12);
    // True here does not mean that a value changed: the reflection still sends (2,1) to (2,-1).
    EXPECT_TRUE(f.nbi->SetCentralTransformValue(cases[0].name, S("3")));
    ExpectPoint(f.Apply(cases[0].name, 2, 1), 2, -1);
    EXPECT_FALSE(f.nbi->SetCentralTransformValue(radians, S("1+")));
    EXPECT_FALSE(f.nbi->SetCentralTransformValue(S("nowhere"), S("1")));
}

TEST(NameBasedTransforms, ImagesAreNamedOrRefused) {
    Figure f;
    const CEString mirror = f.nbi->AddReflection(f.line);
    GeometryEngine::transformation_error error = GeometryEngine::te_none;
    // The mirror line defines the reflection, so its image is refused: the name comes back empty
    // and the reason goes into error.
    EXPECT_TRUE(f.nbi->CreateTransformedObject(S("m2"), mirror, f.line, error).empty());
    EXPECT_EQ(error, GeometryEngine::te_defines_transformation);
    EXPECT_EQ(f.nbi->CreateTransformedObject(S("B2"), mirror, S("B"), error), S("B2"));
    EXPECT_EQ(error, GeometryEngine::te_none);
    ASSERT_EQ(f.engine->ResolveConstraints(false), 0);
    ExpectPoint(f.Object(S("B2"))->as_point(), 3, -4);
    // Unknown names leave the error as it was.
    error = GeometryEngine::te_no_image;
    // error was set to a value other than te_none beforehand, so a call that reset it would be
    // noticed.
    EXPECT_TRUE(f.nbi->CreateTransformedObject(S("X"), S("nowhere"), S("B"), error).empty());
    EXPECT_TRUE(f.nbi->CreateTransformedObject(S("X"), mirror, S("nowhere"), error).empty());
    EXPECT_EQ(error, GeometryEngine::te_no_image);

    // A declared image keeps the offset AB from its source, whichever the planner places.
    const CEString shift = f.nbi->AddTranslation(S("AB"));
    ASSERT_FALSE(shift.empty());
    // This point becomes D. It starts at (7,7), not at O + (3,4) = (4,5), so the relation has to
    // move something.
    f.nbi->AddPoint(7, 7);
    const CEString image = S("D");
    EXPECT_FALSE(f.nbi->AddTransformationImage(shift, S("O"), S("nowhere")));
    EXPECT_FALSE(f.nbi->AddTransformationImage(S("nowhere"), S("O"), image));
    EXPECT_TRUE(f.nbi->AddTransformationImage(shift, S("O"), image));
    ASSERT_EQ(f.engine->ResolveConstraints(false), 0);
    // Looks both points up afresh, so it gives the positions after the latest resolve. Only the
    // difference is checked, as either point may have moved.
    auto offset = [&] { return f.Object(image)->as_point() - f.Object(S("O"))->as_point(); };
    ExpectPoint(s_point(offset().x, offset().y), 3, 4);
    // Moving B changes the translation and so the image.
    f.nbi->SelectObject(S("B"));
    // B goes from (3,4) to (4,4) while A stays at (0,0), so AB becomes (4,4).
    f.nbi->DragSelectedObjects(1, 0);
    ASSERT_EQ(f.engine->ResolveConstraints(false), 0);
    ExpectPoint(s_point(offset().x, offset().y), 4, 4);
}

TEST(NameBasedTransforms, SelectedObjectsAreTransformedOnceAndReported) {
    Figure f;
    const CEString rotation = f.nbi->AddRotation(S("O"), S("pi/2"));
    f.nbi->SelectObject(S("A"));
    f.nbi->SelectObject(S("B"));
    g_reports.clear();
    f.nbi->TransformSelectedObjects(rotation, Report);
    ASSERT_EQ(g_reports.size(), 2u);
    for (const std::wstring& r : g_reports) {
        const auto arrow = r.find(L'>');
        // Cuts out the text between the arrow and the final sign: in A>E+ the arrow is at 1 and
        // the length is 4, so 4 - 1 - 2 = 1 character is taken from position 2.
        const CEString image(r.substr(arrow + 1, r.size() - arrow - 2));
        EXPECT_EQ(r.back(), L'+');
        ASSERT_TRUE(f.Object(image));
        EXPECT_EQ(f.Object(image)->type(), kTypePoint);
    }
    // Already imaged: nothing new is reported; an unknown name does nothing.
    f.nbi->TransformSelectedObjects(rotation, Report);
    f.nbi->TransformSelectedObjects(S("nowhere"), Report);
    // Still 2, so an image that already exists is not reported with a minus sign either.
    EXPECT_EQ(g_reports.size(), 2u);
}

TEST(NameBasedTransforms, TransformEventsReachTheLastInstalledCallback) {
    Figure f;
    f.nbi->SetTransformEventCallBack(FirstEvent);
    f.nbi->SetTransformEventCallBack(Event);
    // Ties the direct calls below to the engine: the handler they use is the one registered there.
    ASSERT_EQ(f.engine->ConstraintEngine().transform_event_handler(), f.nbi->TransformEventHandler());
    g_events.clear();
    f.nbi->TransformEventHandler()->transform_event(translate(s_vector(SCReal(3), SCReal(-1))));
    // Doubling about (1,0) maps p to 2p - (1,0), hence the expected scale 2 and shift (-1,0).
    f.nbi->TransformEventHandler()->transform_event(dilate(SCReal(2), s_point(SCReal(1), SCReal(0))));
    f.nbi->TransformEventHandler()->SetEnabled(false);
    f.nbi->TransformEventHandler()->transform_event(dilate(SCReal(5)));
    // The dilatation by 5 is sent while the handler is disabled and leaves no entry; a call to
    // FirstEvent would have added one.
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0], (std::vector<double>{1, 3, -1}));
    EXPECT_EQ(g_events[1], (std::vector<double>{2, -1, 0}));
}
