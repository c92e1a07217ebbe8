#pragma once

// Helpers the source files of the name-based interface share.

#include "base/CEString.h"
#include "engine/GeometryEngine.h"
#include "geometry/goblist.h"
#include "mathlayout/MathDisplayStyle.h"

namespace nbi {

// The object registered under the name; false for an unregistered name or
// no engine.
inline bool Lookup(GeometryEngine* engine, CEString const& name, SCGObject& out) {
    if (!engine) return false;
    out = engine->LookupObject(name);
    return static_cast<bool>(out);
}

// The object's name as plain text; empty for a null handle.
inline CEString NameOf(SCGObject const& object) { return object ? object->get_name().AsString() : CEString(); }

// The display style of the TeX answers: intermediate variables shown, seven
// digits, vectors as columns.
inline MathDisplayStyle TexStyle() {
    MathDisplayStyle style;
    style.show_intermediate_variables = true;
    style.format = 7;
    style.vectors_as_columns = true;
    return style;
}

} // namespace nbi
