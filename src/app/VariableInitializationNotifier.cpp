/*
 * Turns the variables the solver added back into script assignments computed from the page's
 * objects. During a replay each Notify method checks the name filter, looks up the page objects
 * behind the engine handles, and writes no value if one is missing or the variable is a compound
 * expression. Values go through Declare, whose set of names separates a first declaration from a
 * later assignment and lets PointNames use variables computed earlier in the same replay, so the
 * order of notifications matters. AddedVariableIndex takes the same notifications but stores them
 * as closures, which Replay sends on to another notifier.
 */
#include "app/VariableInitializationNotifier.h"

#include <algorithm>
#include <cmath>

#include "algebra/RValue.h"
#include "algebra/SymScalar.h"
#include "app/GeometryAppletModel.h"
#include "app/PageScript.h"
#include "codegen/CodeGenerator.h"
#include "engine/GeometryEngine.h"
#include "geometry/gcongruence.h"
#include "geometry/goblist.h"
#include "symgeometry/StoreAddedVariablesNotifier.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"

namespace {

constexpr int kPointKind = 7;

// The variable's page name becomes the left side of an assignment, so a compound or intermediate
// expression, or a value without a node, has to be turned away.
bool IsPlainVariable(SymScalar const& value) {
    RValue* node = value.GetRValue();
    return node && node->IsNonIntermediateVariable();
}

bool IsPoint(gobject* g) { return g && g->type() == kPointKind; }
bool IsLine(gobject* g) { return g && g->is_line(); }

CEString X(AppletGeometryObject const* o) { return o->m_name + CEString("X"); }
CEString Y(AppletGeometryObject const* o) { return o->m_name + CEString("Y"); }
CEString Suffixed(AppletGeometryObject const* o, char const* suffix) { return o->m_name + CEString(suffix); }

// The parentheses let callers multiply the result as it stands: (BX-AX)*(BX-AX).
CEString Difference(CEString const& a, CEString const& b) {
    return CEString("(") + a + CEString("-") + b + CEString(")");
}

} // namespace

VariableInitializationNotifier::~VariableInitializationNotifier() = default;

AppletGeometryObject* VariableInitializationNotifier::AppletObjectOf(SCGObject const& handle) const {
    return handle.get() && m_model ? m_model->ObjectOf(handle.get()) : nullptr;
}

// Without a filter every variable is wanted. The cache is keyed by node, so a value without one
// has its name printed afresh; otherwise the first look-up prints the name and later ones reuse
// it.
bool VariableInitializationNotifier::Wanted(SymScalar const& variable) const {
    if (!m_only) return true;
    RValue const* node = variable.GetRValue();
    if (!m_names || !node) return m_only->count(PageScriptName(variable)) > 0;
    auto found = m_names->names.find(node);
    if (found == m_names->names.end())
        found = m_names->names.emplace(node, std::make_pair(variable, PageScriptName(variable))).first;
    return m_only->count(found->second.second) > 0;
}

void VariableInitializationNotifier::Declare(CEString const& name, CEString const& value) {
    // The insertion itself tells whether the name is new. A first Declare of d gives "let d =
    // ...;" and a second "d = ...;", so a repeated name never gets a second "let"; with
    // assignments only, both lines lack it.
    if (m_declared_set.insert(name).second) {
        m_declared.Append(new CEString(name));
        m_fragment.Add((m_assignments_only ? CEString() : CEString("let ")) + name + CEString(" = ") + value +
                       CEString(";"));
        return;
    }
    m_fragment.Add(name + CEString(" = ") + value + CEString(";"));
}

void VariableInitializationNotifier::Placed(AppletGeometryObject const* point) {
    if (m_placed_set.insert(point->m_name).second) m_placed.push_back(point->m_name);
}

