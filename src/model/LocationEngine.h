#pragma once

// The location engine's store: a flat copy of the free points and lines, one
// fixed flag per object, and the rules that must hold among them. Objects are
// known only by index; CEStringIntMap numbers the object names.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/CEString.h"
#include "model/LocationRule.h"

// Object names to indexes and back; ordered, so walks are deterministic.
class CEStringIntMap {
public:
    // Sets the index of the name and the name of the index, replacing earlier ones.
    void add(const CEString& name, int index);
    // -1 when the name is not in the map.
    int lookup(const CEString& name) const;
    // Empty when the index is not in the map.
    CEString name(int index) const;
    std::size_t size() const { return m_index.size(); }

private:
    std::map<std::wstring, int> m_index;
    std::map<int, CEString> m_name;
};

class LocationEngine {
public:
    LocationEngine() = default;
    LocationEngine(const LocationEngine&) = delete;
    LocationEngine& operator=(const LocationEngine&) = delete;

    // Appends an object; its index is the number of objects before it.
    int AddObject(const basic_geomobj& value, bool fixed);
    // Takes ownership; the rule's fixed flags are read from the engine's.
    void AddRule(LocationRule* rule);
    // One DistinctPoints rule over every point object, phase 1.
    void AddDistinctPointsRule();

    int CountActiveRules() const;
    int CountAtomicRules();
    int EstimateAtomicRules() const;
    bool HasViolatedRule();
    std::vector<LocationRule*> ViolatedRules();
    bool HaveFixedObjects() const;
    bool HaveMovableObjects() const;
    // Pairs of objects whose values coincide within 1e-8.
    double IdenticalGeometryEnergy() const;
    double Energy();
    void OnChangedGeometry();

    const std::vector<std::unique_ptr<LocationRule>>& Rules() const { return rules; }

    int phase = 0;
    int plain_phases = 3;
    int atomic_rules = 0;
    LocationObjects objects;
    std::vector<bool> fixed;
    std::vector<std::unique_ptr<LocationRule>> rules;
};
