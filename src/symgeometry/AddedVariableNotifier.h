#pragma once

// The observer told about every variable a construction introduces for a
// known quantity. Every operation of the interface does nothing; a notifying
// construction asks WantNotified first and notifies only when it is true.

class OrderedSymScalarSet;
class SCGObject;
class SymPoint;
class SymScalar;
class SymVector;

class AddedVariableNotifier {
public:
    AddedVariableNotifier() = default;
    AddedVariableNotifier(AddedVariableNotifier const&) = delete;
    AddedVariableNotifier& operator=(AddedVariableNotifier const&) = delete;
    virtual ~AddedVariableNotifier() = default;

    virtual void Clear() {}
    virtual bool WantNotified(SymScalar const&) { return true; }
    virtual void NotifyDistance(SCGObject const&, SCGObject const&, SymScalar const&) {}
    virtual void NotifyDistanceAlongLine(SCGObject const&, SCGObject const&, SCGObject const&, SymScalar const&) {}
    virtual void NotifyAngle(SCGObject const&, SCGObject const&, SymScalar const&) {}
    virtual void NotifyRadius(SCGObject const&, SymScalar const&) {}
    virtual void NotifyCoordinates(SCGObject const&, SymVector const&) {}
    virtual void NotifyPointProportionAlongCurve(SCGObject const&, SCGObject const&, SymScalar const&) {}
    virtual void NotifyEquation(SCGObject const&, SymScalar const&) {}
    virtual void NotifyLinePointDirection(SCGObject const&, SymPoint const&, SymScalar const&, bool) {}
    virtual void NotifyLineCDirection(SCGObject const&, SymScalar const&, SymScalar const&) {}
    virtual void Notify(AddedVariableNotifier&) {}
};

// Wants only values that contain one of its variables.
class AddedVariableInExpressionNotifier : public AddedVariableNotifier {
public:
    AddedVariableInExpressionNotifier();
    ~AddedVariableInExpressionNotifier() override;

    // Adds a variable to the wanted set.
    void AddVariable(SymScalar const& variable);
    bool WantNotified(SymScalar const& value) override;

private:
    OrderedSymScalarSet* m_variables;
};
