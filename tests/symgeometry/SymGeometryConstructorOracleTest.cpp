// The construction primitives against the numeric kernel: seeded random
// configurations whose givens are model variables. The symbolic result's
// values must equal the numeric construction of the same problem with the
// same side; then every variable moves by up to 1e-3 relative, the result is
// evaluated afresh and must equal the numeric construction at the moved values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

using Numbers = std::vector<double>;

SCReal R(double x) { return SCReal(x); }
double D(SCReal const& x) { return x.AsDouble(); }

class Draw {
public:
    explicit Draw(uint32_t seed) : m_engine(seed) {}
    double Uniform(double low, double high) {
        return low + (high - low) * (static_cast<double>(m_engine()) / 4294967296.0);
    }
    int Sign() { return m_engine() % 2 ? 1 : -1; }

private:
    std::mt19937 m_engine;
};

// The givens: numbers by index, and the model variable that carries each.
struct Givens {
    Numbers const& n;
    std::vector<SymScalar> const& v;
    s_point p(int i) const { return s_point(R(n[i]), R(n[i + 1])); }
    // The kernel keeps its lines with unit normals.
    s_line l(int i) const {
        s_line line(R(n[i]), R(n[i + 1]), R(n[i + 2]));
        line.normalise();
        return line;
    }
    SCReal s(int i) const { return R(n[i]); }
    SymPoint P(int i) const { return SymPoint(v[i], v[i + 1]); }
    SymLine L(int i) const { return SymLine(v[i], v[i + 1], v[i + 2], false); }
    SymScalar S(int i) const { return v[i]; }
};

// Output values of a line: unit normal and constant; with orientation_free
// the sign makes the larger normal component positive.
void PushLine(Numbers& out, double a, double b, double c, bool orientation_free = false) {
    double k = std::hypot(a, b);
    if (orientation_free && (std::fabs(a) >= std::fabs(b) ? a : b) < 0) k = -k;
    out.insert(out.end(), {a / k, b / k, c / k});
}
void PushLine(Numbers& out, s_line const& l, bool orientation_free = false) {
    PushLine(out, D(l.normal.x), D(l.normal.y), D(l.c), orientation_free);
}
void PushPoint(Numbers& out, s_point const& p) { out.insert(out.end(), {D(p.x), D(p.y)}); }

// The symbolic outputs and how to read their values back.
struct Outputs {
    std::vector<SymScalar> scalars;
    // Lines as (a, b, c) triples starting at these output indices.
    std::vector<int> lines;
    bool orientation_free = false;
    void Point(SymPoint const& p) { scalars.insert(scalars.end(), {p.x(), p.y()}); }
    void Line(SymLine const& l) {
        lines.push_back(static_cast<int>(scalars.size()));
        scalars.insert(scalars.end(), {l.normal.x(), l.normal.y(), l.constant});
    }
    void Circle(SymCircle const& c) { scalars.insert(scalars.end(), {c.center.x(), c.center.y(), c.radius}); }
    Numbers Read(std::function<double(SymScalar const&)> const& value) const {
        Numbers raw;
        for (SymScalar const& s : scalars) raw.push_back(value(s));
        Numbers out;
        for (size_t i = 0; i < raw.size();) {
            if (std::find(lines.begin(), lines.end(), static_cast<int>(i)) != lines.end()) {
                PushLine(out, raw[i], raw[i + 1], raw[i + 2], orientation_free);
                i += 3;
            } else {
                out.push_back(raw[i++]);
            }
        }
        return out;
    }
};

struct Problem {
    char const* name;
    // Appends the givens' numbers, well conditioned; picks the side.
    std::function<void(Draw&, Numbers&, int&)> draw;
    std::function<Outputs(SymGeometryConstructor&, Givens const&, int)> symbolic;
    // The numeric kernel's answer for the numbers.
    std::function<Numbers(Givens const&, int)> numeric;
    // Numbers from this index on are flags and sides: they do not move.
    int fixed_from = 1 << 30;
};

