#pragma once

#include "base/CEString.h"
#include "geometry/coregeom.h"

class LayoutPointSource;

// A point that depends on one parameter.
class CFOneParameterPoint {
public:
    virtual ~CFOneParameterPoint() = default;
    virtual s_point GetPoint(SCReal t) const = 0;
};

// The point at parameter t on the median from A: A at t = 0, the midpoint of
// B and C at t = 1. A name that is not a point reads as (0, 0).
class CFPointOnMedian : public CFOneParameterPoint {
public:
    CFPointOnMedian(CEString a, CEString b, CEString c, LayoutPointSource const* source)
        : m_a(std::move(a)), m_b(std::move(b)), m_c(std::move(c)), m_source(source) {}

    s_point GetPoint(SCReal t) const override;

private:
    CEString m_a;
    CEString m_b;
    CEString m_c;
    LayoutPointSource const* m_source;
};