// On false, x and y keep what they held, so callers must test the result before using them.
bool VariableInitializationNotifier::PointNames(SCGObject const& p, CEString& x, CEString& y) const {
    if (!IsPoint(p.get())) return false;
    if (AppletGeometryObject* P = AppletObjectOf(p)) {
        x = X(P);
        y = Y(P);
        return true;
    }
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(p.get());
    if (!part) return false;
    SymPoint const at = part->AsPoint();
    if (!IsPlainVariable(at.x()) || !IsPlainVariable(at.y())) return false;
    CEString const u = PageScriptName(at.x()), v = PageScriptName(at.y());
    // Both names must have been declared earlier in this replay. Otherwise the script would read
    // coordinates that this section has not yet computed.
    if (!m_declared_set.count(u) || !m_declared_set.count(v)) return false;
    x = u;
    y = v;
    return true;
}

void VariableInitializationNotifier::DeclareAngle(CEString const& name, CEString const& y, CEString const& x,
                                                  SymScalar const& variable) {
    if (!m_keep_turns) {
        Declare(name, CEString("Math.atan2(") + y + CEString(",") + x + CEString(")"));
        return;
    }
    // The solved value is the fallback when the page holds no number yet; one that is not finite
    // cannot be printed as a number, so the text "undefined" stands in.
    SCReal const value = variable.RealValue();
    bool const finite = value.IsFinite() && std::isfinite(value.AsDouble());
    CEString const solved = finite ? PageScriptNumber(value) : CEString("undefined");
    // A first "let" has no last value but the solved one; an assignment reads the variable, which
    // may be a page global or a local of this section.
    bool const fresh = !m_assignments_only && !m_declared_set.count(name);
    // Reading a name inside its own "let" initialiser throws in JavaScript, even under typeof, so
    // a fresh name must get the solved number directly. For an existing t with solved value 1.5
    // the text is (typeof t === "number" ? t : 1.5).
    CEString const last = fresh ? solved
                                : CEString("(typeof ") + name + CEString(" === \"number\" ? ") + name +
                                      CEString(" : ") + solved + CEString(")");
    // A vector of no length (a circle shrunk to its centre, two points a distance of 0 apart) has no
    // direction: the angle it was read from stays, so that the figure grown again stands as before.
    Declare(name, CEString("qzAngleNear(") + y + CEString(", ") + x + CEString(", ") + last + CEString(")"));
}

// The first request for a line writes its coefficients and remembers whether the constant was
// among them. A later one writes nothing, unless it needs the constant and the earlier ones did
// without it.
void VariableInitializationNotifier::AskLineCoefficients(AppletGeometryObject* line, gobject* engine_line,
                                                         bool with_constant) {
    auto asked = m_lines_asked.find(line);
    if (asked == m_lines_asked.end()) {
        line->AddJavaScriptABCDeclarations(m_fragment, engine_line->as_line(), with_constant);
        m_lines_asked.emplace(line, with_constant);
        return;
    }
    if (!with_constant || asked->second) return;
    // The coefficients exist already: keep only the constant's line.
    codefragment again;
    // The scratch fragment takes over the indentation state, because its lines are copied as text
    // into the real one.
    again.indent_unit = m_fragment.indent_unit;
    again.level = m_fragment.level;
    line->AddJavaScriptABCDeclarations(again, engine_line->as_line(), true);
    // For a line named m the marker is "mCC =", and only the lines of the scratch text that
    // contain it are kept.
    CEString const marker = line->m_name + CEString("CC =");
    size_t start = 0;
    while (start < again.text.size()) {
        size_t end = again.text.find(L'\n', start);
        // The last line may lack a newline; its end is then the end of the text, and the step to
        // end + 1 finishes the loop.
        if (end == CEString::npos) end = again.text.size();
        CEString const text = again.text.substr(start, end - start);
        if (text.find(marker) != CEString::npos) m_fragment.text += text + CEString("\n");
        start = end + 1;
    }
    // Set so that a third request for the constant does not append its line again.
    asked->second = true;
}