// A line through a random point with a normal of random length.
void DrawLine(Draw& d, Numbers& n) {
    double angle = d.Uniform(0, 2 * M_PI), length = d.Uniform(0.5, 3);
    double a = length * std::cos(angle), b = length * std::sin(angle);
    double x = d.Uniform(-5, 5), y = d.Uniform(-5, 5);
    n.insert(n.end(), {a, b, -(a * x + b * y)});
}
void DrawPoint(Draw& d, Numbers& n) { n.insert(n.end(), {d.Uniform(-5, 5), d.Uniform(-5, 5)}); }
// Two lines meeting at an angle of at least about 17 degrees.
void DrawCrossingLines(Draw& d, Numbers& n) {
    for (;;) {
        Numbers m;
        DrawLine(d, m);
        DrawLine(d, m);
        double cross = (m[0] * m[4] - m[1] * m[3]) / (std::hypot(m[0], m[1]) * std::hypot(m[3], m[4]));
        if (std::fabs(cross) > 0.3) {
            n.insert(n.end(), m.begin(), m.end());
            return;
        }
    }
}
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

std::vector<Problem> Problems() {
    std::vector<Problem> problems;
    problems.push_back({"point_tl_tl", [](Draw& d, Numbers& n, int&) { DrawCrossingLines(d, n); },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            o.Point(g.point_tl_tl(x.L(0), x.L(3)));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            int status = 0;
                            PushPoint(out, point_tl_tl(x.l(0), x.l(3), status, s_point()));
                            return out;
                        }});
    auto two_points = [](Draw& d, Numbers& n, int& side) {
        for (;;) {
            Numbers m;
            DrawPoint(d, m);
            DrawPoint(d, m);
            if (std::hypot(m[2] - m[0], m[3] - m[1]) > 1) {
                n.insert(n.end(), m.begin(), m.end());
                break;
            }
        }
        side = static_cast<int>(d.Uniform(0, 3)) - 1;
    };
    problems.push_back({"line_tp_tp", two_points,
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            Outputs o;
                            o.Line(g.line_tp_tp(x.P(0), x.P(2), SymLine()));
                            SymScalar no(0);
                            o.Line(g.line_tp_tp(x.P(0), x.P(2), side, distance(x.P(0), x.P(2)), true, no, false));
                            o.Line(g.line_tp_tp(x.P(0), x.P(2), side, no, false, no, false));
                            return o;
                        },
                        [](Givens const& x, int side) {
                            Numbers out;
                            PushLine(out, line_tp_tp(x.p(0), x.p(2), s_line()));
                            PushLine(out, line_tp_tp(x.p(0), x.p(2), side, s_line()));
                            PushLine(out, line_tp_tp(x.p(0), x.p(2), side, s_line()));
                            return out;
                        }});
    problems.push_back({"line_tp_tp with an angle",
                        [](Draw& d, Numbers& n, int& side) {
                            DrawPoint(d, n);
                            n.push_back(d.Uniform(0, 2 * M_PI));
                            side = d.Sign();
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            Outputs o;
                            SymScalar no(0);
                            o.Line(g.line_tp_tp(x.P(0), x.P(0), side, no, false, x.S(2), true));
                            return o;
                        },
                        [](Givens const& x, int side) {
                            s_point p = x.p(0);
                            s_point q(p.x + cos(x.s(2)), p.y + sin(x.s(2)));
                            Numbers out;
                            PushLine(out, line_tp_tp(p, q, side, s_line()));
                            return out;
                        }});
    auto point_and_line = [](Draw& d, Numbers& n, int& side) {
        DrawPoint(d, n);
        DrawLine(d, n);
        n.push_back(d.Uniform(-3, 3));
        n.push_back(d.Uniform(0, 2 * M_PI));
        side = d.Sign();
    };
    problems.push_back({"projectpointonline, reflect_point_in_line, line_offset, line_al_tp", point_and_line,
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            o.Point(g.projectpointonline(x.P(0), x.L(2)));
                            o.Point(g.projectpointonline(x.P(0), x.L(2), distance(x.P(0), x.L(2))));
                            o.Point(g.reflect_point_in_line(x.P(0), x.L(2)));
                            o.Line(g.line_offset(x.L(2), x.S(5)));
                            o.Line(g.line_al_tp(x.L(2), x.S(6), x.P(0)));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            PushPoint(out, projectpointonline(x.p(0), x.l(2)));
                            PushPoint(out, projectpointonline(x.p(0), x.l(2)));
                            PushPoint(out, reflect_point_in_line(x.p(0), x.l(2)));
                            PushLine(out, line_offset(x.l(2), x.s(5)));
                            PushLine(out, line_al_tp(x.l(2), x.s(6), x.p(0)));
                            return out;
                        }});
    problems.push_back({"perpendicular_bisector, circle_tp_tp_tp",
                        [](Draw& d, Numbers& n, int&) {
                            for (;;) {
                                Numbers m;
                                for (int i = 0; i < 3; ++i) DrawPoint(d, m);
                                if (std::fabs(Cross(m[2] - m[0], m[3] - m[1], m[4] - m[0], m[5] - m[1])) > 8) {
                                    n.insert(n.end(), m.begin(), m.end());
                                    return;
                                }
                            }
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            o.Line(g.perpendicular_bisector(x.P(0), x.P(2)));
                            o.Circle(g.circle_tp_tp_tp(x.P(0), x.P(2), x.P(4)));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            PushLine(out, perpendicular_bisector(x.p(0), x.p(2), s_line()));
                            int status = 0;
                            s_point c =
                                point_tl_tl(perpendicular_bisector(x.p(0), x.p(4), s_line()),
                                            perpendicular_bisector(x.p(2), x.p(4), s_line()), status, s_point());
                            PushPoint(out, c);
                            out.push_back(D(distance(c, x.p(0))));
                            return out;
                        }});
    problems.push_back({"angle_bisector",
                        [](Draw& d, Numbers& n, int& side) {
                            DrawCrossingLines(d, n);
                            side = d.Sign();
                            n.push_back(d.Sign());
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            Outputs o;
                            o.orientation_free = true;
                            o.Line(g.angle_bisector(x.L(0), side, x.L(3), x.n[6] > 0 ? 1 : -1));
                            return o;
                        },
                        [](Givens const& x, int side) {
                            Numbers out;
                            PushLine(out, angle_bisector(x.l(0), side, x.l(3), x.n[6] > 0 ? 1 : -1), true);
                            return out;
                        },
                        6});
    // Two circles meeting at a point well away from the line of centres.
    problems.push_back(
        {"point_dp_dp",
         [](Draw& d, Numbers& n, int& side) {
             for (;;) {
                 Numbers m;
                 DrawPoint(d, m);
                 DrawPoint(d, m);
                 double x = d.Uniform(-5, 5), y = d.Uniform(-5, 5);
                 double dc = std::hypot(m[2] - m[0], m[3] - m[1]);
                 double height = Cross(m[2] - m[0], m[3] - m[1], x - m[0], y - m[1]) / dc;
                 if (dc > 1 && std::fabs(height) > 1) {
                     n.insert(n.end(), m.begin(), m.end());
                     n.push_back(std::hypot(x - m[0], y - m[1]));
                     n.push_back(std::hypot(x - m[2], y - m[3]));
                     break;
                 }
             }
             side = d.Sign();
         },
         [](SymGeometryConstructor& g, Givens const& x, int side) {
             Outputs o;
             int status = 0;
             o.Point(g.point_dp_dp(x.P(0), x.S(4), x.P(2), x.S(5), distance(x.P(0), x.P(2)), side, status, s_point()));
             return o;
         },
         [](Givens const& x, int side) {
             Numbers out;
             int status = 0;
             PushPoint(out, point_dp_dp(x.p(0), x.s(4), x.p(2), x.s(5), side, status, s_point()));
             return out;
         }});
    // A point, a line with a crossing at a good angle, and a second distance.
    problems.push_back({"point_dp_tl, point_dp_dl",
                        [](Draw& d, Numbers& n, int& side) {
                            for (;;) {
                                Numbers m;
                                DrawPoint(d, m);
                                DrawLine(d, m);
                                double k = std::hypot(m[2], m[3]);
                                double h = (m[2] * m[0] + m[3] * m[1] + m[4]) / k;
                                double e = d.Uniform(-2, 2);
                                double r = std::fabs(h) + d.Uniform(1, 4) + std::fabs(e);
                                if (std::fabs(h - e) < r - 0.5) {
                                    n.insert(n.end(), m.begin(), m.end());
                                    n.push_back(r);
                                    n.push_back(e);
                                    break;
                                }
                            }
                            side = d.Sign();
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            Outputs o;
                            int status = 0;
                            SymScalar h = distance(x.P(0), x.L(2));
                            o.Point(g.point_dp_tl(x.P(0), x.S(5), x.L(2), h, side, status));
                            o.Point(g.point_dp_dl(x.P(0), x.S(5), x.L(2), x.S(6), h, side, status));
                            return o;
                        },
                        [](Givens const& x, int side) {
                            Numbers out;
                            int status = 0;
                            PushPoint(out, point_dp_tl(x.p(0), x.s(5), x.l(2), side, status));
                            PushPoint(out, point_dp_dl(x.p(0), x.s(5), x.l(2), x.s(6), side, status));
                            return out;
                        }});
    problems.push_back({"point_dl_dl",
                        [](Draw& d, Numbers& n, int&) {
                            DrawCrossingLines(d, n);
                            n.push_back(d.Uniform(-3, 3));
                            n.push_back(d.Uniform(-3, 3));
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int) {
                            Outputs o;
                            int status = 0;
                            o.Point(g.point_dl_dl(x.L(0), x.S(6), x.L(3), x.S(7), status, SymPoint(x.S(6), x.S(7))));
                            return o;
                        },
                        [](Givens const& x, int) {
                            Numbers out;
                            int status = 0;
                            PushPoint(out, point_dl_dl(x.l(0), x.s(6), x.l(3), x.s(7), status, s_point()));
                            return out;
                        }});
    // Circles apart, radii of either sign: outer and inner tangents.
    problems.push_back({"line_dp_dp",
                        [](Draw& d, Numbers& n, int& side) {
                            for (;;) {
                                Numbers m;
                                DrawPoint(d, m);
                                DrawPoint(d, m);
                                double r1 = d.Sign() * d.Uniform(0.2, 2), r2 = d.Sign() * d.Uniform(0.2, 2);
                                if (std::hypot(m[2] - m[0], m[3] - m[1]) > std::fabs(r1) + std::fabs(r2) + 1) {
                                    n.insert(n.end(), m.begin(), m.end());
                                    n.push_back(r1);
                                    n.push_back(r2);
                                    break;
                                }
                            }
                            side = d.Sign();
                        },
                        [](SymGeometryConstructor& g, Givens const& x, int side) {
                            Outputs o;
                            int status = 0;
                            o.Line(g.line_dp_dp(x.P(0), x.S(4), x.P(2), x.S(5), side > 0 ? 1 : 2, status));
                            return o;
                        },
                        [](Givens const& x, int side) {
                            Numbers out;
                            int status = 0;
                            PushLine(out, line_dp_dp(x.p(0), x.s(4), x.p(2), x.s(5), side, status, s_line()));
                            return out;
                        }});
    // Three lines of a triangle, three distances, then a radius flag and a
    // side per line, not all flags 0.
    auto flag = [](Givens const& x, int i) { return static_cast<int>(x.n[12 + 2 * i]); };
    auto line_side = [](Givens const& x, int i) { return static_cast<int>(x.n[13 + 2 * i]); };
    problems.push_back(
        {"circle_dl_dl_dl",
         [](Draw& d, Numbers& n, int&) {
             for (;;) {
                 Numbers m;
                 DrawCrossingLines(d, m);
                 DrawLine(d, m);
                 for (int i = 0; i < 3; ++i) m.push_back(d.Uniform(-2, 2));
                 for (int i = 0; i < 3; ++i) m.insert(m.end(), {d.Uniform(0, 1) < 0.8 ? 1.0 : 0.0, double(d.Sign())});
                 double M[3][3];
                 for (int i = 0; i < 3; ++i) {
                     M[i][0] = m[3 * i];
                     M[i][1] = m[3 * i + 1];
                     M[i][2] = m[12 + 2 * i] != 0 ? -m[13 + 2 * i] * std::hypot(M[i][0], M[i][1]) : 0;
                 }
                 double det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
                              M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                              M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
                 if (std::fabs(det) > 0.5) {
                     n.insert(n.end(), m.begin(), m.end());
                     return;
                 }
             }
         },
         [flag, line_side](SymGeometryConstructor& g, Givens const& x, int) {
             Outputs o;
             int status = 0;
             o.Circle(g.circle_dl_dl_dl(x.L(0), x.S(9), flag(x, 0), line_side(x, 0), x.L(3), x.S(10), flag(x, 1),
                                        line_side(x, 1), x.L(6), x.S(11), flag(x, 2), line_side(x, 2), status));
             return o;
         },
         [flag, line_side](Givens const& x, int) {
             Numbers out;
             int status = 0;
             s_circle c = circle_dl_dl_dl(x.l(0), x.s(9), flag(x, 0), line_side(x, 0), x.l(3), x.s(10), flag(x, 1),
                                          line_side(x, 1), x.l(6), x.s(11), flag(x, 2), line_side(x, 2), status);
             PushPoint(out, c.centre);
             out.push_back(D(c.radius));
             return out;
         },
         12});
    // P, the normal of line1 through P, line2; then the two tangency flags
    // and the side of line2. The numeric answer from the kernel's bisectors:
    // touching line1 at P, the centre is on the normal to line1 at P; centred
    // on line1 and through P, it is as far from that normal as from line2.
    auto tangencies = [](Givens const& x) { return std::pair<bool, bool>(x.n[7] > 0, x.n[8] > 0); };
    problems.push_back(
        {"circles_tpl_tl",
         [](Draw& d, Numbers& n, int& side) {
             for (;;) {
                 Numbers m;
                 DrawPoint(d, m);
                 double angle = d.Uniform(0, 2 * M_PI), length = d.Uniform(0.5, 3);
                 m.insert(m.end(), {length * std::cos(angle), length * std::sin(angle)});
                 DrawLine(d, m);
                 double sine = Cross(m[2], m[3], m[4], m[5]) / (length * std::hypot(m[4], m[5]));
                 double h = (m[4] * m[0] + m[5] * m[1] + m[6]) / std::hypot(m[4], m[5]);
                 if (std::fabs(sine) > 0.3 && std::fabs(sine) < 0.95 && std::fabs(h) > 0.5) {
                     n.insert(n.end(), m.begin(), m.end());
                     n.insert(n.end(), {double(d.Sign()), double(d.Sign())});
                     break;
                 }
             }
             side = d.Sign();
         },
         [tangencies](SymGeometryConstructor& g, Givens const& x, int side) {
             auto [t1, t2] = tangencies(x);
             SymLine line1(SymVector(x.S(2), x.S(3), false), x.P(0));
             SymCircle c1, c2;
             int status = 0;
             g.circles_tpl_tl(x.P(0), line1, side, t1, x.L(4), 1, t2, c1, c2, status);
             Outputs o;
             o.Circle(c1);
             o.Circle(c2);
             return o;
         },
         [tangencies](Givens const& x, int side) {
             auto [t1, t2] = tangencies(x);
             s_point p = x.p(0);
             s_line line1(x.s(2), x.s(3), -(x.s(2) * p.x + x.s(3) * p.y));
             line1.normalise();
             s_line line2 = x.l(4);
             s_line normal_at_p(-line1.normal.y, line1.normal.x, line1.normal.y * p.x - line1.normal.x * p.y);
             Numbers out;
             int status = 0;
             auto push = [&out, &p](s_point c, SCReal r) {
                 PushPoint(out, c);
                 out.push_back(std::fabs(D(r)));
             };
             if (t1) {
                 s_point c1 = t2 ? point_tl_tl(angle_bisector(line1, side, line2, 1), normal_at_p, status, p)
                                 : point_tl_tl(line2, normal_at_p, status, p);
                 s_point c2 = t2 ? point_tl_tl(angle_bisector(line1, -side, line2, 1), normal_at_p, status, p) : c1;
                 push(c1, distance(c1, line1));
                 push(c2, distance(c2, line1));
             } else {
                 s_point a = point_tl_tl(angle_bisector(normal_at_p, 1, line2, 1), line1, status, p);
                 s_point b = point_tl_tl(angle_bisector(normal_at_p, -1, line2, 1), line1, status, p);
                 if (distance(a, p) < distance(b, p)) std::swap(a, b);
                 push(a, distance(a, p));
                 push(b, distance(b, p));
             }
             return out;
         },
         7});
    return problems;
}

