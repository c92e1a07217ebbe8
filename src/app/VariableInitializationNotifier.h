#pragma once

// Writes the opening lines of the page's recalculation code: each free
// variable the solver introduced is computed back from the current state of
// the page's objects (a point's coordinates, a circle's radius, a line's
// direction and offset, ...). One notifier serves one replay of the
// engine's record of added variables.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "symgeometry/AddedVariableNotifier.h"

class AppletGeometryObject;
class AppletGeometryPoint;
class GeometryAppletModel;
class GeometryEngine;
class SCGObject;
class codefragment;
class gobject;
class s_line;

// The page names of variables, kept across the replays of one record: printing a name costs more
// than the rest of a look-up, and a re-solved part replays the whole record. Each entry holds its
// node, so that no other node takes that address while the names are kept. Looked up, never
// iterated.
struct PageNameCache {
    std::unordered_map<RValue const*, std::pair<SymScalar, CEString>> names;
};

class VariableInitializationNotifier : public AddedVariableNotifier {
public:
    VariableInitializationNotifier(codefragment& fragment, GeometryAppletModel* model, bool assignments_only)
        : m_fragment(fragment), m_model(model), m_assignments_only(assignments_only) {}
    // Whether an angle read back from the objects is taken on the turn nearest its last value (the
    // page library's qzAngleNear, which keeps it where the vector has no length); without it,
    // atan2's own turn (for hosts without the library).
    void KeepAngleTurns(bool keep) { m_keep_turns = keep; }
    ~VariableInitializationNotifier() override;

    void NotifyDistance(SCGObject const& p, SCGObject const& q, SymScalar const& d) override;
    void NotifyDistanceAlongLine(SCGObject const& p, SCGObject const& q, SCGObject const& l,
                                 SymScalar const& d) override;
    void NotifyAngle(SCGObject const& a, SCGObject const& b, SymScalar const& t) override;
    void NotifyRadius(SCGObject const& c, SymScalar const& r) override;
    void NotifyCoordinates(SCGObject const& p, SymVector const& v) override;
    void NotifyPointProportionAlongCurve(SCGObject const& p, SCGObject const& c, SymScalar const& t) override;
    void NotifyLinePointDirection(SCGObject const& l, SymPoint const& p, SymScalar const& t, bool with_point) override;
    void NotifyLineCDirection(SCGObject const& l, SymScalar const& c, SymScalar const& t) override;

    // name = value; "let " the first time unless assignments only.
    void Declare(CEString const& name, CEString const& value);
    // name = the angle atan2 gives, on the turn nearest the variable's last value: the figure's
    // formulas may hold half angles, which a turn more or less sends to the other branch.
    void DeclareAngle(CEString const& name, CEString const& y, CEString const& x, SymScalar const& variable);
    // The normalised normal b + "AA", b + "BB" of the bisector of p and q,
    // b = p's name + q's name + "pb", turned to agree with the line's normal.
    void AddBisectorJavaScriptABCDeclarations(AppletGeometryPoint* p, AppletGeometryPoint* q, codefragment& fragment,
                                              s_line line, bool with_constant);

    CEStringList const& DeclaredNames() const { return m_declared; }
    // The page names of the points whose variables were read from where they stand against
    // another part (a point's bearing from a centre, its distance from a point, its place along a
    // line), in the record's order, each once.
    std::vector<CEString> const& PlacedPoints() const { return m_placed; }
    // Only the variables of these page names are computed back; not owned,
    // null for every variable. A re-solved part of the figure reads only its own.
    void OnlyFor(std::unordered_set<CEString> const* names) { m_only = names; }
    // Where the page names of the variables are kept; not owned, null to print each afresh.
    void NamesFrom(PageNameCache* names) { m_names = names; }

private:
    AppletGeometryObject* AppletObjectOf(SCGObject const& handle) const;
    bool Wanted(SymScalar const& variable) const;
    // Has the line object declare its unit coefficients, once per replay: a
    // second "let" of the same name would stop the whole page script.
    void AskLineCoefficients(AppletGeometryObject* line, gobject* engine_line, bool with_constant);
    void Placed(AppletGeometryObject const* point);
    // The names of a point's coordinates on the page: a drawn point's own, or, for a point the
    // page does not draw (the frame's start on its first free line), the variables of its
    // coordinates that this replay has computed back already. False for neither.
    bool PointNames(SCGObject const& p, CEString& x, CEString& y) const;

    // Not owned.
    codefragment& m_fragment;
    GeometryAppletModel* m_model;
    bool m_assignments_only;
    bool m_keep_turns = false;
    CEStringList m_declared;
    // The same names, for the look-up of each declaration.
    std::unordered_set<CEString> m_declared_set;
    std::vector<CEString> m_placed;
    std::unordered_set<CEString> m_placed_set;
    // Line object to whether its constant was declared too.
    std::map<AppletGeometryObject const*, bool> m_lines_asked;
    std::unordered_set<CEString> const* m_only = nullptr;
    PageNameCache* m_names = nullptr;
};

// The engine's record of added variables, taken once and kept with, for each
// notification, the page names of the variables whose wish decides whether a
// page computes anything from it. A re-solved part then replays only the
// notifications of its own names, in the record's order, instead of the
// whole record for every part: the page of a figure stays linear in it.
class AddedVariableIndex : public AddedVariableNotifier {
public:
    // The record as the engine holds it now; the same record taken again while it stands.
    void Take(GeometryEngine& engine);

    void NotifyDistance(SCGObject const& p, SCGObject const& q, SymScalar const& d) override;
    void NotifyDistanceAlongLine(SCGObject const& p, SCGObject const& q, SCGObject const& l,
                                 SymScalar const& d) override;
    void NotifyAngle(SCGObject const& a, SCGObject const& b, SymScalar const& t) override;
    void NotifyRadius(SCGObject const& c, SymScalar const& r) override;
    void NotifyCoordinates(SCGObject const& p, SymVector const& v) override;
    void NotifyPointProportionAlongCurve(SCGObject const& p, SCGObject const& c, SymScalar const& t) override;
    void NotifyLinePointDirection(SCGObject const& l, SymPoint const& p, SymScalar const& t, bool with_point) override;
    void NotifyLineCDirection(SCGObject const& l, SymScalar const& c, SymScalar const& t) override;

    // To the notifier, in the record's order, every notification that reads
    // a variable of one of the names. The same lines as the whole record
    // replayed to a VariableInitializationNotifier only for those names.
    void Replay(std::unordered_set<CEString> const& names, AddedVariableNotifier& to) const;

private:
    using Replayer = std::function<void(AddedVariableNotifier&)>;
    void Keep(std::initializer_list<SymScalar const*> variables, Replayer replay);

    std::vector<Replayer> m_records;
    // Page name to the notifications reading it, in record order; looked up, never iterated.
    std::unordered_map<CEString, std::vector<std::size_t>> m_by_name;
    // The record's version when taken; all ones before.
    std::uint64_t m_version = ~std::uint64_t(0);
    bool m_taken = false;
};
