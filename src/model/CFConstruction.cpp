/*
 * Gives each construction element its neutral behaviour: the base answers most operations with
 * nothing, false or zero, and derived elements override those that concern them. The name field is
 * the shared state, since style matching, type lookup and the engine lookup of constraints all
 * read it, and its changes are reported to a name index. Defaults reach an element's style through
 * one helper, which each family calls with its own category. Insertion into the engine runs by
 * phase, with pure constraints held back longest. The list at the end owns its elements and
 * deletes them.
 */
#include "model/CFConstruction.h"

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/goblist.h"
#include "model/FigureAudit.h"

// The function-local static is built on the first call and outlives the callers, so GetCommand can
// return a reference even for an element that was never stamped.
const CEString& CFConstruction::EmptyCommand() {
    static const CEString empty;
    return empty;
}

CFConstruction::CFConstruction(const CEString& name, const CFStyle* style) : m_name(name) {
    if (style) m_style = *style;
}

CFConstruction::~CFConstruction() = default;

// The old name is copied before the overwrite, because the index needs both: on a change from A to
// B it receives A as the argument and already reads B from the element. Setting an equal name
// returns early and the index hears nothing.
void CFConstruction::SetNameField(const CEString& name) {
    if (name == m_name) return;
    const CEString before = m_name;
    m_name = name;
    if (m_name_index) m_name_index->OnNameChanged(this, before);
}

// A category missing from the map still lays a default-constructed CFStyle under the element's
// style; callers that want no change in that case must test for it first.
void CFConstruction::ApplyCategoryDefault(const CFStyleMap& defaults, CFStyleCategory category) {
    const auto it = defaults.find(category);
    m_style.ApplyUnder(it == defaults.end() ? CFStyle() : it->second);
}

std::int32_t CFConstruction::Phase() { return 1; }
geometry_type CFConstruction::GeneratesType(const CEString&) { return 0; }
void CFConstruction::debugPrint(GeometryEngineNameBasedInterface&) {}
bool CFConstruction::Visible(const CEString&) { return m_style.visible; }
std::vector<CEString> CFConstruction::ReferencedObjects() { return {}; }

// Matches the name field itself, not Name() or DefinesObject, so an element that answers for
// further names is not reached here through those. The word "all" matches whatever the element is
// called.
void CFConstruction::ApplyOver(const CEString& name, const CFStyle& style) {
    if (name == m_name || name == L"all") m_style.ApplyOver(style);
}

void CFConstruction::ApplyDefaults(const CFStyleMap& defaults, CFModel&) {
    // Both calls are virtual, so a derived class picks its category just by the type it reports
    // for its own name.
    const CFStyleCategory category = CFStyleCategoryForType(GeneratesType(Name()));
    if (category == CFStyleCategory::none) return;
    ApplyCategoryDefault(defaults, category);
}

bool CFConstruction::GeneratesSegment(const CEString&, CEString&, CEString&) { return false; }
bool CFConstruction::GeneratesVector(const CEString&, CEString&, CEString&) { return false; }
bool CFConstruction::GeneratesCircle(const CEString&, CEString&, CEString&) { return false; }
bool CFConstruction::GeneratesCentralConic(const CEString&, CEString&, CEString&, CEString&, conic_type&) {
    return false;
}
bool CFConstruction::GeneratesParabola(const CEString&, CEString&, CEString&) { return false; }
bool CFConstruction::isConstraint() { return false; }
void CFConstruction::SetCoordinatesFixed(bool) {}
void CFConstruction::SetFixedLocation(double, double) {}
bool CFConstruction::RestoreSketch(GeometryEngineNameBasedInterface&) { return false; }
bool CFConstruction::IsSketched() { return false; }
bool CFConstruction::haveLocation(const CEString&, s_point&) { return false; }
bool CFConstruction::preemptiveOverconstrainCheck(GeometryEngineNameBasedInterface&) { return true; }
bool CFConstruction::AddToModel(GeometryEngineNameBasedInterface&) { return true; }

