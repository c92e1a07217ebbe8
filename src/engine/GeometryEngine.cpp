/*
 * Wires together the parts of the geometry engine, takes them apart again and manages the
 * generators of constraint names. Construction links the graph, the symbolic model and the
 * variable engine, then registers the places where a variable name can be taken, and only then
 * creates the name generators that draw against them. The evaluator is published last among these,
 * through a process-wide pointer. Teardown cuts the links between parts before the parts go, since
 * many of them hold raw pointers to each other. Two tables drive the name generators, and lookups
 * by kind answer null where a slot is empty.
 */
#include "engine/GeometryEngine.h"

#include "algebra/SymLookupMapNameSpace.h"
#include "engine/GeometryEngineEvaluator.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineSymbolicModelHooks.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymbolicEdgeReplacer.h"

namespace {

// A name space the array has no room for is dropped here, not leaked.
void AddNameSpace(NameSpaceArray& array, NameSpace* space) {
    if (!array.AddNameSpace(space)) delete space;
}

// A single-name generator: its kind and its symbols, after which come the
// first symbol's subscripted names.
struct SingleNameRow {
    int kind;
    wchar_t const* symbols;
};

constexpr wchar_t kTheta = 0x03B8;
constexpr wchar_t kPhi = 0x03C6;
constexpr wchar_t kPsi = 0x03C8;
constexpr wchar_t kOmega = 0x03C9;
constexpr wchar_t kAlpha = 0x03B1;
constexpr wchar_t kBeta = 0x03B2;
constexpr wchar_t kGamma = 0x03B3;
constexpr wchar_t kTau = 0x03C4;

// The closing 0 ends the string. Theta stands first, so it is also the symbol that receives
// subscripts.
constexpr wchar_t kGreekAngles[] = {kTheta, kPhi, kPsi, kOmega, kAlpha, kBeta, kGamma, 0};
constexpr wchar_t kOmegaOnly[] = {kOmega, 0};
constexpr wchar_t kAlphaOnly[] = {kAlpha, 0};
constexpr wchar_t kTauOnly[] = {kTau, 0};

// The kind is used directly as an array index without ValidKind, so each must stay below
// kConstraintNameKinds. A repeated kind would replace the earlier generator.
constexpr SingleNameRow kSingleNames[] = {
    {0, L"abcdefgh"}, {1, kGreekAngles}, {2, L"rstuv"},  {3, L"m"},   {9, L"ts"},       {11, L"n"},
    {13, L"m"},       {14, L"w"},        {15, L"I"},     {16, L"vw"}, {17, kOmegaOnly}, {18, L"a"},
    {19, kAlphaOnly}, {22, L"fg"},       {23, kTauOnly}, {24, L"k"},  {25, L"c"},       {26, L"L"},
};

// The name-set generators; kind 12 is indexed rather than subscripted.
struct NameSetRow {
    int kind;
    char const* letters;
};

// These go into a separate array, so kind 22 can have both a single-name generator and a name set.
constexpr NameSetRow kNameSets[] = {
    {4, "xy"}, {5, "uv"}, {6, "ABC"}, {7, "def"}, {8, "abcdef"}, {10, "mb"}, {20, "uv"}, {21, "ab"}, {22, "FG"},
};

constexpr int kIndexedNameSetKind = 12;

bool ValidKind(int kind) { return kind >= 0 && kind < GeometryEngine::kConstraintNameKinds; }

} // namespace