void VariableInitializationNotifier::NotifyDistance(SCGObject const& p, SCGObject const& q, SymScalar const& d) {
    if (!Wanted(d)) return;
    AppletGeometryObject* Q = AppletObjectOf(q);
    CEString px, py;
    // q must be an object of the page, while p may also be known only through variables computed
    // earlier, which is why it goes through PointNames.
    if (!IsPoint(q.get()) || !Q || !IsPlainVariable(d) || !PointNames(p, px, py)) return;
    CEString const dx = Difference(X(Q), px);
    CEString const dy = Difference(Y(Q), py);
    Placed(Q);
    Declare(PageScriptName(d),
            CEString("Math.sqrt(") + dx + CEString("*") + dx + CEString("+") + dy + CEString("*") + dy + CEString(")"));
}

// The distance is signed. With (AA, BB) the unit normal, (BB, -AA) runs along the line, and d is
// the step from p to q projected on it. For the normal (0, 1) and a step of (3, 0), d = 3*1 - 0*0
// = 3; the opposite step gives -3.
void VariableInitializationNotifier::NotifyDistanceAlongLine(SCGObject const& p, SCGObject const& q, SCGObject const& l,
                                                             SymScalar const& d) {
    if (!Wanted(d)) return;
    AppletGeometryObject* P = AppletObjectOf(p);
    AppletGeometryObject* Q = AppletObjectOf(q);
    if (!IsPoint(p.get()) || !IsPoint(q.get()) || !P || !Q || !IsPlainVariable(d)) return;
    CEString const dx = Difference(X(Q), X(P));
    CEString const dy = Difference(Y(Q), Y(P));
    gobject* line = l.get();
    Placed(Q);
    if (IsLine(line)) {
        AppletGeometryObject* L = AppletObjectOf(l);
        if (!L) return;
        // Only the direction enters the formula, so the constant is not requested. The
        // coefficients must be written before the line that reads them.
        AskLineCoefficients(L, line, false);
        Declare(PageScriptName(d),
                dx + CEString("* ") + Suffixed(L, "BB") + CEString("-") + dy + CEString("*") + Suffixed(L, "AA"));
        return;
    }
    auto* congruence = dynamic_cast<gcongruence3*>(line);
    if (!congruence) return;
    // m_model cannot be null here: AppletObjectOf returned objects for p and q, which it does only
    // with a model.
    auto* U = dynamic_cast<AppletGeometryPoint*>(m_model->ObjectOf(congruence->far1()));
    auto* V = dynamic_cast<AppletGeometryPoint*>(m_model->ObjectOf(congruence->far2()));
    if (!U || !V) return;
    // The engine's line is passed on for its orientation, since a normal turned the other way
    // would flip the sign of d.
    AddBisectorJavaScriptABCDeclarations(U, V, m_fragment, line->as_line(), false);
    CEString const b = U->m_name + V->m_name + CEString("pb");
    Declare(PageScriptName(d), dx + CEString("* ") + b + CEString("BB-") + dy + CEString("*") + b + CEString("AA"));
}

// The angle is that of the vector from a to b. If a is a congruence, its defining point serves as
// the start, but only for gcongruence3 and gcongruence4; any other kind leaves the variable
// unwritten.
void VariableInitializationNotifier::NotifyAngle(SCGObject const& a, SCGObject const& b, SymScalar const& t) {
    if (!Wanted(t)) return;
    if (!IsPoint(b.get()) || !IsPlainVariable(t)) return;
    CEString ax, ay;
    bool from = false;
    if (IsPoint(a.get())) {
        from = PointNames(a, ax, ay);
    } else if (auto* congruence = dynamic_cast<gcongruence*>(a.get())) {
        bool const two_segments = dynamic_cast<gcongruence3*>(congruence) || dynamic_cast<gcongruence4*>(congruence);
        gobject* defining = two_segments ? congruence->defining_gpoint() : nullptr;
        if (AppletGeometryObject* A = defining ? m_model->ObjectOf(defining) : nullptr) {
            ax = X(A);
            ay = Y(A);
            from = true;
        }
    }
    AppletGeometryObject* B = AppletObjectOf(b);
    if (!from || !B) return;
    Placed(B);
    // The vertical difference comes first, as atan2 expects: from (1, 1) to (1, 3) the arguments
    // are 2 and 0, which gives a quarter turn.
    DeclareAngle(PageScriptName(t), Y(B) + CEString("-") + ay, X(B) + CEString("-") + ax, t);
}

