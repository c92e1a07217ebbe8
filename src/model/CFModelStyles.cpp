// Display properties, category defaults and the last pass before the outputs.

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstruction.h"
#include "model/CFModel.h"

void CFModel::SetDisplayProperties(const std::vector<CEString>& names, const CFStyle& style) {
    for (const CEString& given : names) {
        const CEString name = PerhapsAddSegment(given);
        if (name == L"all") {
            CFConstructionList::Walk walk(m_constructions);
            while (CFConstruction* element = walk.next()) element->ApplyOver(name, style);
            continue;
        }
        CFConstruction* element = ConstructionFor(name);
        if (element) {
            element->ApplyOver(name, style);
        } else {
            AddError(new NonexistentError(given));
        }
    }
}

void CFModel::SetDefaultDisplayProperties(const std::vector<CEString>& categories, const CFStyle& style) {
    for (const CEString& word : categories) {
        if (word == L"all") {
            for (auto& entry : m_default_styles) entry.second.ApplyOver(style);
            return;
        }
        CFStyleCategory category;
        if (CFStyleCategoryFromString(word, category)) {
            // The map's own entry, or the default style when it has none.
            m_default_styles[category].ApplyOver(style);
        } else {
            AddError(new InvalidGeometryCategoryError(word));
        }
    }
}

void CFModel::ApplyDefaultStyles() {
    CFStyle& constraint_default = m_default_styles[CFStyleCategory::constraint];
    const bool constraint_visible = constraint_default.visible;
    const bool constraint_visible_set = constraint_default.visible_set;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (!element->isConstraint() || constraint_visible_set) {
            element->ApplyDefaults(m_default_styles, *this);
            continue;
        }
        bool all_shown = true;
        for (const CEString& ref : element->ReferencedObjects()) {
            if (!IsVisibleAndExists(ref)) {
                all_shown = false;
                break;
            }
        }
        if (all_shown) {
            element->ApplyDefaults(m_default_styles, *this);
            continue;
        }
        // A constraint on a hidden or missing object is hidden unless a command showed it.
        constraint_default.visible = false;
        constraint_default.visible_set = true;
        element->ApplyDefaults(m_default_styles, *this);
        constraint_default.visible = constraint_visible;
        constraint_default.visible_set = false;
    }
}

void CFModel::PrepareForOutput(GeometryEngineNameBasedInterface& nbi, bool solved) {
    AddMechanicsToNameBasedModel(nbi);
    const bool placed_held = LocationsHold(nbi);
    UpdateVariables(nbi);
    SetVariableValues(nbi);
    GeometryEngine* engine = nbi.GetGeometryEngine();
    // Once the budget is spent a solve of a large figure costs what a whole step of the search
    // does: one that would repeat the solve just made is left out. Mechanics, a simulation or
    // variables may have moved the figure since.
    bool moved = m_animation.simulation || !m_variables.empty();
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        moved = moved || dynamic_cast<CFMechanicalConstruction*>(element) != nullptr;
    if (engine && !(solved && LayoutOutOfTime() && !moved)) engine->ResolveConstraints(false);
    RestoreSketchesWhereLinesHold(nbi);
    if (placed_held && !LocationsHold(nbi)) PlaceWithValuesHeld(nbi);
    MeasureSharedVariables(nbi);
    MeasureLoneVariables(nbi);
    // The figure is final now: what it fails to meet is said, not drawn in silence.
    CheckSolvedConstraints(nbi);
    // The writers' frames and family members set the variables themselves from here on.
    nbi.ForgetGivenVariableValues();
    ApplyDefaultStyles();
}

// The layout searched with the program's values held, but a ranged parameter's value reaches
// the engine only here and may turn the figure so that a location line no longer holds. The
// search and the fit run again with the values held in every rebuild; a figure that met its
// lines with its values never comes here, so its output stays as it was.
void CFModel::PlaceWithValuesHeld(GeometryEngineNameBasedInterface& nbi) {
    if (LayoutOutOfTime()) return;
    m_values_held = true;
    OptimizeClarity(nbi);
    m_values_held = false;
    UpdateVariables(nbi);
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (engine) engine->ResolveConstraints(false);
    RestoreSketchesWhereLinesHold(nbi);
}
