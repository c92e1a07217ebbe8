// Transformations and images in the model: what each image command makes,
// its diagnostics, programs solved end to end, and an oracle for the images
// of points, lines and circles under the four kinds of transformation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionTransform.h"
#include "model/CFModel.h"

namespace {

// A narrow literal converts only to std::string and a wide one only to std::wstring, so the L
// prefix decides which overload is called.
CEString S(const std::wstring& text) { return CEString(text.c_str()); }
CEString S(const std::string& text) { return CEString(text); }

// A model wired to its own engine, so that every test starts from an empty figure. The engine is
// declared before nbi, which takes its address, and therefore also outlives it on destruction.
struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    int line = 0;

    Figure() { model.SetNameBasedInterface(&nbi); }
    // Ends a command by passing the constructions added since the last call to the model under the
    // next line number. Several Add calls may share one End, but the tests call it before they use
    // those objects in an image command.
    void End() { model.UpdateNewConstructions(++line, S(L"command"), S(L"")); }
    void Fixed(const std::string& name, double x, double y) {
        model.AddPointWithCoordinates(S(name), x, y);
        End();
    }
    // Builds the engine's model from the constructions and then solves it numerically. The result
    // is true only if the solver returns 0 and the model has recorded no error, so coordinates
    // should be read only after a true result.
    bool Solve() {
        model.CreateNameBasedModel(nbi);
        return nbi.NumericalResolveConstraints() == 0 && model.GetErrors().empty();
    }
    SCGObject Object(const std::string& name) { return engine.LookupObject(S(name)); }
    // The transform-image constraints of the model as "image T source".
    std::vector<std::string> Images() {
        // The walk keeps its position in the list, as next() takes no argument, so a second walk
        // must not be started inside this loop. Constructions of other types are skipped by the
        // cast.
        std::vector<std::string> out;
        for (CFConstruction* e = model.GetConstructions().head(); e; e = model.GetConstructions().next())
            if (auto* c = dynamic_cast<CFConstrainTransformImage*>(e))
                out.push_back(toUTF8(c->NameField()) + " " + toUTF8(c->m_transformation) + " " + toUTF8(c->m_source));
        return out;
    }
    // Texts come in the order of the model's error list, which lets the tests look at the first
    // one by index.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& e : model.GetErrors()) out.push_back(toUTF8(e->error->Message()));
        return out;
    }
};

// A program through the executable: its JSON output.
std::string RunProgram(const std::string& program) {
    // The fixed seed keeps runs comparable. A non-zero exit status is recorded as a failure, but
    // the output is still returned, so the caller's own checks run as well.
    ProcessResult result = RunProcess(LUMBRA_BIN, {"seed=7"}, program, false, 120);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return result.out;
}

// The x and y attributes of the point's XML element.
bool PointIn(const std::string& json, const std::string& name, double& x, double& y) {
    // The key ends just after the opening quote of x, so scanning starts at the number. The
    // attribute y must follow x directly; otherwise fewer than two values are read and the result
    // is false.
    const std::string key = "<point id='" + name + "' name='" + name + "' x='";
    const auto at = json.find(key);
    if (at == std::string::npos) return false;
    return std::sscanf(json.c_str() + at + key.size(), "%lf' y='%lf'", &x, &y) == 2;
}

} // namespace

