#include "symgeometry/SymConstruction.h"

#include "symgeometry/SymGeometryConstructor.h"

SymGeomModel* SymConstruction::Model() const { return m_constructor ? m_constructor->m_model : nullptr; }
