#pragma once

// Transformation vertices with an exact transform: the numeric vertex joined
// with a symbolic part that holds the defining data (centre and parameter,
// mirror, vector) and keeps m_transform equal to the transform they define.
// Central transforms expose their parameter to the variable engine.

#include "geometry/gtransform.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymTransform.h"

class SymGeometryConstructor;

class SymGTransform : public SymGeomObj {
public:
    explicit SymGTransform(SymGeometryConstructor* constructor) : SymGeomObj(constructor) {}

    // Rebuilds m_transform from the defining data; the base has none.
    virtual void RecomputeSymTransform() {}
    ~SymGTransform() override = default;
    virtual bool IsTranslation() { return false; }
    virtual bool IsDilatation() { return false; }
    virtual bool IsReflection() { return false; }

    SymTransform m_transform;
};

class SymGCentralTransform : public SymGTransform, public QuantitativeSymEdge {
public:
    SymGCentralTransform(SymGeometryConstructor* constructor, SymPoint const& centre, SymScalar const& quantity)
        : SymGTransform(constructor), m_center(centre), m_quantity(quantity) {}

    SymScalar& SymbolicQuantity() override { return m_quantity; }
    void SetSymbolicQuantity(SymScalar q) override { m_quantity = q; }

    // Null construction at remaining degree 0; the centre from the object of
    // a definition edge at degree 2; false for every other pattern.
    bool SymMatchConstruction(gcentral_transform* numeric, construction*& step, bool make);

    SymPoint m_center;
    SymScalar m_quantity;
};

// The variable-engine operations of a central transform, all passed to its
// quantity.
#define LUMBRA_SYM_CENTRAL_TRANSFORM_ENGINE_OPS                                                                       \
    void AddToVariableEnginePass0(VariableEngine& e) override { QuantitativeSymEdge::AddToVariableEnginePass0(e); }   \
    void AddToVariableEngine(VariableEngine& e) override { QuantitativeSymEdge::AddToVariableEngine(e); }             \
    void RefreshFromVariableEngine(VariableEngine& e) override { QuantitativeSymEdge::RefreshFromVariableEngine(e); } \
    void RefreshVariableEngine(VariableEngine& e) override { QuantitativeSymEdge::RefreshVariableEngine(e); }         \
    void AgeAssociatedExpressions(VariableEngine& e) override { QuantitativeSymEdge::AgeAssociatedExpressions(e); }   \
    bool HaveVariable() override { return QuantitativeSymEdge::HaveVariable(); }

class SymGRotation : public grotation, public SymGCentralTransform {
public:
    using SymGTransform::m_transform;
    // Angle in radians; a positive angle turns anticlockwise.
    SymGRotation(SymGeometryConstructor* constructor, SymPoint centre, SymScalar angle);

    void RecomputeSymTransform() override;
    void SetQuantityRealValue(SCReal const& v) override;
    // The mean angle over the tied object-image pairs, else the stored one.
    SCReal MeasureQuantityRealValue() override { return measured_value(); }
    bool Exists() override { return exists(); }

    LUMBRA_SYM_CENTRAL_TRANSFORM_ENGINE_OPS
    bool match_construction(construction*& step, bool make) override { return SymMatchConstruction(this, step, make); }
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGRotation(*this); }
};

class SymGDilatation : public gdilatation, public SymGCentralTransform {
public:
    using SymGTransform::m_transform;
    SymGDilatation(SymGeometryConstructor* constructor, SymPoint centre, SymScalar factor);

    void RecomputeSymTransform() override;
    bool IsDilatation() override { return true; }
    void SetQuantityRealValue(SCReal const& v) override;
    // A measured factor below 1e-8 in size never replaces the parameter.
    SCReal MeasureQuantityRealValue() override;
    bool Exists() override { return exists(); }

    LUMBRA_SYM_CENTRAL_TRANSFORM_ENGINE_OPS
    bool match_construction(construction*& step, bool make) override { return SymMatchConstruction(this, step, make); }
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGDilatation(*this); }
};

class SymGReflection : public greflection, public SymGTransform {
public:
    using SymGTransform::m_transform;
    // The numeric mirror is the same line with a unit normal.
    SymGReflection(SymGeometryConstructor* constructor, SymLine mirror);

    // Leaves the numeric vertex as it is.
    void RecomputeSymTransform() override;
    bool IsReflection() override { return true; }
    bool match_construction(construction*& step, bool make) override;
    bool match_construction2(construction*& step, bool make);
    bool match_construction4(construction*& step, bool make);
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGReflection(*this); }

    SymLine m_line;
};

class SymGTranslation : public gtranslation, public SymGTransform {
public:
    using SymGTransform::m_transform;
    SymGTranslation(SymGeometryConstructor* constructor, SymVector& vector);

    // The numeric transform, then the symbolic one from m_vector.
    void recompute_transform() override;
    bool IsTranslation() override { return true; }
    bool match_construction(construction*& step, bool make) override;
    bool match_construction3(construction*& step, bool make);
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGTranslation(*this); }

    SymVector m_vector;
};

// Made by the geometry engine with an identity transform on both sides, then
// given its transform; only ever free.
class SymGGeneralTransform : public gtransform, public SymGTransform {
public:
    using SymGTransform::m_transform;
    explicit SymGGeneralTransform(SymGeometryConstructor* constructor = nullptr) : SymGTransform(constructor) {}

    bool match_construction(construction*& step, bool make) override;
};