TEST(TransformModel, ImagesMakeTheirObjectsAndConstraints) {
    Figure f;
    f.Fixed("A", 0, 0);
    f.Fixed("B", 3, 1);
    f.Fixed("O", 1, 2);
    f.model.AddRotationTransform(S("R"), S("O"), S("pi/2"));
    f.End();
    f.model.AddSegment(S("A"), S("B"));
    f.model.AddVector(S("u"), S("A"), S("B"));
    f.model.AddCircle(S("c"), S("O"), S("A"));
    f.End();
    struct Case {
        const char *image, *source;
        std::vector<std::string> constraints;
    };
    // The image name decides the names of the new points. CD splits into C and D, one for each end
    // of AB, whereas w names no points, so A0 and B0 are derived from the ends of u. A circle gets
    // one constraint of its own, not one for each of its points.
    const Case cases[] = {
        {"Q", "A", {"Q R A"}},
        {"CD", "AB", {"C R A", "D R B"}},
        {"w", "u", {"A0 R A", "B0 R B"}},
        {"d", "c", {"d R c"}},
    };
    for (const Case& c : cases) {
        // The list grows from case to case, so only the constraints added after this count are
        // compared.
        const auto before = f.Images().size();
        f.model.AddTransformImage(S("R"), S(c.image), S(c.source));
        f.End();
        const auto images = f.Images();
        EXPECT_EQ(std::vector<std::string>(images.begin() + before, images.end()), c.constraints) << c.image;
    }
    EXPECT_TRUE(f.model.GeneratesPoint(S("Q")));
    CEString a, b;
    EXPECT_TRUE(f.model.GeneratesSegment(S("CD"), a, b));
    EXPECT_TRUE(f.model.GeneratesVector(S("w"), a, b));
    EXPECT_EQ(a, S("A0"));
    EXPECT_TRUE(f.model.GeneratesCircle(S("d"), a, b));
    // The image circle gets a centre named after the source's centre O, even though the rotation
    // leaves that point in place.
    EXPECT_EQ(a, S("O0"));
    ASSERT_TRUE(f.Solve()) << (f.Messages().empty() ? "" : f.Messages()[0]);

    // Rotation by a quarter turn about O(1, 2).
    auto expect = [&](const char* name, double x, double y) {
        const s_point p = f.Object(name)->as_point();
        EXPECT_NEAR(p.x.AsDouble(), x, 1e-9) << name;
        EXPECT_NEAR(p.y.AsDouble(), y, 1e-9) << name;
    };
    // A lies at (-1, -2) from O. A quarter turn maps (x, y) to (-y, x), which gives (2, -1) and so
    // the point (3, 1). B lies at (2, -1), turns to (1, 2) and lands on (2, 4).
    expect("Q", 3, 1);
    expect("C", 3, 1);
    expect("D", 2, 4);
    expect("B0", 2, 4);
    expect("O0", 1, 2);
    // A rotation keeps lengths, so the radius is still the distance from O(1, 2) to A(0, 0), the
    // root of 1 + 4.
    EXPECT_NEAR(f.Object("d")->as_circle().radius.AsDouble(), std::sqrt(5.0), 1e-9);
}

TEST(TransformModel, BadImagesAndTransformationsAreReported) {
    struct Case {
        const char* what;
        std::vector<std::string> program; // image commands after the common figure
        std::string message;
    };
    // In the second case the first command is valid and makes Q; the error comes from giving Q a
    // second source. In the last case B exists but is a point, so the message lists the types that
    // would do.
    const Case cases[] = {
        {"image named as its source", {"R A A"}, "Duplicate name A in transformation."},
        {"image already an image", {"R Q A", "R Q B"}, "Q causes an overconstraint."},
        {"unknown transformation", {"S Q A"}, "S does not exist."},
        {"not a transformation",
         {"B Q A"},
         "B is a Point. Valid types: Reflection Transform, Rotation Transform, "
         "Dilation Transform, Translation Transform."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Figure f;
        f.Fixed("A", 0, 0);
        f.Fixed("B", 3, 1);
        f.model.AddRotationTransform(S("R"), S("A"), S("1"));
        f.End();
        for (const std::string& command : c.program) {
            std::istringstream words(command);
            std::string t, image, source;
            words >> t >> image >> source;
            f.model.AddTransformImage(S(t), S(image), S(source));
            f.End();
        }
        const auto messages = f.Messages();
        ASSERT_FALSE(messages.empty());
        // Only the first message is compared, so later messages that follow from the same mistake
        // do not matter.
        EXPECT_EQ(messages[0], c.message);
    }
    // A reflection in a point or a translation by a segment is refused by type.
    Figure f;
    f.Fixed("A", 0, 0);
    f.Fixed("B", 3, 1);
    f.model.AddReflectionTransform(S("F"), S("A"));
    f.End();
    // The points A and B exist, but no call adds a segment AB, so the message is about a missing
    // name.
    f.model.AddTranslationTransform(S("T"), S("AB"));
    f.End();
    const auto messages = f.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "A is a Point. Valid types: Line, Vector, Segment.");
    EXPECT_EQ(messages[1], "AB does not exist.");
}