void VariableInitializationNotifier::NotifyRadius(SCGObject const& c, SymScalar const& r) {
    if (!Wanted(r)) return;
    AppletGeometryObject* C = AppletObjectOf(c);
    if (!C || !IsPlainVariable(r)) return;
    Declare(PageScriptName(r), Suffixed(C, "R"));
}

void VariableInitializationNotifier::NotifyCoordinates(SCGObject const& p, SymVector const& v) {
    // The coordinates are written as a pair, so a wish for either one brings both.
    if (!Wanted(v.x()) && !Wanted(v.y())) return;
    AppletGeometryObject* P = AppletObjectOf(p);
    if (!IsPoint(p.get()) || !P || !IsPlainVariable(v.x()) || !IsPlainVariable(v.y())) return;
    Declare(PageScriptName(v.x()), X(P));
    Declare(PageScriptName(v.y()), Y(P));
}

// The value is the point's position projected on the direction (BB, -AA), measured from the foot
// of the perpendicular from the origin. On the line y = 2 with normal (0, 1), the point (5, 2)
// gives 5*1 - 2*0 = 5.
void VariableInitializationNotifier::NotifyPointProportionAlongCurve(SCGObject const& p, SCGObject const& c,
                                                                     SymScalar const& t) {
    if (!Wanted(t)) return;
    AppletGeometryObject* P = AppletObjectOf(p);
    AppletGeometryObject* C = AppletObjectOf(c);
    if (!IsPlainVariable(t) || !P || !C || !IsPoint(p.get()) || !IsLine(c.get())) return;
    AskLineCoefficients(C, c.get(), false);
    Placed(P);
    Declare(PageScriptName(t),
            X(P) + CEString("* ") + Suffixed(C, "BB") + CEString("-") + Y(P) + CEString("*") + Suffixed(C, "AA"));
}

void VariableInitializationNotifier::NotifyLineCDirection(SCGObject const& l, SymScalar const& c, SymScalar const& t) {
    if (!Wanted(c) && !Wanted(t)) return;
    AppletGeometryObject* L = AppletObjectOf(l);
    if (!IsLine(l.get()) || !L || !IsPlainVariable(c) || !IsPlainVariable(t)) return;
    // The constant is requested because c is read from it. For x = 3 with AA = 1, BB = 0 and CC =
    // -3, the normal's angle t is 0 and c is -3.
    AskLineCoefficients(L, l.get(), true);
    DeclareAngle(PageScriptName(t), Suffixed(L, "BB"), Suffixed(L, "AA"), t);
    Declare(PageScriptName(c), Suffixed(L, "CC"));
}

void VariableInitializationNotifier::NotifyLinePointDirection(SCGObject const& l, SymPoint const& p, SymScalar const& t,
                                                              bool with_point) {
    // Without with_point the coordinates of p are not written, so a wish for them alone does not
    // count.
    if (!Wanted(t) && !(with_point && (Wanted(p.x()) || Wanted(p.y())))) return;
    AppletGeometryObject* L = AppletObjectOf(l);
    if (!IsLine(l.get()) || !L || !IsPlainVariable(p.x()) || !IsPlainVariable(p.y()) || !IsPlainVariable(t)) return;
    AskLineCoefficients(L, l.get(), true);
    DeclareAngle(PageScriptName(t), Suffixed(L, "BB"), Suffixed(L, "AA"), t);
    if (!with_point) return;
    // The foot of the perpendicular from the origin onto the line.
    Declare(PageScriptName(p.x()), CEString("-") + Suffixed(L, "CC") + CEString(" * ") + Suffixed(L, "AA"));
    // For the line x = 3, with coefficients 1, 0 and -3, the two formulas give 3*1 = 3 and 3*0 =
    // 0, the foot (3, 0).
    Declare(PageScriptName(p.y()), CEString("-") + Suffixed(L, "CC") + CEString(" * ") + Suffixed(L, "BB"));
}

