/*
 * Writes the model as one XML document by walking the construction list once per kind of output,
 * so that elements are grouped by kind and not by command. Points and segments come first, then
 * the axes, lines, circles, constraints, transformations and variables, and after the end matter
 * the query history. The passes for objects and constraints skip disabled elements, while the
 * transformation and query passes visit all of them. The generator is shared by all passes of a
 * document.
 */
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"
#include "output/EngineXMLGenerator.h"

namespace {

// One object or constraint pass: the enabled elements in command order, appended to text (the
// document itself, so that a figure of many elements is not copied once more as a whole).
template <class Operation>
void AppendEnabledPass(CEString& text, CFConstructionList& list, Operation operation) {
    for (CFConstruction* element : list)
        if (!element->IsDisabled()) text += operation(element);
}

// Same filter and order as AppendEnabledPass, but into a string of its own, for callers that want
// just one pass.
template <class Operation>
CEString EnabledPass(CFConstructionList& list, Operation operation) {
    CEString text;
    AppendEnabledPass(text, list, operation);
    return text;
}

// The passes by name, for the document and for the members that return one pass.
auto PointPass(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    // The returned lambda refers to the caller's engine and generator and copies neither, so it
    // must not outlive them. The same holds for the other four passes.
    return [&](CFConstruction* e) { return e->PointXML(nbi, generator); };
}
auto SegmentPass(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return [&](CFConstruction* e) { return e->SegmentXML(nbi, generator); };
}
auto LinePass(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return [&](CFConstruction* e) { return e->LineXML(nbi, generator); };
}
auto CirclePass(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return [&](CFConstruction* e) { return e->CircleXML(nbi, generator); };
}
auto ConstraintPass(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return [&](CFConstruction* e) { return e->ConstraintXML(nbi, generator); };
}

} // namespace

CEString CFModel::PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return EnabledPass(m_constructions, PointPass(nbi, generator));
}

CEString CFModel::SegmentXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return EnabledPass(m_constructions, SegmentPass(nbi, generator));
}

CEString CFModel::LineXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return EnabledPass(m_constructions, LinePass(nbi, generator));
}

CEString CFModel::CircleXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return EnabledPass(m_constructions, CirclePass(nbi, generator));
}

CEString CFModel::ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return EnabledPass(m_constructions, ConstraintPass(nbi, generator));
}

// Disabled transformations and images are written too.
CEString CFModel::TransformXML(GeometryEngineNameBasedInterface& /*nbi*/, EngineXMLGenerator& /*generator*/) {
    // For each transformation the whole list is searched again by its name, so the cost grows with
    // transformations times elements.
    CEString result;
    for (CFConstruction* transformation : m_constructions) {
        if (!transformation->isTransform()) continue;
        const CEString name = transformation->Name();
        result += transformation->TransformationXMLStart();
        // Collected separately so that all sources precede all images, in matching list order: if
        // A maps to D and B to E, the block reads A, B, D, E.
        CEString sources, images;
        for (CFConstruction* element : m_constructions) {
            sources += element->TransformApplicationXML(name, true);
            images += element->TransformApplicationXML(name, false);
        }
        result += sources + images + transformation->TransformationXMLEnd();
    }
    return result;
}

CEString CFModel::VariablesXML(GeometryEngineNameBasedInterface& /*nbi*/, EngineXMLGenerator& generator) {
    CEString text;
    for (const Variable& v : m_variables) text += generator.Variable(v.name, v.value, v.lower, v.upper, v.locked);
    return text;
}

CEString CFModel::QueryXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    CEString text(L"<query_history>\n");
    // The elements are queried inside the callback, so the measure server is available while they
    // produce their text. The surrounding history tags are written even when no element adds
    // anything.
    WithMeasureServer(nbi, [&] {
        for (CFConstruction* element : m_constructions) text += element->QueryXML(nbi, generator, *this);
    });
    text += L"</query_history>\n";
    return text;
}

// The sequence of the calls is the sequence of the sections in the document. Space is reserved up
// front from the element count: 100 elements ask for 1024 + 25600 = 26624 characters, and a longer
// document simply grows.
CEString CFModel::CreateXML(GeometryEngineNameBasedInterface& nbi) {
    EngineXMLGenerator generator;
    CEString document;
    // Most elements take a few hundred characters; one allocation serves most documents.
    document.reserve(1024 + 256 * static_cast<std::size_t>(m_constructions.Count()));
    document += generator.Introduction(m_title);
    AppendEnabledPass(document, m_constructions, PointPass(nbi, generator));
    AppendEnabledPass(document, m_constructions, SegmentPass(nbi, generator));
    // Both axes are written for every model, whatever its elements, and ahead of the model's own
    // lines.
    document += generator.XAxis();
    document += generator.YAxis();
    AppendEnabledPass(document, m_constructions, LinePass(nbi, generator));
    AppendEnabledPass(document, m_constructions, CirclePass(nbi, generator));
    AppendEnabledPass(document, m_constructions, ConstraintPass(nbi, generator));
    document += TransformXML(nbi, generator);
    document += VariablesXML(nbi, generator);
    // Only for its effect: open function graphs take the extent as their domain.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    GetBounds(nbi, minX, minY, maxX, maxY);
    document += generator.EndMatter(nbi.DegreeMode(), EngineXMLGenerator::Fixed(50), EngineXMLGenerator::Fixed(0),
                                    EngineXMLGenerator::Fixed(0));
    // The history follows the end matter but still lies inside the root element, which is closed
    // here and not by the generator.
    document += QueryXML(nbi, generator);
    document += L"</sg>\n";
    return document;
}