TEST(TransformModel, ProgramsWithImagesSolveThroughTheExecutable) {
    // A reflection, a rotation in degrees, a dilatation and a translation by a vector.
    const std::string json = RunProgram(
        "anglemode degrees\n"
        "coordinates A 1 0\ncoordinates B 0 2\ncoordinates O 0 0\n"
        "line m\ncoefficients m 0 1 -1\n"
        "vector v A B\n"
        "reflectiontransform F m\nrotationtransform R O 90\n"
        "dilationtransform K O -2\ntranslationtransform T v\n"
        "transformimage P F A\ntransformimage Q R A\n"
        "transformimage U K A\ntransformimage V T O\n");
    struct Expected {
        const char* name;
        double x, y;
    };
    // The line m is y = 1, so A(1, 0) reflects to (1, 2). Turning A by 90 degrees about the origin
    // gives (0, 1), and the factor -2 gives (-2, 0). The vector v is B - A = (-1, 2), which moves
    // O to (-1, 2).
    for (const Expected& e : {Expected{"P", 1, 2}, Expected{"Q", 0, 1}, Expected{"U", -2, 0}, Expected{"V", -1, 2}}) {
        double x = NAN, y = NAN;
        ASSERT_TRUE(PointIn(json, e.name, x, y)) << e.name << "\n" << json;
        // The tolerance is wider than in the tests that read the engine directly, because these
        // values come back as printed text.
        EXPECT_NEAR(x, e.x, 1e-6) << e.name;
        EXPECT_NEAR(y, e.y, 1e-6) << e.name;
    }
    EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
}