// True also means "not yet due", so it does not prove that the element was inserted. With phase 1
// a CFConstraint (phase 3) is skipped while a base element (phase 1) is added; with phase 3 both
// reach AddToModel. An element is not barred from later phases, so AddToModel may run again for
// it.
bool CFConstruction::AddToModelPhase(GeometryEngineNameBasedInterface& nbi, std::int32_t phase) {
    if (Phase() > phase) return true;
    return AddToModel(nbi);
}

void CFConstruction::AddMechanicsToModel(GeometryEngineNameBasedInterface&) {}
CEString CFConstruction::PointXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator&) { return {}; }
CEString CFConstruction::SegmentXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator&) { return {}; }
CEString CFConstruction::LineXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator&) { return {}; }
CEString CFConstruction::CircleXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator&) { return {}; }
CEString CFConstruction::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator&) { return {}; }
CEString CFConstruction::TransformXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator&) { return {}; }
CEString CFConstruction::TransformApplicationXML(const CEString&, bool) { return {}; }
CEString CFConstruction::TransformationXMLStart() { return {}; }
CEString CFConstruction::TransformationXMLEnd() { return {}; }
CEString CFConstruction::QueryXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator&, CFModel&) { return {}; }
SvgFragment CFConstruction::SVG(GeometryEngineNameBasedInterface&, EngineSVGGenerator&, CFModel&) { return {}; }
CEString CFConstruction::DXF(GeometryEngineNameBasedInterface&, EngineDXFGenerator&) { return {}; }
void CFConstruction::AddToNeighborMap(GeometryEngineNameBasedInterface&, EngineSVGGenerator&) {}
void CFConstruction::UpdateModel(GeometryEngineNameBasedInterface&) {}
std::int32_t CFConstruction::CountParameters() { return 0; }
void CFConstruction::UpdateFromParameters(CFModelParameters&) {}
void CFConstruction::GetParameterValues(CFModelParametersSettable&) {}
std::int32_t CFConstruction::CountUnconstructible(GeometryEngineNameBasedInterface&) { return 0; }
bool CFConstruction::haveBounds(GeometryEngineNameBasedInterface&, double&, double&, double&, double&) { return false; }
bool CFConstruction::haveCurveBounds(GeometryEngineNameBasedInterface&, double, double, double, double, double&,
                                     double&, double&, double&) {
    return false;
}
void CFConstruction::setBoundsToViewport(double, double) {}
double CFConstruction::Score(GeometryEngineNameBasedInterface&) { return 0.0; }
bool CFConstruction::DefinesParallel(CEString&, CEString&) { return false; }
void CFConstruction::SetParallelClass(std::int32_t) {}
void CFConstruction::SetAllowConcavityFlags(CFLocationConstraintList&) {}
bool CFConstruction::isTransform() { return false; }
bool CFConstruction::IsEliminated(GeometryEngineNameBasedInterface&) { return true; }
CEString CFConstruction::Name() { return m_name; }
bool CFConstruction::DefinesObject(const CEString& name) { return m_name == name; }
// Ignores the request by default. An override that renames the element has to go through
// SetNameField, or the index keeps the old name.
void CFConstruction::SetName(const CEString&) {}
void CFConstruction::SetConstraintName(const CEString&) {}
void CFConstruction::UpdateVariable(GeometryEngineNameBasedInterface&) {}
void CFConstruction::OnUpdateVariable(const CEString&, double, double, double, bool) {}
// The neutral answer is the text None, not an empty string, so a test for emptiness does not
// recognise it.
CEString CFConstruction::EquivalentEquation() { return CEString(L"None"); }
AuditKind CFConstruction::FigureRelation() const { return AuditKind::unlisted; }
void CFConstruction::AddToLocationEngine(GeometryEngineNameBasedInterface&, LocationEngine*, CEStringIntMap&) {}
void CFConstruction::AddRulesToLocationEngine(CFModel&, GeometryEngineNameBasedInterface&, LocationEngine*,
                                              CEStringIntMap&) {}
void CFConstruction::UpdateFromLocationEngine(GeometryEngineNameBasedInterface&, LocationEngine*, CEStringIntMap&) {}
void CFConstruction::UpdateLocationEngine(GeometryEngineNameBasedInterface&, LocationEngine*, CEStringIntMap&) {}