void VariableInitializationNotifier::AddBisectorJavaScriptABCDeclarations(AppletGeometryPoint* p,
                                                                          AppletGeometryPoint* q,
                                                                          codefragment& fragment, s_line line,
                                                                          bool with_constant) {
    gobject* ep = EngineObjectOf(*p);
    gobject* eq = EngineObjectOf(*q);
    // The bisector's normal runs from p to q; coincident points keep (1, 0).
    double nx = 1.0, ny = 0.0;
    if (ep && eq) {
        s_point const a = ep->as_point();
        s_point const b = eq->as_point();
        double const dx = (b.x - a.x).AsDouble(), dy = (b.y - a.y).AsDouble();
        // Below this threshold the length is too small to divide by, and the default normal stays.
        if (std::fabs(dx) >= 1e-12 || std::fabs(dy) >= 1e-12) {
            double const length = std::hypot(dx, dy);
            nx = dx / length;
            ny = dy / length;
        }
    }
    // The engine's current positions settle the orientation once, while the script is written; the
    // page itself does not test it again. With p at (0, 0), q at (4, 0) and a line normal of (-1,
    // 0) the product is -1, so the ends swap, AA starts as 0 - 4 = -4 and normalises to -1.
    bool const agrees = nx * line.normal.x.AsDouble() + ny * line.normal.y.AsDouble() > 0;
    CEString const b = p->m_name + q->m_name + CEString("pb");
    CEString const aa = b + CEString("AA"), bb = b + CEString("BB"), len = b + CEString("len");
    AppletGeometryPoint* from = agrees ? p : q;
    AppletGeometryPoint* to = agrees ? q : p;
    // AA and BB hold the raw difference until the length has been taken. If the same pair comes up
    // again, Declare drops the "let" and the three values are simply computed anew.
    Declare(aa, X(to) + CEString("-") + X(from));
    Declare(bb, Y(to) + CEString("-") + Y(from));
    Declare(len,
            CEString("Math.sqrt(") + aa + CEString("*") + aa + CEString("+") + bb + CEString("*") + bb + CEString(")"));
    // Declare writes to the notifier's own fragment and these lines to the one passed in, so the
    // two must be the same object for the division to follow the length.
    fragment.Add(aa + CEString("=") + aa + CEString("/") + len + CEString(";"));
    fragment.Add(bb + CEString("=") + bb + CEString("/") + len + CEString(";"));
    // The bisector passes through the midpoint: a x + b y + c = 0 there.
    if (with_constant)
        Declare(b + CEString("CC"), CEString("-(") + aa + CEString("*(") + X(p) + CEString("+") + X(q) +
                                        CEString(")+") + bb + CEString("*(") + Y(p) + CEString("+") + Y(q) +
                                        CEString("))/2"));
}

// ---- the record, indexed by page name ----

void AddedVariableIndex::Take(GeometryEngine& engine) {
    auto* store = dynamic_cast<StoreAddedVariablesNotifier*>(engine.SymbolicModel().Notifier());
    std::uint64_t const version = store ? store->Records().version() : ~std::uint64_t(0);
    // An unchanged version means the stored closures still match the record. Without a storing
    // notifier there is no version to compare, so every call reads the record anew.
    if (m_taken && store && version == m_version) return;
    m_records.clear();
    m_by_name.clear();
    // The engine calls back into the Notify methods below, which refill both containers; they were
    // emptied first so that indices start at 0 again.
    engine.GetAddedVariableNotifications(*this);
    m_version = version;
    m_taken = true;
}

