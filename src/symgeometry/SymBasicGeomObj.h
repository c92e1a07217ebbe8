#pragma once

// The exact value of a basic object (point, circle, arc, line, segment,
// vector) or congruence: a kind code, four scalars and the form in which the
// first two are read. Symbolic object classes derive from it beside their
// numeric graph object.

#include <memory>

#include "algebra/SymScalar.h"
#include "symgeometry/ControlledVisibilityVertex.h"
#include "symgeometry/SymCoregeom.h"

class SymGeometryConstructor;
class s_circle;
class s_line;
class s_point;

// The one place the visibility part joins the symbolic objects; every
// symbolic part holds the run's construction solver through it.
class SymGeomObj : public virtual ControlledVisibilityVertex {
public:
    explicit SymGeomObj(SymGeometryConstructor* constructor = nullptr) : m_constructor(constructor) {}

    // Not owned: the geometry engine holds the one constructor of a run.
    SymGeometryConstructor* m_constructor;
};

// The images of points, lines and vectors under a transformation of the
// plane; a symbolic transformation supplies them.
class SymTransform;

class SymGeometryMap {
public:
    virtual ~SymGeometryMap() = default;
    virtual SymPoint MapPoint(SymPoint const& p) const = 0;
    virtual SymLine MapLine(SymLine const& l) const = 0;
    // The linear part only.
    virtual SymVector MapVector(SymVector const& v) const = 0;
    // The factor lengths are multiplied by; it may be negative.
    virtual SymScalar Scale() const = 0;
    virtual std::unique_ptr<SymGeometryMap> Inverse() const = 0;
};

// The four components of a basic object. The fourth (the parameter of a point
// on a curve) is rarely set, so it is kept out of line and made when first
// written; until then it reads as the shared fresh 0. Destroyed last first.
class SymBasicComponents {
public:
    SymBasicComponents() : m_first{FreshZero(), FreshZero(), FreshZero()} {}
    SymBasicComponents(SymBasicComponents const& other);
    SymBasicComponents& operator=(SymBasicComponents const& other);

    SymScalar& operator[](int i) { return i < 3 ? m_first[i] : Fourth(); }
    SymScalar const& operator[](int i) const {
        if (i < 3) return m_first[i];
        return m_fourth ? *m_fourth : FreshZero();
    }
    // The first three, contiguous.
    SymScalar* data() { return m_first; }

private:
    static SymScalar const& FreshZero() { return ControlledVisibilityVertex::FreshZero(); }
    SymScalar& Fourth();

    SymScalar m_first[3];
    std::unique_ptr<SymScalar> m_fourth;
};

class SymBasicGeomObj : public SymGeomObj {
public:
    explicit SymBasicGeomObj(SymGeometryConstructor* constructor = nullptr, int type = kTypePoint);
    // Copies constructor, kind, form and values; the visibility starts fresh.
    SymBasicGeomObj(SymBasicGeomObj const& other);
    // Kind, form and values only.
    SymBasicGeomObj& operator=(SymBasicGeomObj const& other);
    virtual SymVector AsVector() const;
    virtual ~SymBasicGeomObj();
    virtual SymPoint SymEvaluate(SymScalar t) const;

    void CopyData(SymBasicGeomObj const& other) { *this = other; }

    // ---- writers ----
    void SetPoint(SymPoint p);
    void SetCircle(SymCircle c);
    void SetCenter(SymPoint p);
    void SetVector(SymVector v);
    void SetLine(SymLine l);
    void SetVector3D(SymVector3D v);

    // ---- readers ----
    SymLine AsLine() const;
    // For a line or vector, its point nearest the origin.
    SymPoint AsPoint() const;
    SymCircle AsCircle() const;
    SymVector3D AsVector3D() const;
    SymScalar Radius() const { return m_value[2]; }
    SymScalar Area() const;
    SymScalar Circumference() const;

    // ---- transformation ----
    // Replaces the value by its image. A circle's radius becomes |scale|·r,
    // so a negative factor keeps it positive as the numeric circle does.
    void ApplyMapping(SymGeometryMap const& map);
    // Writes into target this object's image, through the inverse when
    // inverse is nonzero; orientation -1 writes the negated image line.
    void UpdateMappedObject(SymBasicGeomObj* target, SymGeometryMap const& map, int inverse, int orientation) const;
    // The same through an exact transform.
    void ApplySymTransform(SymTransform const& transform);
    void UpdateTransformedObject(SymBasicGeomObj* target, SymTransform const& transform, int inverse,
                                 int orientation) const;

    // ---- checks on the cached values ----
    bool operator==(SymBasicGeomObj const& other) const;
    bool Verify(s_point const& p) const;
    bool Verify(s_circle const& c) const;
    bool Verify(s_line const& l) const;

    static constexpr int kTypeCircle = 6;
    static constexpr int kTypePoint = 7;
    static constexpr int kTypeLine = 8;
    static constexpr int kTypeVector = 15;
    static constexpr int kTypeVector3D = 16;

    int m_type;
    int m_form = 0;
    SymBasicComponents m_value;
};
