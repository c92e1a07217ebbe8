#include "symgeometry/SymConstructCurveMeeting.h"

#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymConobjCircleParts.h"
#include "symgeometry/SymGeomModel.h"

void SymConstructPOnCurveMeeting::store(s_point const& p) {
    construct_p_on_curve_meeting::store(p);
    if (SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(m_output.get()))
        part->SetCenter(SymPoint(SymScalar(p.x), SymScalar(p.y)));
    SymMarkConstructed(m_output.get());
}

void SymConstructPOnCurvesMeeting::store(s_point const& p) {
    construct_p_on_curves_meeting::store(p);
    if (SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(m_output.get()))
        part->SetCenter(SymPoint(SymScalar(p.x), SymScalar(p.y)));
    SymMarkConstructed(m_output.get());
}
