// Seeded figures of three to seven points fixed by distances, angles,
// perpendiculars, parallels, incidences and coordinates, some with one
// distance too many: libslvs says which are consistent, python3 measures our
// solutions, and an inconsistent figure must draw an overconstraint naming a
// constraint libslvs lists as failed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "../geometry/SlvsSketch.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"

#ifdef LUMBRA_HAVE_SLVS

namespace {

// Draws random figures whose true positions are known, derives constraints from those positions,
// and passes the same list to libslvs and to the geometry engine. libslvs must first agree with
// the generator's own flag. Inconsistent figures then end at a check of the constraint that the
// model's first error names, while solved ones are appended as text to one buffer. That buffer
// goes to python3 in a single run after the last figure. One seeded generator feeds both the
// figures and the starting sketches, so an added or removed draw changes what follows it.
const char* const kPython = "/usr/bin/python3";

struct Point2 {
    double x, y;
};

// One constraint: its kind, its point indices and its values.
struct Constraint {
    // The order in p matters: an angle has its vertex in the middle, perp and par hold two
    // segments as consecutive pairs, and inc puts the point before the two ends of its line.
    std::string kind; // dist, angle, perp, par, inc, coord
    std::vector<int> p;
    // v is a length, an angle in degrees or an x coordinate, depending on kind; w is the y
    // coordinate and is used by coord alone.
    double v = 0, w = 0;
};

struct Figure {
    // Constraint indices refer to positions in this list, so points must not be removed or
    // reordered once constraints exist.
    std::vector<Point2> truth;
    std::vector<Constraint> constraints;
    bool inconsistent = false;
};

// Names stay one letter long, A to G for at most seven points, so two of them joined name a
// segment, as in "AC".
std::string Name(int i) { return std::string(1, char('A' + i)); }

// Seventeen significant digits let a double survive the trip through text unchanged, so rounding
// here adds no error to the comparison.
std::string Number(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Uniform on [0, 1) from the raw generator, the same on every platform.
double Uniform(std::mt19937& random) { return random() / 4294967296.0; }
// Needs n above zero, since the remainder is taken by n; the result lies in 0 to n - 1.
int Pick(std::mt19937& random, int n) { return int(random() % unsigned(n)); }

double Dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The angle at b, from 0 to 180 whichever way it turns, because the cross product loses its sign.
// For a = (1, 0), b = (0, 0), c = (0, 1) the cross product is 1 and the dot product 0, giving 90.
double VertexDegrees(Point2 a, Point2 b, Point2 c) {
    const double ux = a.x - b.x, uy = a.y - b.y, wx = c.x - b.x, wy = c.y - b.y;
    return std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy) * 180.0 / M_PI;
}

// Each point after the first two is fixed against earlier ones by one of five
// recipes; the first two take coordinates. Figures with points closer than
// 0.5 or angles near 0 or 180 degrees are drawn again.
Figure MakeFigure(std::mt19937& random) {
    for (;;) {
        // A fresh figure for each attempt, so points and constraints of a rejected draw are
        // dropped with it.
        Figure f;
        const int n = 3 + Pick(random, 5);
        auto coord = [&](int i) { f.constraints.push_back({"coord", {i}, f.truth[i].x, f.truth[i].y}); };
        auto dist = [&](int i, int j) { f.constraints.push_back({"dist", {i, j}, Dist(f.truth[i], f.truth[j])}); };
        bool good = true;
        for (int i = 0; i < n && good; ++i) {
            Point2 t{Uniform(random) * 10 - 5, Uniform(random) * 10 - 5};
            const int recipe = i < 2 ? 5 : Pick(random, 6);
            const int j = i < 2 ? 0 : Pick(random, i);
            // Draws from one value fewer and steps over j, so that j and k are two different
            // earlier points. For i = 3 and j = 1 the draw is 0 or 1, and 1 becomes 2.
            int k = i < 2 ? 0 : Pick(random, i - 1);
            if (k >= j) ++k;
            if (recipe == 2) {
                // s runs from -1 up to 2, so the point can fall between j and k or up to one
                // segment length beyond either end.
                const double s = Uniform(random) * 3 - 1;
                t = {f.truth[j].x + s * (f.truth[k].x - f.truth[j].x),
                     f.truth[j].y + s * (f.truth[k].y - f.truth[j].y)};
            } else if (recipe == 3) {
                // Turns the vector from j to k by a right angle and scales it by s, which makes
                // the segment from j to the new point perpendicular to jk.
                const double s = Uniform(random) * 2 - 1;
                t = {f.truth[j].x - s * (f.truth[k].y - f.truth[j].y),
                     f.truth[j].y + s * (f.truth[k].x - f.truth[j].x)};
            } else if (recipe == 4) {
                // Moves from j along the direction from point 0 to k. With k = 0 that direction is
                // zero, the point lands on j and the spacing test rejects it.
                const double s = Uniform(random) * 2 - 1;
                t = {f.truth[j].x + s * (f.truth[k].x - f.truth[0].x),
                     f.truth[j].y + s * (f.truth[k].y - f.truth[0].y)};
            }
            // Runs before t is appended, otherwise the point would be compared with itself at
            // distance 0.
            for (const Point2& q : f.truth) good = good && Dist(q, t) > 0.5;
            f.truth.push_back(t);
            if (!good) break;
            switch (recipe) {
            case 0:
                dist(i, j);
                dist(i, k);
                break;
            case 1: {
                const double degrees = VertexDegrees(f.truth[i], f.truth[j], f.truth[k]);
                // Tested only after the position is known; a failure ends the loop and the whole
                // figure is drawn again.
                good = degrees > 15 && degrees < 165;
                dist(i, j);
                f.constraints.push_back({"angle", {i, j, k}, degrees});
                break;
            }
            case 2:
                f.constraints.push_back({"inc", {i, j, k}});
                // The distance is measured from point 0, or from k when j is already point 0.
                dist(i, j == 0 ? k : 0);
                break;
            case 3:
                dist(i, j);
                f.constraints.push_back({"perp", {i, j, j, k}});
                break;
            case 4:
                good = k != 0;
                dist(i, j);
                f.constraints.push_back({"par", {j, i, 0, k}});
                break;
            default: coord(i); break;
            }
        }
        if (!good) continue;
        if (Pick(random, 3) == 0) {
            const int a = Pick(random, n);
            // The offset from a is 1 to n - 1, so b cannot equal a. With n = 4, a = 3 and a draw
            // of 1, b is 5 % 4 = 1.
            const int b = (a + 1 + Pick(random, n - 1)) % n;
            // The true distance plus 0.5 contradicts positions that the earlier constraints
            // already determine.
            f.constraints.push_back({"dist", {a, b}, Dist(f.truth[a], f.truth[b]) + 0.5});
            f.inconsistent = true;
        }
        return f;
    }
}

// libslvs from the true positions: OKAY, or INCONSISTENT with the failed
// constraints (indices into the figure's list).
int SolveWithSlvs(const Figure& f, std::vector<int>& failed) {
    std::vector<std::pair<double, double>> points;
    for (const Point2& t : f.truth) points.emplace_back(t.x, t.y);
    SlvsSketch s(points);
    for (const Constraint& c : f.constraints) {
        if (c.kind == "dist") {
            s.dist(c.p[0], c.p[1], c.v);
        } else if (c.kind == "angle") {
            // Both segments start at the vertex, so the angle between their directions is the
            // vertex angle and not its supplement.
            const Slvs_hEntity u = s.segment(c.p[1], c.p[0]), w = s.segment(c.p[1], c.p[2]);
            s.add(SLVS_C_ANGLE, c.v, 0, 0, u, w);
        } else if (c.kind == "perp" || c.kind == "par") {
            const Slvs_hEntity u = s.segment(c.p[0], c.p[1]), w = s.segment(c.p[2], c.p[3]);
            s.add(c.kind == "perp" ? SLVS_C_PERPENDICULAR : SLVS_C_PARALLEL, 0, 0, 0, u, w);
        } else if (c.kind == "inc") {
            const Slvs_hEntity line = s.segment(c.p[1], c.p[2]);
            s.add(SLVS_C_PT_ON_LINE, 0, SlvsSketch::pt(c.p[0]), 0, line, 0);
        } else {
            // A fixed anchor the point coincides with, so that libslvs can list it.
            const Slvs_hParam u = Slvs_hParam(s.params.size() + 1);
            // The handle was computed from the count before these pushes; with 14 parameters
            // present, the new ones are 15 and 16. They belong to group 1 while group 2 is solved,
            // so the anchor stays put.
            s.params.push_back(Slvs_MakeParam(u, 1, c.v));
            s.params.push_back(Slvs_MakeParam(u + 1, 1, c.w));
            const Slvs_hEntity anchor = Slvs_hEntity(3000 + s.entities.size());
            s.entities.push_back(Slvs_MakePoint2d(anchor, 1, 200, u, u + 1));
            s.add(SLVS_C_POINTS_COINCIDENT, 0, SlvsSketch::pt(c.p[0]), anchor, 0, 0);
        }
    }
    s.solve();
    if (s.result == SLVS_RESULT_INCONSISTENT) {
        s.sys.calculateFaileds = 1;
        Slvs_Solve(&s.sys, 2);
        // Handles count from 1 and list indices from 0. The mapping holds only while each branch
        // above adds exactly one constraint, in list order.
        for (int i = 0; i < s.sys.faileds; ++i) failed.push_back(int(s.failed[std::size_t(i)]) - 1);
    }
    return s.result;
}

} // namespace