// ---- CFConstraint ----

CFConstraint::CFConstraint() : CFConstruction(CEString()) {}
std::int32_t CFConstraint::Phase() { return 3; }
bool CFConstraint::isConstraint() { return true; }

geometry_type CFConstraint::GeneratesType(const CEString& name) {
    return name == NameField() ? kConstraintGeometryType : 0;
}

// False only when the engine holds an object under the constraint's name and that object is not
// eliminated. An unnamed constraint, a missing engine and a failed lookup all count as eliminated.
// The handle is tested before it is dereferenced.
bool CFConstraint::IsEliminated(GeometryEngineNameBasedInterface& nbi) {
    if (NameField().empty()) return true;
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return true;
    SCGObject object = engine->LookupObject(NameField());
    return !object.get() || object->eliminated();
}

void CFConstraint::SetConstraintName(const CEString& name) {
    SetNameField(name);
    // Compares with the program's name, so SetProgramName has to run first. With program name c1,
    // setting c1 leaves the flag false, while setting C0 makes it true and Label() then returns
    // c1. An empty name clears the flag.
    m_engine_named = !name.empty() && name != ProgramName();
}

void CFConstraint::ApplyDefaults(const CFStyleMap& defaults, CFModel&) {
    ApplyCategoryDefault(defaults, CFStyleCategory::constraint);
}

// ---- CFConstructionAndConstraint ----

CFConstructionAndConstraint::CFConstructionAndConstraint(const CEString& name, const CFStyle* style)
    : CFConstruction(name, style) {}

bool CFConstructionAndConstraint::isConstraint() { return true; }
// Kept apart from the name field, which still names the constructed object; hence neither the
// index nor the engine-named flag is touched.
void CFConstructionAndConstraint::SetConstraintName(const CEString& name) { m_constraint_name = name; }

// The base call comes first because the visibility test at the end reads the element's own style
// after its defaults are in. The constraint style gets its defaults separately, from the
// constraint category.
void CFConstructionAndConstraint::ApplyDefaults(const CFStyleMap& defaults, CFModel& model) {
    CFConstruction::ApplyDefaults(defaults, model);
    const auto it = defaults.find(CFStyleCategory::constraint);
    m_constraint_style.ApplyUnder(it == defaults.end() ? CFStyle() : it->second);
    // An invisible construction hides its constraint marks unless a command showed them.
    if (!Style().visible && !m_constraint_style.visible_set) m_constraint_style.visible = false;
}

// ---- CFMechanicalConstruction ----

CFMechanicalConstruction::CFMechanicalConstruction(const CEString& name, const CFStyle* style)
    : CFConstruction(name, style) {}

void CFMechanicalConstruction::ApplyDefaults(const CFStyleMap& defaults, CFModel&) {
    // Without this test the helper would lay a plain CFStyle under the element; here a missing
    // mechanical entry leaves the style as it was.
    if (defaults.find(CFStyleCategory::mechanical) == defaults.end()) return;
    ApplyCategoryDefault(defaults, CFStyleCategory::mechanical);
}

// ---- CFConstructionList ----

CFConstructionList::~CFConstructionList() { clear(); }

// The list takes ownership, so the element must come from new and be in no other owning list. A
// null must not be added, since walks and clear() take null as the end.
void CFConstructionList::add(CFConstruction* element) { Append(element); }
void CFConstructionList::add_to_head(CFConstruction* element) { Insert(element); }

CFConstruction* CFConstructionList::head() {
    // Restarts the single shared cursor, which is bound to no list until this first runs; calling
    // head() again abandons the walk in progress.
    m_cursor = SCListIterator(*this);
    return next();
}

CFConstruction* CFConstructionList::next() { return static_cast<CFConstruction*>(m_cursor.Next()); }

void CFConstructionList::clear() {
    // Detaches the cursor before the elements go, so that it keeps no position in a list being
    // emptied. Each element is then taken off the list before its virtual destructor runs.
    m_cursor = SCListIterator(static_cast<const SCList*>(nullptr));
    while (void* item = Get()) delete static_cast<CFConstruction*>(item);
}
