// Infinite and indeterminate givens travel through the kernel as values and
// do not turn into a plausible finite answer; a box clip of them shows nothing.
// (A threshold test such as length() > 1e-12 sees an indeterminate value as 0,
// so a vector made of one takes the zero vector's fallback; no row relies on
// that.)
// Run under UndefinedBehaviorSanitizer, this also shows that no such value
// reaches a conversion to an integer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "geometry/edge.h"

using namespace kerneltest;

namespace {

struct Bad {
    char const* name;
    SCReal value;
};

std::vector<Bad> BadValues() {
    return {
        {"+infinity", SCReal(nt_plus_infinity)},
        {"-infinity", SCReal(nt_minus_infinity)},
        {"indeterminate", SCReal(nt_indeterminate)},
        {"NaN double", SCReal(std::numeric_limits<double>::quiet_NaN())},
        {"inf double", SCReal(std::numeric_limits<double>::infinity())},
        {"-inf double", SCReal(-std::numeric_limits<double>::infinity())},
    };
}

bool Finite(SCReal const& r) { return is_finite_value(r); }
bool Finite(s_vector const& v) { return Finite(v.x) && Finite(v.y); }
bool Finite(s_line const& l) { return Finite(l.normal) && Finite(l.c); }

// One use of a bad value; true when the result gives the bad input away: a
// failure status or a non-finite output.
struct Use {
    std::string name;
    std::function<bool(SCReal)> reports;
};

TEST(KernelNonFinite, SolversNeverAnswerWithAPlausibleValue) {
    std::vector<Use> const uses = {
        {"point_dp_dp d1",
         [](SCReal b) {
             int status = 0;
             s_point p = point_dp_dp(s_point(0, 0), b, s_point(8, 0), SCReal(5), 1, status, s_point());
             return status != 0 || !Finite(p);
         }},
        {"point_dp_tl d",
         [](SCReal b) {
             int status = 0;
             s_point p = point_dp_tl(s_point(0, 2), b, s_line(0, 1, 0), 1, status);
             return status != 0 || !Finite(p);
         }},
        {"point_dp_dl line",
         [](SCReal b) {
             int status = 0;
             s_point p = point_dp_dl(s_point(0, 2), SCReal(3), s_line(SCReal(0), SCReal(1), b), SCReal(1), 1, status);
             return status != 0 || !Finite(p);
         }},
        {"point_tl_tl c",
         [](SCReal b) {
             int status = 0;
             s_point p = point_tl_tl(s_line(1, 0, 0), s_line(SCReal(0), SCReal(1), b), status, s_point());
             return status != 0 || !Finite(p);
         }},
        {"line_dp_dp d2",
         [](SCReal b) {
             int status = 0;
             s_line l = line_dp_dp(s_point(0, 0), SCReal(1), s_point(4, 0), b, 1, status, s_line());
             return status != 0 || !Finite(l);
         }},
        {"angle_bisector c",
         [](SCReal b) { return !Finite(angle_bisector(s_line(1, 0, 0), 1, s_line(SCReal(0), SCReal(1), b), 1)); }},
        {"projectpointonline",
         [](SCReal b) { return !Finite(projectpointonline(s_point(b, SCReal(1)), s_line(0, 1, 0))); }},
        {"similarity",
         [](SCReal b) {
             int flag = 0;
             transform t = similarity(s_point(0, 0), s_point(1, 0), s_point(b, SCReal(0)), s_point(2, 2), flag);
             return flag != 0 || !Finite(t * s_point(1, 1));
         }},
        {"distance to a segment",
         [](SCReal b) { return !Finite(distance(s_point(b, SCReal(0)), s_point(0, 0), s_point(1, 0))); }},
        {"circle distance", [](SCReal b) { return !Finite(distance(s_circle(), s_circle(s_point(3, 0), b))); }},
    };
    for (Bad const& bad : BadValues())
        for (Use const& use : uses) EXPECT_TRUE(use.reports(bad.value)) << use.name << " with " << bad.name;
}

TEST(KernelNonFinite, PredicatesAndClipsRejectThem) {
    for (Bad const& bad : BadValues()) {
        SCReal b = bad.value;
        EXPECT_FALSE(s_point(b, SCReal(2)).IsIntegerPoint()) << bad.name;
        EXPECT_FALSE(s_point(SCReal(2), b).IsIntegerPoint()) << bad.name;
        s_region const unit(SCReal(0), SCReal(0), SCReal(1), SCReal(1));
        s_point const ends[4][2] = {{s_point(b, SCReal(0.5)), s_point(0.5, 0.5)},
                                    {s_point(0.5, 0.5), s_point(SCReal(0.5), b)},
                                    {s_point(b, b), s_point(b, b)},
                                    {s_point(-1, 0.5), s_point(b, SCReal(0.5))}};
        for (auto const& e : ends) {
            bool visible = true;
            s_line_segment(e[0], e[1]).Clip(unit, visible);
            EXPECT_FALSE(visible) << bad.name << " seg " << V(e[0].x) << " " << V(e[0].y) << " " << V(e[1].x) << " "
                                  << V(e[1].y);
        }
        // These lines have no finite ends to show.
        for (s_line const& l : {s_line(SCReal(0), SCReal(1), b), s_line(b, b, SCReal(1))}) {
            bool visible = true;
            unit.Clip(l, visible);
            EXPECT_FALSE(visible) << bad.name << " " << V(l.normal.x) << " " << V(l.normal.y) << " " << V(l.c);
        }
    }
}

} // namespace