// Up to 1e-3 relative.
Numbers Moved(Draw& d, Numbers const& n) {
    Numbers m = n;
    for (double& x : m) x *= 1 + d.Uniform(-1e-3, 1e-3);
    return m;
}

void ExpectClose(Numbers const& got, Numbers const& want, std::string const& where) {
    ASSERT_EQ(got.size(), want.size()) << where;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_LE(std::fabs(got[i] - want[i]), 1e-9 * std::max(1.0, std::fabs(want[i])))
            << where << ", output " << i << ": " << got[i] << " against " << want[i];
}

TEST(SymGeometryConstructorOracle, PrimitivesAgreeWithNumericKernel) {
    std::unique_ptr<NameSpaceArray> names(new NameSpaceArray(1));
    SymGeomModel model(names.get(), nullptr);
    SymGeometryConstructor g(&model);
    Draw draw(20261214);
    constexpr int kCases = 500;
    for (Problem const& problem : Problems()) {
        for (int i = 0; i < kCases; ++i) {
            model.SetChanged(true);
            model.Clear();
            Numbers n;
            int side = 1;
            problem.draw(draw, n, side);
            std::vector<SymScalar> variables;
            for (double x : n) variables.push_back(model.CreateParameter(R(x)));
            Givens given{n, variables};
            Outputs outputs = problem.symbolic(g, given, side);
            std::string where = std::string(problem.name) + " case " + std::to_string(i);
            ExpectClose(outputs.Read([](SymScalar const& s) { return s.RealValue().AsDouble(); }),
                        problem.numeric(given, side), where);

            Numbers moved = Moved(draw, n);
            for (size_t k = problem.fixed_from; k < n.size(); ++k) moved[k] = n[k];
            std::vector<SCReal> values;
            for (double x : moved) values.push_back(R(x));
            auto afresh = [&](SymScalar const& s) {
                SymScalar copy = s;
                return copy.EvaluateAtReals(variables.data(), values.data(), static_cast<int>(variables.size()))
                    .AsDouble();
            };
            Givens moved_given{moved, variables};
            ExpectClose(outputs.Read(afresh), problem.numeric(moved_given, side), where + " moved");
            if (HasFailure()) return;
        }
    }
}

} // namespace
