#pragma once

// Where an object should lie relative to others. Location constraints never reach
// the engine's equations: the layout fitting asks them whether a placement is
// feasible, and they give the location engine its rules.

#include <vector>

#include "base/CEString.h"
#include "base/SCList.h"

class CEStringIntMap;
class CFModel;
class GeometryEngineNameBasedInterface;
class LocationEngine;

class CFLocationConstraint {
public:
    CFLocationConstraint() = default;
    CFLocationConstraint(const CFLocationConstraint&) = delete;
    CFLocationConstraint& operator=(const CFLocationConstraint&) = delete;

    virtual bool isSatisfied(GeometryEngineNameBasedInterface& nbi) = 0;
    virtual bool isFeasible(GeometryEngineNameBasedInterface& nbi);
    virtual double distanceFromSatisfied(GeometryEngineNameBasedInterface& nbi) = 0;
    virtual bool AllowConcave(std::vector<CEString> names);
    virtual bool AppliesToObjects(std::vector<CEString>& names);
    virtual void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                     CEStringIntMap& indices, CFModel* model);
    virtual void updateFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                          CEStringIntMap& indices);
    virtual bool isSamePolygon(const std::vector<CEString>& names) const;
    virtual ~CFLocationConstraint();
};

// The model's location constraints in insertion order; owns them. head()/next() is
// the list's one iteration; the other operations walk with positions of their own.
class CFLocationConstraintList : public SCList {
public:
    CFLocationConstraintList();
    ~CFLocationConstraintList() override;

    void add(CFLocationConstraint* constraint);
    CFLocationConstraint* head();
    CFLocationConstraint* next();
    // Takes every constraint out and deletes it.
    void clear();

    // True when every constraint is feasible; stops at the first that is not.
    bool isFeasible(GeometryEngineNameBasedInterface& nbi);
    void addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& indices,
                             CFModel* model);
    // True at the first constraint that lets the polygon of these vertices be concave.
    bool AllowConcave(const std::vector<CEString>& names);

private:
    SCListIterator* m_iterator;
};
