#pragma once

// A general conic of the figure: a conic vertex whose exact value is held as
// it was last set, by a construction or as the image of another conic.

#include "geometry/gcurve.h"
#include "geometry/goblist.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGCurve.h"

class SymGEllipse : public gellipse, public SymGBasicEllipse, public SymGCurve {
public:
    // The numeric value as given; the exact value the unit circle until set.
    SymGEllipse(SymGeometryConstructor* constructor, s_ellipse const& value);

    bool match_construction(construction*& step, bool make) override;
    // The image under t with its exact value, tied by image edges of weight
    // 2; the known image when t already has one of this conic.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGEllipse(*this); }

    SymScalar SymParameter(SymPoint const& p) override { return ParameterOn(m_conic, p); }
    SymPoint SymEvaluate(SymScalar t) const override { return EvaluateOn(m_conic, t); }
    SymLine Tangent(SymPoint p) override { return TangentOn(m_conic, p); }
    using SymGCurve::Tangent;
    bool ImplicitEquation(SymScalar& e, bool symbolic) override;

    LUMBRA_SYM_VISIBILITY_FAMILY
};
