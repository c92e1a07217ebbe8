// The quadratic solver, the five-point conic and the axes and foci of conics
// checked against GSL: its quadratic roots, the null vector of the
// five-point system from its SVD, and the eigen-decomposition of the
// quadratic part.

#ifdef LUMBRA_HAVE_GSL

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_poly.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "KernelTestSupport.h"
#include "geometry/edge.h"
#include "numeric/SSolve.h"

using namespace kerneltest;

namespace {

bool RelativelyNear(double a, double b, double tol) { return std::fabs(a - b) <= tol * std::fabs(b); }

TEST(KernelGsl, QuadraticRootsMatchGsl) {
    std::mt19937 rng(32);
    std::uniform_real_distribution<double> coefficient(-10, 10), exponent(-14, -2);
    int compared = 0;
    for (int n = 0; n < 4000; ++n) {
        double a = coefficient(rng), b = coefficient(rng), c = coefficient(rng);
        if (n % 2) {
            // Near a double root r: a (t - r)^2 + eps, eps of every size down to rounding.
            double root = coefficient(rng), eps = std::pow(10.0, exponent(rng)) * (rng() % 2 ? 1 : -1);
            b = -2 * a * root;
            c = a * root * root + eps;
        } else if (n % 7 == 0) {
            // Widely separated roots: the cancellation in -b + sqrt(D).
            b = coefficient(rng) * 1e5;
        }
        if (std::fabs(a) <= 1e-12) continue;
        SCReal r1(0), r2(0);
        int ours = s_solvequad(SCReal(a), SCReal(b), SCReal(c), &r1, &r2);
        double g1 = 0, g2 = 0;
        int theirs = gsl_poly_solve_quadratic(a, b, c, &g1, &g2);
        double disc = b * b - 4 * a * c, band = 1e-12 * std::fabs(b);
        SCOPED_TRACE(::testing::Message() << "a=" << a << " b=" << b << " c=" << c << " D=" << disc);
        if (std::fabs(disc) < band) {
            // Inside the band: one root, the vertex.
            EXPECT_EQ(ours, 1);
            EXPECT_TRUE(RelativelyNear(V(r1), -b / (2 * a), 1e-12));
            continue;
        }
        ASSERT_EQ(ours, theirs);
        ++compared;
        // The SCReal square root of a radicand below 1e-12 is 0: the two roots
        // then sit at the vertex, within sqrt(1e-12) / |a| of GSL's.
        if (ours == 2 && disc < 1e-12) {
            for (double r : {V(r1), V(r2)}) EXPECT_NEAR(r, -b / (2 * a), 1e-6 / std::fabs(a));
        } else if (ours == 2) {
            double lo = std::min(V(r1), V(r2)), hi = std::max(V(r1), V(r2));
            EXPECT_TRUE(RelativelyNear(lo, g1, 1e-12)) << lo << " vs " << g1;
            EXPECT_TRUE(RelativelyNear(hi, g2, 1e-12)) << hi << " vs " << g2;
            // The first root is the one of -b + sqrt(D).
            if (disc > 0) {
                EXPECT_EQ(V(r1) > V(r2), a > 0);
            }
        }
    }
    EXPECT_GT(compared, 3000);
}

// The unit null vector of the rows (x^2, y^2, 2xy, 2x, 2y, 1) of five points.
std::vector<double> NullVector(std::vector<double> const& points, double& gap) {
    gsl_matrix* m = gsl_matrix_calloc(6, 6);
    for (int i = 0; i < 5; ++i) {
        double x = points[2 * i], y = points[2 * i + 1];
        double row[6] = {x * x, y * y, 2 * x * y, 2 * x, 2 * y, 1};
        for (int j = 0; j < 6; ++j) gsl_matrix_set(m, i, j, row[j]);
    }
    gsl_matrix* v = gsl_matrix_alloc(6, 6);
    gsl_vector* s = gsl_vector_alloc(6);
    gsl_vector* work = gsl_vector_alloc(6);
    gsl_linalg_SV_decomp(m, v, s, work);
    std::vector<double> out(6);
    for (int j = 0; j < 6; ++j) out[j] = gsl_matrix_get(v, j, 5);
    gap = gsl_vector_get(s, 4) / gsl_vector_get(s, 0);
    gsl_vector_free(work);
    gsl_vector_free(s);
    gsl_matrix_free(v);
    gsl_matrix_free(m);
    return out;
}

TEST(KernelGsl, FivePointConicIsTheSvdNullVector) {
    std::mt19937 rng(320);
    std::uniform_real_distribution<double> coordinate(-5, 5);
    int compared = 0;
    for (int n = 0; n < 300; ++n) {
        std::vector<double> points(10);
        for (double& p : points) p = coordinate(rng);
        double gap = 0;
        std::vector<double> expected = NullVector(points, gap);
        // Nearly degenerate five points leave the null vector ill-determined.
        if (gap < 1e-3) continue;
        s_ellipse conic = conic_five_points(s_point(points[0], points[1]), s_point(points[2], points[3]),
                                            s_point(points[4], points[5]), s_point(points[6], points[7]),
                                            s_point(points[8], points[9]));
        std::vector<double> ours(6);
        double norm = 0, dot = 0;
        for (int i = 0; i < 6; ++i) {
            ours[i] = V(conic.coefficient(i));
            norm += ours[i] * ours[i];
            dot += ours[i] * expected[i];
        }
        norm = std::sqrt(norm) * (dot < 0 ? -1 : 1);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(ours[i] / norm, expected[i], 1e-9) << "case " << n << " entry " << i;
        ++compared;
    }
    EXPECT_GT(compared, 200);
}

TEST(KernelGsl, AxesAndFociMatchTheEigenDecomposition) {
    std::mt19937 rng(3200);
    std::uniform_real_distribution<double> u(-1, 1);
    gsl_eigen_symmv_workspace* work = gsl_eigen_symmv_alloc(2);
    gsl_matrix* m = gsl_matrix_alloc(2, 2);
    gsl_vector* values = gsl_vector_alloc(2);
    gsl_matrix* vectors = gsl_matrix_alloc(2, 2);
    for (int n = 0; n < 400; ++n) {
        // A random central conic (A, B, C, D, E, F) with a clear shape.
        double A = 3 * u(rng), B = 3 * u(rng), C = 2 * u(rng), x0 = 4 * u(rng), y0 = 4 * u(rng);
        double det = A * B - C * C;
        if (std::fabs(det) < 0.2) continue;
        double k = 1 + 4 * std::fabs(u(rng));
        // Centre (x0, y0), value -k there (or +k, for the other side of a hyperbola).
        double F0 = n % 3 ? -k : k;
        double D = -(A * x0 + C * y0), E = -(C * x0 + B * y0);
        double F = F0 + A * x0 * x0 + B * y0 * y0 + 2 * C * x0 * y0;

        double a2[4] = {A, C, C, B};
        for (int i = 0; i < 4; ++i) gsl_matrix_set(m, i / 2, i % 2, a2[i]);
        gsl_eigen_symmv(m, values, vectors, work);
        double squared[2], axis[2][2];
        for (int i = 0; i < 2; ++i) {
            squared[i] = -F0 / gsl_vector_get(values, i);
            axis[i][0] = gsl_matrix_get(vectors, 0, i);
            axis[i][1] = gsl_matrix_get(vectors, 1, i);
        }
        if (squared[0] < 0 && squared[1] < 0) continue; // no real points
        bool hyperbola = det < 0;
        // The first (major, or transverse) axis of the conic.
        int first = hyperbola ? (squared[0] > 0 ? 0 : 1) : (squared[0] > squared[1] ? 0 : 1);
        double a = std::sqrt(std::fabs(squared[first])), b = std::sqrt(std::fabs(squared[1 - first]));
        if (!hyperbola && std::fabs(a - b) < 0.05) continue; // near circles have no direction
        double c = hyperbola ? std::sqrt(a * a + b * b) : std::sqrt(a * a - b * b);

        s_ellipse conic{SCReal(A), SCReal(B), SCReal(C), SCReal(D), SCReal(E), SCReal(F)};
        SCOPED_TRACE(::testing::Message()
                     << "case " << n << ": " << A << " " << B << " " << C << " " << D << " " << E << " " << F);
        ASSERT_EQ(conic.type, hyperbola ? hyperbola_type : ellipse_type);
        EXPECT_TRUE(PointNear(conic.p1, x0, y0, 1e-9));
        EXPECT_TRUE(Near(conic.semi_major_axis(), a, 1e-9));
        EXPECT_TRUE(Near(fabs(conic.semi_minor_axis()), b, 1e-9));
        s_vector along = conic.p2 - conic.p1;
        EXPECT_NEAR(V(along.x) * axis[first][1] - V(along.y) * axis[first][0], 0, 1e-9) << "p2 on the first axis";
        s_point f1, f2;
        conic.get_foci(f1, f2);
        double fx = c * axis[first][0], fy = c * axis[first][1];
        bool direct = PointNear(f1, x0 - fx, y0 - fy, 1e-9) && PointNear(f2, x0 + fx, y0 + fy, 1e-9);
        bool swapped = PointNear(f2, x0 - fx, y0 - fy, 1e-9) && PointNear(f1, x0 + fx, y0 + fy, 1e-9);
        EXPECT_TRUE(direct || swapped);
    }
    gsl_matrix_free(vectors);
    gsl_vector_free(values);
    gsl_matrix_free(m);
    gsl_eigen_symmv_free(work);
}

} // namespace

#endif
