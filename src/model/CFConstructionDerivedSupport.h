#pragma once

// Helpers the derived elements and the location constraints share: engine
// lookups by name, the name handling of a newly created object and the styles
// an element takes from the program's defaults.

#include <vector>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/edgeConstraint.h"
#include "geometry/goblist.h"
#include "model/CFStyle.h"
#include "model/LayoutPointSource.h"

namespace derived {

// The engine object of that name when it exists (was constructed), else a null handle.
inline SCGObject Find(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || name.empty()) return SCGObject();
    SCGObject object = engine->LookupObject(name);
    if (!object.get() || !object->exists()) return SCGObject();
    return object;
}

// An object created with engine name `returned`: the field takes it when empty,
// then the object takes the field's name.
inline void Adopt(GeometryEngineNameBasedInterface& nbi, const CEString& returned, CEString& field) {
    if (field.empty()) field = returned;
    nbi.SetName(returned, field);
}

// The existing points put on the line by an incidence, in the order they were put on it.
inline std::vector<gobject*> PointsPutOn(const SCGObject& line) {
    std::vector<gobject*> points;
    if (!line || !line->adjacent_list()) return points;
    gob_list_iterator it(*line->adjacent_list());
    while (gobject* x = it.next()) {
        if (x->type() != kTypeIncidence || !x->is_edge()) continue;
        gobject* other = static_cast<edge*>(x)->other_vertex(line.get());
        if (other && other->type() == kTypePoint && other->exists()) points.push_back(other);
    }
    return points;
}

// Whether a free line stands where two points put on it place it: before the figure is solved
// it stands there only when two points were put on it already (it starts through them), or one
// when its direction is given (`needed`).
inline bool PlacedByItsPoints(const SCGObject& line, std::size_t needed = 2) {
    return PointsPutOn(line).size() >= needed;
}

// The style takes the defaults of its category, where the program sets any, under its own.
inline void UnderCategory(const CFStyleMap& defaults, CFStyleCategory category, CFStyle& style) {
    const auto it = defaults.find(category);
    if (it != defaults.end()) style.ApplyUnder(it->second);
}

// The present coordinates of the engine's existing points, for the polygon measures.
class EnginePoints : public LayoutPointSource {
public:
    explicit EnginePoints(GeometryEngineNameBasedInterface& nbi) : m_nbi(nbi) {}
    bool PointCoordinates(CEString const& name, s_point& p) const override {
        SCGObject object = Find(m_nbi, name);
        if (!object.get() || object->type() != kTypePoint) return false;
        p = object->as_point();
        return true;
    }

private:
    GeometryEngineNameBasedInterface& m_nbi;
};

inline double X(const s_point& p) { return p.x.AsDouble(); }
inline double Y(const s_point& p) { return p.y.AsDouble(); }
inline s_point Point(double x, double y) { return s_point(SCReal(x), SCReal(y)); }

} // namespace derived