TEST(TransformModel, ImagesMatchTheAffineMapsOfAnOracle) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> coordinate(-5, 5), angle(-3, 3), factor(0.3, 2.5);
    auto text = [](double v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.6f", v);
        return std::string(buffer);
    };
    // Seventeen significant digits bring a double back unchanged. This form is for computed
    // values, such as radii and solved lines, which six decimals would round.
    auto exact = [](double v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        return std::string(buffer);
    };
    // Every number is drawn as the text both sides read.
    auto draw = [&](std::uniform_real_distribution<double>& d) { return std::stod(text(d(random))); };
    struct Answer {
        double values[3];
    };
    // Results are keyed by figure, map index and a letter for the kind of object: 3_1c is the
    // circle under map 1 of figure 3. The script must repeat the key in its answer.
    std::map<std::string, Answer> ours;
    std::ostringstream input;
    int figures = 0;
    for (; figures < 17; ++figures) {
        Figure f;
        const double cx = draw(coordinate), cy = draw(coordinate);
        const double turn = draw(angle), k = draw(factor);
        const double ma = draw(coordinate), mb = draw(coordinate), mc = draw(coordinate);
        const double vx = draw(coordinate), vy = draw(coordinate);
        f.Fixed("O", cx, cy);
        f.Fixed("V", 0, 0);
        f.Fixed("W", vx, vy);
        f.model.AddLineWithCoefficients(S("m"), ma, mb, mc);
        f.model.AddVector(S("v"), S("V"), S("W"));
        f.model.AddRotationTransform(S("tr"), S("O"), S(text(turn)));
        f.model.AddDilationTransform(S("td"), S("O"), S(text(k)));
        f.model.AddReflectionTransform(S("tf"), S("m"));
        f.model.AddTranslationTransform(S("tt"), S("v"));
        f.End();
        // The entries must stay in the same order as names below, since the index t picks the
        // transformation in the model from one and its description for the script from the other.
        const std::string maps[] = {
            "R " + text(cx) + " " + text(cy) + " " + text(turn), "D " + text(cx) + " " + text(cy) + " " + text(k),
            "F " + text(ma) + " " + text(mb) + " " + text(mc), "T " + text(vx) + " " + text(vy)};
        const char* names[] = {"tr", "td", "tf", "tt"};
        std::vector<std::string> cases;
        for (int t = 0; t < 4; ++t) {
            const std::string n = std::to_string(t);
            const double px = draw(coordinate), py = draw(coordinate);
            const double la = draw(coordinate), lb = draw(coordinate), lc = draw(coordinate);
            const double ex = draw(coordinate), ey = draw(coordinate), fx = draw(coordinate), fy = draw(coordinate);
            f.Fixed("P" + n, px, py);
            f.Fixed("E" + n, ex, ey);
            f.Fixed("F" + n, fx, fy);
            f.model.AddLineWithCoefficients(S("l" + n), la, lb, lc);
            f.model.AddCircle(S("c" + n), S("E" + n), S("F" + n));
            f.End();
            // Each map gets its own point, line and circle. The suffix n keeps the names of the
            // four sets apart within one figure.
            f.model.AddTransformImage(S(names[t]), S("Q" + n), S("P" + n));
            f.model.AddTransformImage(S(names[t]), S("n" + n), S("l" + n));
            f.model.AddTransformImage(S(names[t]), S("d" + n), S("c" + n));
            f.End();
            const std::string id = std::to_string(figures) + "_" + n;
            input << id << "p " << maps[t] << " P " << text(px) << " " << text(py) << "\n";
            input << id << "c " << maps[t] << " C " << text(ex) << " " << text(ey) << " "
                  << exact(std::hypot(fx - ex, fy - ey)) << "\n";
        }
        // Solving has to come before the reads below, which take the coordinates from the engine's
        // objects.
        ASSERT_TRUE(f.Solve()) << (f.Messages().empty() ? "" : f.Messages()[0]);
        for (int t = 0; t < 4; ++t) {
            const std::string n = std::to_string(t), id = std::to_string(figures) + "_" + n;
            // A line is free to be placed from its image, so the source as solved is mapped.
            const s_line source = f.Object("l" + n)->as_line();
            input << id << "l " << maps[t] << " L " << exact(source.normal.x.AsDouble()) << " "
                  << exact(source.normal.y.AsDouble()) << " " << exact(source.c.AsDouble()) << "\n";
            const s_point q = f.Object("Q" + n)->as_point();
            // A point fills two of the three values. The third is 0 on both sides, since v also
            // starts at 0 and is not read for kind P.
            ours[id + "p"] = {{q.x.AsDouble(), q.y.AsDouble(), 0}};
            s_line l = f.Object("n" + n)->as_line();
            l.normalise();
            double a = l.normal.x.AsDouble(), b = l.normal.y.AsDouble(), c = l.c.AsDouble();
            // A line is the same when all three coefficients change sign, so one sign is fixed:
            // the first non-zero entry of the normal must be positive. For example (-0.6, 0.8, 2)
            // becomes (0.6, -0.8, -2).
            if (a < 0 || (a == 0 && b < 0)) a = -a, b = -b, c = -c;
            ours[id + "l"] = {{a, b, c}};
            const s_circle d = f.Object("d" + n)->as_circle();
            ours[id + "c"] = {{d.centre.x.AsDouble(), d.centre.y.AsDouble(), d.radius.AsDouble()}};
        }
    }
    ProcessResult result =
        RunProcess("/usr/bin/python3", {std::string(LUMBRA_SOURCE_DIR) + "/tests/model/transform_oracle.py"},
                   input.str(), false, 120);
    if (result.exitStatus == 127) GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::istringstream lines(result.out);
    std::string id, kind;
    int compared = 0;
    while (lines >> id >> kind) {
        double v[3] = {0, 0, 0};
        lines >> v[0] >> v[1];
        if (kind != "P") lines >> v[2];
        // The check must come before ours[id], because operator[] would insert an empty entry for
        // an unknown key and so change the size compared at the end.
        ASSERT_TRUE(ours.count(id)) << id;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(ours[id].values[i], v[i], 1e-9) << id << " " << i;
        ++compared;
    }
    // With 17 figures, 4 maps and 3 kinds of object, 204 answers are due; a script that stops
    // early is caught here.
    EXPECT_EQ(compared, static_cast<int>(ours.size()));
}

