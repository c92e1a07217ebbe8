#pragma once

// Edge contributions to the second moments of area of a polygon. The
// measurement walks the closed polygon's edges (P, Q), sums each kind of
// contribution, scales the moment sum and moves it to the centroid's axes.
// Calculators hold no data and live on the caller's stack.

#include <vector>

#include "algebra/SymScalar.h"
#include "symgeometry/SymCoregeom.h"

// The vertices less the first: the sums over the edges of a small or thin polygon far from the
// origin would otherwise cancel in their products' leading digits.
std::vector<SymPoint> FromFirstVertex(std::vector<SymPoint> points);

class MomentCalculator {
public:
    // Twice the signed area of the triangle (O, P, Q).
    SymScalar AreaContribution(SymPoint const& p, SymPoint const& q);
    SymScalar CentroidXContribution(SymPoint const& p, SymPoint const& q);
    SymScalar CentroidYContribution(SymPoint const& p, SymPoint const& q);

    // M is the scaled moment sum about the origin, SA twice the signed
    // area, SX and SY six times the area times the centroid's coordinates.
    virtual SymScalar ApplyParallelAxisTheorem(SymScalar const& m, SymScalar const& sa, SymScalar const& sx,
                                               SymScalar const& sy) = 0;
    virtual SymScalar Contribution(SymPoint const& p, SymPoint const& q) = 0;
    virtual SymScalar Scale() = 0;
    // Whether the moment has a sign of its own, apart from the polygon's turning.
    virtual bool Signed() const { return false; }

protected:
    ~MomentCalculator() = default;
};

// About the horizontal axis through the centroid.
class IxCalculator final : public MomentCalculator {
public:
    SymScalar ApplyParallelAxisTheorem(SymScalar const& m, SymScalar const& sa, SymScalar const& sx,
                                       SymScalar const& sy) override;
    SymScalar Contribution(SymPoint const& p, SymPoint const& q) override;
    SymScalar Scale() override;
};

// About the vertical axis through the centroid.
class IyCalculator final : public MomentCalculator {
public:
    SymScalar ApplyParallelAxisTheorem(SymScalar const& m, SymScalar const& sa, SymScalar const& sx,
                                       SymScalar const& sy) override;
    SymScalar Contribution(SymPoint const& p, SymPoint const& q) override;
    SymScalar Scale() override;
};

// The product moment about the centroid's axes.
class IxyCalculator final : public MomentCalculator {
public:
    SymScalar ApplyParallelAxisTheorem(SymScalar const& m, SymScalar const& sa, SymScalar const& sx,
                                       SymScalar const& sy) override;
    SymScalar Contribution(SymPoint const& p, SymPoint const& q) override;
    SymScalar Scale() override;
    bool Signed() const override { return true; }
};
