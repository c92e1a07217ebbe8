#pragma once

// A libslvs system in one fixed workplane with one 2D point per given
// position, for comparing our solutions with libslvs's in tests and
// benchmarks. Only compiled where libslvs is found.

#ifdef LUMBRA_HAVE_SLVS
#include <cmath>
#include <cstddef>
#include <cstring> // slvs.h uses memset without including it
#include <utility>
#include <vector>

#include <slvs.h>

struct SlvsSketch {
    std::vector<Slvs_Param> params;
    std::vector<Slvs_Entity> entities;
    std::vector<Slvs_Constraint> constraints;
    std::vector<Slvs_hConstraint> failed;
    Slvs_System sys{};
    int result = -1;

    explicit SlvsSketch(std::vector<std::pair<double, double>> const& points) {
        double s = std::sqrt(0.5);
        // Group 1: the workplane (origin and normal) stays fixed.
        for (double v : {0.0, 0.0, 0.0}) params.push_back(Slvs_MakeParam(Slvs_hParam(params.size() + 1), 1, v));
        entities.push_back(Slvs_MakePoint3d(101, 1, 1, 2, 3));
        for (double v : {s, 0.0, 0.0, s}) params.push_back(Slvs_MakeParam(Slvs_hParam(params.size() + 1), 1, v));
        entities.push_back(Slvs_MakeNormal3d(102, 1, 4, 5, 6, 7));
        entities.push_back(Slvs_MakeWorkplane(200, 1, 101, 102));
        for (std::size_t i = 0; i < points.size(); ++i) {
            Slvs_hParam u = Slvs_hParam(params.size() + 1);
            params.push_back(Slvs_MakeParam(u, 2, points[i].first));
            params.push_back(Slvs_MakeParam(u + 1, 2, points[i].second));
            entities.push_back(Slvs_MakePoint2d(pt(int(i)), 2, 200, u, u + 1));
        }
    }
    static Slvs_hEntity pt(int i) { return Slvs_hEntity(1000 + i); }
    Slvs_hEntity segment(int i, int j) {
        Slvs_hEntity h = Slvs_hEntity(2000 + entities.size());
        entities.push_back(Slvs_MakeLineSegment(h, 2, 200, pt(i), pt(j)));
        return h;
    }
    void add(int type, double value, Slvs_hEntity a, Slvs_hEntity b, Slvs_hEntity ea, Slvs_hEntity eb) {
        constraints.push_back(
            Slvs_MakeConstraint(Slvs_hConstraint(constraints.size() + 1), 2, type, 200, value, a, b, ea, eb));
    }
    // The angle of segments a and b equals that of c and d, or is its
    // supplement.
    void equal_angle(Slvs_hEntity a, Slvs_hEntity b, Slvs_hEntity c, Slvs_hEntity d, bool supplement) {
        add(SLVS_C_EQUAL_ANGLE, 0, 0, 0, a, b);
        constraints.back().entityC = c;
        constraints.back().entityD = d;
        constraints.back().other = supplement ? 1 : 0;
    }
    void dist(int i, int j, double v) { add(SLVS_C_PT_PT_DISTANCE, v, pt(i), pt(j), 0, 0); }
    void hold(int i) { add(SLVS_C_WHERE_DRAGGED, 0, pt(i), 0, 0, 0); }
    // Point i becomes data: its coordinates join the fixed group.
    void fix(int i) {
        params[7 + 2 * std::size_t(i)].group = 1;
        params[8 + 2 * std::size_t(i)].group = 1;
    }
    // libslvs stops near 1e-8; further passes from its answer polish it. With
    // dragFirst the first point is the one libslvs moves least.
    void solve(int passes = 1, bool dragFirst = false) {
        failed.resize(constraints.size() + 1);
        sys.param = params.data();
        sys.params = int(params.size());
        sys.entity = entities.data();
        sys.entities = int(entities.size());
        sys.constraint = constraints.data();
        sys.constraints = int(constraints.size());
        if (dragFirst) {
            sys.dragged[0] = 8;
            sys.dragged[1] = 9;
        }
        sys.failed = failed.data();
        sys.faileds = int(failed.size());
        sys.calculateFaileds = 0;
        for (int pass = 0; pass < passes; ++pass) {
            Slvs_Solve(&sys, 2);
            result = sys.result;
            if (result != SLVS_RESULT_OKAY) return;
        }
    }
    double x(int i) const { return params[7 + 2 * std::size_t(i)].val; }
    double y(int i) const { return params[8 + 2 * std::size_t(i)].val; }
};
#endif