TEST(TransformModel, LociFamiliesAndEnvelopesKeepTheirRanges) {
    Figure f;
    f.Fixed("O", 0, 0);
    f.model.AddPoint(S("P"));
    f.End();
    f.model.AddCircle(S("c"), S("O"), S("P"));
    f.End();
    // The bounds 1 and 1 do not form an increasing range, unlike 2 to 4 for the family and the
    // envelope.
    f.model.AddLocus(S("L"), S("P"), S("t"), S("1"), S("1"));
    f.End();
    f.model.AddFamily(S("F"), S("L"), S("u"), S("2"), S("4"), S("5"));
    f.End();
    f.model.AddEnvelope(S("E"), S("c"), S("v"), S("2"), S("4"), 1);
    f.End();
    ASSERT_TRUE(f.Messages().empty()) << f.Messages()[0];
    // Gives null both for an unknown name and for a construction that has no range. The cast on
    // the last return is needed because all returns of a lambda must deduce the same type.
    auto ranged = [&](const char* name) {
        for (CFConstruction* e = f.model.GetConstructions().head(); e; e = f.model.GetConstructions().next())
            if (e->NameField() == S(std::string(name))) return dynamic_cast<CFConstructRanged*>(e);
        return static_cast<CFConstructRanged*>(nullptr);
    };
    ASSERT_TRUE(ranged("L") && ranged("F") && ranged("E"));
    EXPECT_TRUE(dynamic_cast<CFConstructCircleEnvelope*>(ranged("E")));
    EXPECT_EQ(dynamic_cast<CFConstructCircleEnvelope*>(ranged("E"))->m_position, circle_envelope_negative);
    // A range that does not increase stays [0, 1] until the engine reports one.
    EXPECT_FALSE(ranged("L")->m_range_given);
    EXPECT_EQ(ranged("L")->m_low, 0);
    EXPECT_EQ(ranged("L")->m_high, 1);
    // The locus was left without a range of its own, so it takes over the reported bounds. The
    // same report for u must leave the family at its given 2 to 4.
    f.model.OnUpdateVariable(S("t"), 0.5, -2, 3, false);
    EXPECT_EQ(ranged("L")->m_low, -2);
    EXPECT_EQ(ranged("L")->m_high, 3);
    f.model.OnUpdateVariable(S("u"), 0.5, -2, 3, false);
    EXPECT_EQ(ranged("F")->m_low, 2);

    ASSERT_TRUE(f.Solve()) << (f.Messages().empty() ? "" : f.Messages()[0]);
    // The family is built over the locus L, and after solving its curve kind says so.
    EXPECT_EQ(dynamic_cast<CFConstructFamily*>(ranged("F"))->m_curve_kind, kLocusGeometryType);
    ASSERT_TRUE(f.Object("E"));
    EXPECT_EQ(f.Object("E")->type(), kCircleEnvelopeGeometryType);
    ASSERT_TRUE(f.Object("L"));
    EXPECT_EQ(f.Object("L")->type(), kLocusGeometryType);

    // The parameter of a family must be one variable.
    Figure g;
    g.model.AddFamily(S("F"), S("L"), S("t+1"), S("0"), S("1"), S("3"));
    g.End();
    // L does not exist in this figure either, yet exactly one error is expected, and it is about
    // the parameter.
    ASSERT_EQ(g.model.GetErrors().size(), 1u);
    EXPECT_NE(g.Messages()[0].find("Variable"), std::string::npos) << g.Messages()[0];
}

TEST(TransformModel, GivenRangesSeedTheirVariableAtTheMiddle) {
    struct Case {
        const char* command;
        const char* variable;
    };
    // All three commands give t the range 1 to 3, so the seed value is (1 + 3) / 2 = 2. The
    // expected text ends after max, which leaves any later attributes unchecked.
    for (const Case& c :
         {Case{"locus L P t 1 3", "<variable name='t' value='2.000000' min='1.000000' max='3.000000'"},
          Case{"envelope E c t 1 3", "<variable name='t' value='2.000000' min='1.000000' max='3.000000'"},
          Case{"family F c t 1 3", "<variable name='t' value='2.000000' min='1.000000' max='3.000000'"}}) {
        const std::string json =
            RunProgram(std::string("point O\ncoordinates P 2*cos(t) sin(t)\ncircle c P O\n") + c.command + "\n");
        EXPECT_NE(json.find(c.variable), std::string::npos) << c.command << "\n" << json;
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
    }
}