GeometryEngine::GeometryEngine()
    : m_variable_names(kVariableNameSpaces),
      m_object_names(kObjectNameSpaces),
      m_output_name_generator(&m_variable_names, CEString("z")),
      m_object_name_generator(&m_object_names),
      m_symbolic_model(&m_variable_names, &m_constraint_engine) {
    m_variable_engine.set_assignment_handler(new TestVariableAssignmentHandler);
    m_constraint_engine.set_symbolic_model(&m_symbolic_model);
    m_constraint_engine.set_name_generator(&m_object_name_generator);
    m_constraint_engine.set_edge_replacer(new SymbolicEdgeReplacer());
    m_symbolic_constructor = std::make_unique<SymGeometryConstructor>(&m_symbolic_model);
    m_constraint_engine.set_symbolic_constructor(m_symbolic_constructor.get());
    // The output generator already points to this array, and the array now refers back to the
    // generator, so the link can be made only once both members exist.
    AddNameSpace(m_variable_names, new ReferenceCountedNameSpace(&m_output_name_generator));
    AddNameSpace(m_variable_names, new SymScalarLookupMapNameSpace(&m_variable_engine.variable_map()));
    AddNameSpace(m_variable_names, new SymFunctionLookupMapNameSpace(&m_variable_engine.function_map()));
    CreateConstraintNameGenerators();
    m_evaluator = std::make_unique<GeometryEngineEvaluator>(this);
    // Must follow the creation of the evaluator, or a null pointer would be published.
    MakeActive();
    InstallSymbolicModelHooks();
    InstallHeldVariables();
}

GeometryEngine::~GeometryEngine() {
    // The generators hold a pointer to the variable name spaces, so they go while those still
    // exist.
    DeleteConstraintNameGenerators();
    // The graph outlives the model, the solver and the object-name generator;
    // nothing in its teardown may reach them.
    m_constraint_engine.set_symbolic_constructor(nullptr);
    m_constraint_engine.set_symbolic_model(nullptr);
    m_constraint_engine.set_name_generator(nullptr);
    // The held numbers are the graph's to read but are declared after it and destroyed before it,
    // so the link is cut here.
    m_constraint_engine.set_held_numbers(nullptr);
    m_symbolic_constructor.reset();
    m_variable_change_handler.reset();
    m_regenerate_variables_handler.reset();
    m_object_creation_handler.reset();
    // The comparison needs m_evaluator still set, so it comes before the reset. When another
    // engine is active, its evaluator stays installed.
    if (GeometryEvaluator::m_evaluator == m_evaluator.get()) GeometryEvaluator::m_evaluator = nullptr;
    m_evaluator.reset();
    // The members follow in reverse declaration order: the parallel-line
    // classes, the model, the registry, the generators, the name spaces, the
    // variable engine and the graph.
}

void GeometryEngine::MakeActive() { GeometryEvaluator::m_evaluator = m_evaluator.get(); }

// ---- constraint name generators ----

void GeometryEngine::CreateConstraintNameGenerators() {
    DeleteConstraintNameGenerators();
    NameSpace* space = &m_variable_names;
    // Kind 0 receives the symbols "abcdefgh" and the stem 'a' for its subscripted names.
    for (SingleNameRow const& row : kSingleNames)
        m_constraint_name_generators[row.kind] =
            std::make_unique<SymbolsThenSubscriptsNameGenerator>(CEString(row.symbols), row.symbols[0], space);
    // Kind 27 fills the last slot and uses a different generator class, so it stands outside the
    // table.
    m_constraint_name_generators[cnt_mechanics] = std::make_unique<SimpleNameGenerator>(space, CEString("ww"));
    for (NameSetRow const& row : kNameSets)
        m_constraint_name_array_generators[row.kind] =
            std::make_unique<SubscriptNameArrayGenerator>(CEString(row.letters), space);
    m_constraint_name_array_generators[kIndexedNameSetKind] =
        std::make_unique<IndexedNameArrayGenerator>(CEString("fg"), space);
}

void GeometryEngine::DeleteConstraintNameGenerators() {
    // Resetting leaves null slots, so lookups answer null until the generators are created again.
    for (auto& generator : m_constraint_name_generators) generator.reset();
    for (auto& generator : m_constraint_name_array_generators) generator.reset();
}

// Null comes either from a kind outside 0 to 27 or from an empty slot: kind 4 has no single-name
// generator but does have a name set. The engine keeps ownership, and the pointer is invalid once
// the generators are deleted or rebuilt.
NameGenerator* GeometryEngine::ConstraintNameGenerator(int kind) const {
    return ValidKind(kind) ? m_constraint_name_generators[kind].get() : nullptr;
}

SubscriptNameArrayGenerator* GeometryEngine::ConstraintNameArrayGenerator(int kind) const {
    return ValidKind(kind) ? m_constraint_name_array_generators[kind].get() : nullptr;
}