TEST(ConstraintOracle, SeededFiguresAgreeWithLibslvsAndMeasureWithinTolerance) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    std::mt19937 random(79001);
    std::ostringstream measured;
    int solved = 0, refused = 0, unconstructed = 0;
    for (int figure = 0; figure < 300; ++figure) {
        const Figure f = MakeFigure(random);
        std::vector<int> failed;
        const int slvs = SolveWithSlvs(f, failed);
        SCOPED_TRACE(figure);
        ASSERT_TRUE(slvs == SLVS_RESULT_OKAY || slvs == SLVS_RESULT_INCONSISTENT) << slvs;
        // Checks the generator against libslvs before the engine is involved, so a disagreement
        // here is not blamed on the engine.
        ASSERT_EQ(slvs == SLVS_RESULT_INCONSISTENT, f.inconsistent);

        GeometryEngine engine;
        GeometryEngineNameBasedInterface nbi(&engine);
        CFModel model(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);
        model.SetNameBasedInterface(&nbi);
        // Angle values come from VertexDegrees, so the model must read them as degrees.
        model.m_degrees = true;
        int line = 0;
        for (std::size_t i = 0; i < f.truth.size(); ++i) {
            // The sketch lies near the intended figure, as a user's drawing would,
            // so that the engine's choice among mirror images follows it.
            model.AddPointWithCoordinates(CEString(Name(int(i))), f.truth[i].x + 0.05 * (Uniform(random) - 0.5),
                                          f.truth[i].y + 0.05 * (Uniform(random) - 0.5));
            model.UpdateNewConstructions(++line, CEString("point"), CEString());
        }
        const int first_constraint_line = line + 1;
        for (const Constraint& c : f.constraints) {
            // The argument is a position within this constraint's p, not a point number.
            auto n = [&](int k) { return CEString(Name(c.p[std::size_t(k)])); };
            auto seg = [&](int a, int b) { return CEString(Name(c.p[std::size_t(a)]) + Name(c.p[std::size_t(b)])); };
            if (c.kind == "dist") model.AddDistanceConstraint(n(0), n(1), CEString(Number(c.v)), CEString());
            if (c.kind == "angle")
                model.AddAngleConstraint(n(0), n(1), n(2), CEString(Number(c.v)), CEString(), CEString());
            if (c.kind == "perp") model.AddPerpendicularConstraint(seg(0, 1), seg(2, 3));
            if (c.kind == "par") model.AddParallelConstraint(seg(0, 1), seg(2, 3));
            if (c.kind == "inc") model.AddIncident(n(0), seg(1, 2));
            if (c.kind == "coord")
                model.AddCoordinatesConstraint(n(0), CEString(Number(c.v)), CEString(Number(c.w)), CEString());
            model.UpdateNewConstructions(++line, CEString(c.kind), CEString());
        }
        ASSERT_TRUE(model.GetErrors().empty()) << toUTF8(model.GetErrors()[0]->toJSON());
        model.CreateNameBasedModel(nbi);
        const int status = engine.ResolveConstraints(false);
        // The error list was empty at the assertion above, so entries examined below were added
        // after it.
        if (status != 0) model.RemoveRedundantConstraints(nbi);
        model.SetNameBasedInterface(nullptr);

        const auto& errors = model.GetErrors();
        if (f.inconsistent) {
            ASSERT_FALSE(errors.empty()) << "no overconstraint reported";
            EXPECT_EQ(errors[0]->error->typeCode, kConstraintError);
            const int named = errors[0]->line - first_constraint_line;
            // libslvs lists some of the constraints at fault; one it leaves out
            // counts when the figure without it is consistent.
            bool listed = false;
            for (int k : failed) listed = listed || k == named;
            // The range test protects the erase: an error on a point's line gives a negative
            // index.
            if (!listed && named >= 0 && named < int(f.constraints.size())) {
                // Works on a copy and removes only the constraint; the points stay, so the
                // remaining indices are still valid.
                Figure without = f;
                without.constraints.erase(without.constraints.begin() + named);
                std::vector<int> ignored;
                listed = SolveWithSlvs(without, ignored) == SLVS_RESULT_OKAY;
            }
            EXPECT_TRUE(listed) << "constraint " << named << " is not at fault";
            ++refused;
            continue;
        }
        ASSERT_TRUE(errors.empty()) << toUTF8(errors[0]->toJSON());
        ASSERT_EQ(status, 0);
        ++solved;
        // Each figure opens with an F line, then P lines with name and position, then its
        // constraints, such as "dist C A 4.5".
        measured << "F " << figure << "\n";
        // A point the engine could not construct (a mirror choice left two
        // circles apart) is not measured; every point it gives must be right.
        std::vector<bool> exists(f.truth.size());
        for (std::size_t i = 0; i < f.truth.size(); ++i) {
            SCGObject point = engine.LookupObject(CEString(Name(int(i))));
            exists[i] = point->exists();
            if (!exists[i]) {
                ++unconstructed;
                continue;
            }
            const s_point q = point->as_point();
            measured << "P " << Name(int(i)) << " " << Number(q.x.AsDouble()) << " " << Number(q.y.AsDouble()) << "\n";
        }
        for (const Constraint& c : f.constraints) {
            bool all_exist = true;
            // A constraint is left out if even one of its points is missing, since it could not be
            // measured.
            for (int k : c.p) all_exist = all_exist && exists[std::size_t(k)];
            if (!all_exist) continue;
            measured << c.kind;
            for (int k : c.p) measured << " " << Name(k);
            if (c.kind == "dist" || c.kind == "angle" || c.kind == "coord") measured << " " << Number(c.v);
            if (c.kind == "coord") measured << " " << Number(c.w);
            measured << "\n";
        }
    }
    // Without these two checks the test could pass with one kind of figure never exercised.
    EXPECT_GT(solved, 0);
    EXPECT_GT(refused, 0);
    // Recorded in the test report without a limit, so a rise in skipped points does not fail the
    // test.
    RecordProperty("unconstructed_points", unconstructed);
    const ProcessResult result =
        RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/model/constraint_oracle.py"}, measured.str());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out.find("bad"), std::string::npos) << result.out;
    // Requires a positive sign of work as well, because empty output would also contain no "bad".
    EXPECT_NE(result.out.find("checked"), std::string::npos) << result.out;
}

#endif
