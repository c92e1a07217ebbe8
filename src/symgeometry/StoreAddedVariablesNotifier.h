#pragma once

// The symbolic model's notifier: every report of an added variable becomes a
// small constraint-edge record, kept in order of arrival and replayed on
// request to another notifier. The records never join the constraint graph.

#include "algebra/SymScalar.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEdge.h"

// One-ended records on a line for the two line-direction reports.
class gline_point_direction : public edge {
public:
    explicit gline_point_direction(gobject* line) : edge(line, nullptr) {}
    int type() const override { return kTypeLinePointDirection; }
    int ce_type() const override { return kCeLinePointDirection; }
};

class gline_c_direction : public edge {
public:
    explicit gline_c_direction(gobject* line) : edge(line, nullptr) {}
    int type() const override { return kTypeLineCDirection; }
    int ce_type() const override { return kCeLineCDirection; }
};

class SymLinePointDirection : public gline_point_direction {
public:
    SymLinePointDirection(gobject* line, SymPoint const& point, SymScalar const& direction, bool flag)
        : gline_point_direction(line), m_point(point), m_point_direction(direction), m_flag(flag) {}

    SymPoint m_point;
    SymScalar m_point_direction;
    bool m_flag;
};

class SymLineCDirection : public gline_c_direction {
public:
    SymLineCDirection(gobject* line, SymScalar const& c, SymScalar const& direction)
        : gline_c_direction(line), m_c(c), m_c_direction(direction) {}

    SymScalar m_c;
    SymScalar m_c_direction;
};

// The direction angle from the first end to the second.
class SymDirectionBetweenPoints : public edge, public SymEdge {
public:
    SymDirectionBetweenPoints(gobject* from, gobject* to, SymScalar const& angle)
        : edge(from, to), m_direction_angle(angle) {}
    int type() const override { return kTypeDirectionBetweenPoints; }
    int ce_type() const override { return kCeDirectionBetweenPoints; }
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymDirectionBetweenPoints(*this); }
    SymScalar SymValue() override { return m_direction_angle; }

    SymScalar m_direction_angle;
};

// Never takes part in the variable engine: the graph-object defaults stay.
class SymDistanceAlongLine : public gdistance_along_line, public QuantitativeSymEdge {
public:
    SymDistanceAlongLine(gobject* first, gobject* second, gobject* line, SymScalar const& distance)
        : gdistance_along_line(first, second, line, distance.RealValue()), m_distance(distance) {}

    SymScalar SymValue() override { return m_distance; }
    SymScalar& SymbolicQuantity() override { return m_distance; }
    void SetSymbolicQuantity(SymScalar q) override { m_distance = q; }
    void SetQuantityRealValue(SCReal const& v) override {
        m_distance.SetRealValue(v);
        set_scalar(v);
    }
    SCReal MeasureQuantityRealValue() override { return SCReal(0); }
    bool Exists() override { return exists(); }

private:
    SymScalar m_distance;
};

class StoreAddedVariablesNotifier : public AddedVariableNotifier {
public:
    StoreAddedVariablesNotifier() = default;
    ~StoreAddedVariablesNotifier() override;

    void Clear() override { m_notifications.clear(); }
    void NotifyDistance(SCGObject const& first, SCGObject const& second, SymScalar const& distance) override;
    void NotifyDistanceAlongLine(SCGObject const& first, SCGObject const& second, SCGObject const& line,
                                 SymScalar const& distance) override;
    void NotifyAngle(SCGObject const& from, SCGObject const& to, SymScalar const& angle) override;
    void NotifyRadius(SCGObject const& circle, SymScalar const& radius) override;
    void NotifyPointProportionAlongCurve(SCGObject const& point, SCGObject const& curve,
                                         SymScalar const& parameter) override;
    void NotifyCoordinates(SCGObject const& point, SymVector const& coordinates) override;
    // Recorded only for a line or segment with a symbolic value.
    void NotifyEquation(SCGObject const& line, SymScalar const& value) override;
    void NotifyLinePointDirection(SCGObject const& line, SymPoint const& point, SymScalar const& direction,
                                  bool flag) override;
    void NotifyLineCDirection(SCGObject const& line, SymScalar const& c, SymScalar const& direction) override;
    // Replays the records, in order, to other; the records stay.
    void Notify(AddedVariableNotifier& other) override;

    int RecordCount() const { return m_notifications.count(); }
    gob_list& Records() { return m_notifications; }

private:
    gob_list m_notifications;
};
