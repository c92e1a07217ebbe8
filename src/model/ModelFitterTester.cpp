// The fitter base's self-test: a straight line y = a*x + b fitted to six exact samples of
// y = 2*x - 1 from a = b = 0, with unit weights.

#include <cmath>
#include <limits>

#include "engine/NameBasedInterfaceTester.h"
#include "model/ModelFitter.h"

namespace {

constexpr int kSamples = 6;
constexpr double kSlope = 2.0;
constexpr double kIntercept = -1.0;

// The residuals are linear in both parameters, so the Jacobian never changes. The order is fixed
// throughout: slope first, intercept second, in the columns of GetJ and the rows that
// UpdateParameters and DoTest read.
class LineFitter : public ModelFitter {
public:
    LineFitter() { m_parameter_count = 2; }

    SCMatrix CreateW() override {
        auto* w = new DiagonalSCMatrix(kSamples);
        for (int i = 0; i < kSamples; ++i) w->SetElement(i, SCReal(1.0));
        return SCMatrix(w);
    }
    SCMatrix GetJ() override {
        auto* j = new DenseSCMatrix(kSamples, 2);
        for (int i = 0; i < kSamples; ++i) {
            j->SetElement(i, 0, SCReal(double(i)));
            j->SetElement(i, 1, SCReal(1.0));
        }
        return SCMatrix(j);
    }
    // Each residual is the exact sample minus the current line. At a = b = 0 the rows run from -1
    // at i = 0 to 9 at i = 5. The fallback goes unused because the line has a value at every i.
    SCMatrix GetDY(SCReal const&) override {
        auto* dy = new DenseSCMatrix(kSamples, 1);
        for (int i = 0; i < kSamples; ++i) dy->SetElement(i, 0, SCReal(kSlope * i + kIntercept - (m_a * i + m_b)));
        return SCMatrix(dy);
    }
    void UpdateParameters(SCMatrix const& p) override {
        m_a = p->Element(0, 0).AsDouble();
        m_b = p->Element(1, 0).AsDouble();
    }

    double m_a = 0.0;
    double m_b = 0.0;
};

} // namespace

double ModelFitterTester::DoTest() {
    LineFitter fitter;
    // The constructor leaves the weights unset, so they are stored before the search starts.
    fitter.m_weights = fitter.CreateW();
    SCMatrix start(new DenseSCMatrix(2, 1));
    int failure = 0;
    const SCMatrix p = fitter.DoMarquadt(start, failure);
    // Infinity makes a failed search compare worse than any finite parameter error.
    if (failure != 0) return std::numeric_limits<double>::infinity();
    const double a = p->Element(0, 0).AsDouble(), b = p->Element(1, 0).AsDouble();
    return std::fmax(std::fabs(a - kSlope), std::fabs(b - kIntercept));
}