void AddedVariableIndex::Keep(std::initializer_list<SymScalar const*> variables, Replayer replay) {
    std::size_t const index = m_records.size();
    m_records.push_back(std::move(replay));
    for (SymScalar const* variable : variables) {
        std::vector<std::size_t>& readers = m_by_name[PageScriptName(*variable)];
        // Two variables of one notification may share a page name. Indices only grow, so a
        // duplicate could only be the last entry, and checking that one keeps each list ascending
        // and free of repeats.
        if (readers.empty() || readers.back() != index) readers.push_back(index);
    }
}

void AddedVariableIndex::Replay(std::unordered_set<CEString> const& names, AddedVariableNotifier& to) const {
    std::vector<std::size_t> picked;
    for (CEString const& name : names) {
        auto found = m_by_name.find(name);
        if (found != m_by_name.end()) picked.insert(picked.end(), found->second.begin(), found->second.end());
    }
    // The names come in hash order and one notification may be listed under several of them. Lists
    // {0, 3} and {1, 3} merge to 0, 1, 3, so each closure runs once and variables that later ones
    // rely on are computed first.
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    for (std::size_t index : picked) m_records[index](to);
}

void AddedVariableIndex::NotifyDistance(SCGObject const& p, SCGObject const& q, SymScalar const& d) {
    // The closure captures copies, since it runs long after the references passed in here may have
    // ended.
    Keep({&d}, [p, q, d](AddedVariableNotifier& to) { to.NotifyDistance(p, q, d); });
}

void AddedVariableIndex::NotifyDistanceAlongLine(SCGObject const& p, SCGObject const& q, SCGObject const& l,
                                                 SymScalar const& d) {
    Keep({&d}, [p, q, l, d](AddedVariableNotifier& to) { to.NotifyDistanceAlongLine(p, q, l, d); });
}

void AddedVariableIndex::NotifyAngle(SCGObject const& a, SCGObject const& b, SymScalar const& t) {
    Keep({&t}, [a, b, t](AddedVariableNotifier& to) { to.NotifyAngle(a, b, t); });
}

void AddedVariableIndex::NotifyRadius(SCGObject const& c, SymScalar const& r) {
    Keep({&r}, [c, r](AddedVariableNotifier& to) { to.NotifyRadius(c, r); });
}

void AddedVariableIndex::NotifyCoordinates(SCGObject const& p, SymVector const& v) {
    // Keep takes addresses, so the coordinates need named locals that last until it returns; it
    // does not hold on to the pointers.
    SymScalar const x = v.x(), y = v.y();
    Keep({&x, &y}, [p, v](AddedVariableNotifier& to) { to.NotifyCoordinates(p, v); });
}

void AddedVariableIndex::NotifyPointProportionAlongCurve(SCGObject const& p, SCGObject const& c, SymScalar const& t) {
    Keep({&t}, [p, c, t](AddedVariableNotifier& to) { to.NotifyPointProportionAlongCurve(p, c, t); });
}

void AddedVariableIndex::NotifyLinePointDirection(SCGObject const& l, SymPoint const& p, SymScalar const& t,
                                                  bool with_point) {
    Replayer replay = [l, p, t, with_point](AddedVariableNotifier& to) {
        to.NotifyLinePointDirection(l, p, t, with_point);
    };
    // The index follows the test in VariableInitializationNotifier: without the point, only t
    // decides whether anything is written, so p's names are not listed.
    if (!with_point) {
        Keep({&t}, std::move(replay));
        return;
    }
    SymScalar const x = p.x(), y = p.y();
    Keep({&t, &x, &y}, std::move(replay));
}

void AddedVariableIndex::NotifyLineCDirection(SCGObject const& l, SymScalar const& c, SymScalar const& t) {
    // Listed under both names, because a wish for either one makes the notifier write both.
    Keep({&c, &t}, [l, c, t](AddedVariableNotifier& to) { to.NotifyLineCDirection(l, c, t); });
}
