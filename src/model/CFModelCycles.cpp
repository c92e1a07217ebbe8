#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "algebra/GeometryRValue.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFModel.h"
#include "model/FigureAudit.h"
#include "symgeometry/SymEdge.h"

namespace {

// A value read as factor * measure + offset, where measure is one length between two points or
// one angle at three, or a constant (no measure).
struct Linear {
    double factor = 0.0, offset = 0.0;
    std::wstring kind;
    std::vector<std::wstring> points;
    bool Constant() const { return kind.empty(); }
};

// Reads the few value texts whose relation to another line's value is plain: sums, products
// and quotients of numbers and of one measure. Any other text (a name, another function, a
// product of two measures) is not read, and its line is left to the layout.
class LinearReader {
public:
    explicit LinearReader(const std::wstring& text) : m_text(text) {}

    std::optional<Linear> Read() {
        std::optional<Linear> value = Sum();
        Skip();
        if (!value || m_at != m_text.size()) return std::nullopt;
        return value;
    }

private:
    void Skip() {
        while (m_at < m_text.size() && (m_text[m_at] == L' ' || m_text[m_at] == L'\t')) ++m_at;
    }
    bool Take(wchar_t c) {
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    static std::optional<Linear> Add(Linear a, Linear const& b, double sign) {
        if (!a.Constant() && !b.Constant() && (a.kind != b.kind || a.points != b.points)) return std::nullopt;
        if (a.Constant()) {
            a.kind = b.kind;
            a.points = b.points;
        }
        a.factor += sign * b.factor;
        a.offset += sign * b.offset;
        return a;
    }
    std::optional<Linear> Sum() {
        std::optional<Linear> value = Product();
        while (value) {
            double sign = 0.0;
            if (Take(L'+')) sign = 1.0;
            else if (Take(L'-')) sign = -1.0;
            else break;
            std::optional<Linear> next = Product();
            value = next ? Add(*value, *next, sign) : std::nullopt;
        }
        return value;
    }
    std::optional<Linear> Product() {
        std::optional<Linear> value = Unary();
        while (value) {
            if (Take(L'*')) {
                std::optional<Linear> next = Unary();
                if (!next || (!value->Constant() && !next->Constant())) return std::nullopt;
                Linear scaled = value->Constant() ? *next : *value;
                const double by = value->Constant() ? value->offset : next->offset;
                scaled.factor *= by;
                scaled.offset *= by;
                value = scaled;
            } else if (Take(L'/')) {
                std::optional<Linear> next = Unary();
                if (!next || !next->Constant() || next->offset == 0.0) return std::nullopt;
                value->factor /= next->offset;
                value->offset /= next->offset;
            } else {
                break;
            }
        }
        return value;
    }
    std::optional<Linear> Unary() {
        if (Take(L'-')) {
            if (++m_depth > kDeepest) return std::nullopt;
            std::optional<Linear> value = Unary();
            --m_depth;
            if (value) {
                value->factor = -value->factor;
                value->offset = -value->offset;
            }
            return value;
        }
        if (Take(L'+')) {
            if (++m_depth > kDeepest) return std::nullopt;
            std::optional<Linear> value = Unary();
            --m_depth;
            return value;
        }
        return Primary();
    }
    std::optional<Linear> Primary() {
        Skip();
        if (Take(L'(')) {
            // A value nested deeper than any written by hand is not read.
            if (++m_depth > kDeepest) return std::nullopt;
            std::optional<Linear> value = Sum();
            --m_depth;
            return value && Take(L')') ? value : std::nullopt;
        }
        if (m_at >= m_text.size()) return std::nullopt;
        const wchar_t c = m_text[m_at];
        if ((c >= L'0' && c <= L'9') || c == L'.') {
            const wchar_t* start = m_text.c_str() + m_at;
            wchar_t* end = nullptr;
            const double number = std::wcstod(start, &end);
            if (end == start || !std::isfinite(number)) return std::nullopt;
            m_at += static_cast<std::size_t>(end - start);
            Linear value;
            value.offset = number;
            return value;
        }
        const std::wstring name = Name();
        if (name != L"distance" && name != L"angle" && name != L"radius") return std::nullopt;
        if (!Take(L'(')) return std::nullopt;
        Linear value;
        value.kind = name;
        value.factor = 1.0;
        do {
            Skip();
            const std::wstring point = Name();
            if (point.empty()) return std::nullopt;
            value.points.push_back(point);
        } while (Take(L','));
        if (!Take(L')')) return std::nullopt;
        if (value.points.size() != (name == L"radius" ? 1u : name == L"distance" ? 2u : 3u)) return std::nullopt;
        return value;
    }
    std::wstring Name() {
        const std::size_t from = m_at;
        while (m_at < m_text.size() && (std::iswalnum(m_text[m_at]) || m_text[m_at] == L'_')) ++m_at;
        if (from < m_text.size() && m_text[from] >= L'0' && m_text[from] <= L'9') {
            m_at = from;
            return std::wstring();
        }
        return m_text.substr(from, m_at - from);
    }

    static constexpr int kDeepest = 64;
    const std::wstring& m_text;
    std::size_t m_at = 0;
    int m_depth = 0;
};

using Relation = CFModel::LengthRelation;

// The first relation, in line order, that closes a cycle of relations that cannot hold
// together, with the relations of the forest before it that join its ends: the lines of that
// cycle. Round a cycle a measure is given by itself as K * measure + C: with K = 1 and C other
// than naught no value meets it; with K other than 1 one value does, which has no figure where a
// length of the cycle is then naught or below (all of them naught where C is naught at every
// step). Empty where no cycle is of either kind.
std::vector<CFConstruction*> FirstOpenCycle(std::vector<Relation> const& relations, std::size_t nodes) {
    // The forest of relations kept so far, each node's relations by index.
    std::vector<std::vector<std::size_t>> forest(nodes);
    for (std::size_t r = 0; r < relations.size(); ++r) {
        const Relation& relation = relations[r];
        // The path from relation.to to relation.from through the forest, by breadth first.
        std::vector<std::size_t> via(nodes, relations.size());
        std::vector<char> seen(nodes, 0);
        std::vector<std::size_t> queue{relation.to};
        seen[relation.to] = 1;
        for (std::size_t q = 0; q < queue.size() && !seen[relation.from]; ++q)
            for (std::size_t e : forest[queue[q]]) {
                const std::size_t next = relations[e].from == queue[q] ? relations[e].to : relations[e].from;
                if (seen[next]) continue;
                seen[next] = 1;
                via[next] = e;
                queue.push_back(next);
            }
        if (!seen[relation.from]) {
            forest[relation.from].push_back(r);
            forest[relation.to].push_back(r);
            continue;
        }
        // measure(from) = factor * measure(at) + offset along the path walked so far.
        double factor = 1.0, offset = 0.0, size = std::fabs(relation.offset);
        std::vector<CFConstruction*> cycle{relation.element};
        // The factor and the offset at each node of the path, from its start.
        std::vector<std::pair<double, double>> walked;
        for (std::size_t at = relation.from; at != relation.to;) {
            const Relation& step = relations[via[at]];
            walked.emplace_back(factor, offset);
            size += std::fabs(step.offset) * std::max(1.0, std::fabs(factor));
            if (step.from == at) {
                offset += factor * step.offset;
                factor *= step.factor;
                at = step.to;
            } else {
                offset -= factor * step.offset / step.factor;
                factor /= step.factor;
                at = step.from;
            }
            cycle.push_back(step.element);
        }
        walked.emplace_back(factor, offset);
        const bool same_factor = std::fabs(factor - relation.factor) <= 1e-9 * std::max(factor, relation.factor);
        if (same_factor) {
            if (std::fabs(offset - relation.offset) > 1e-9 * size) return cycle;
            continue;
        }
        // The one value that meets the cycle: every length of it must be above naught.
        const double to = (offset - relation.offset) / (relation.factor - factor);
        const double from = relation.factor * to + relation.offset;
        std::vector<double> lengths;
        double largest = size;
        for (auto const& [f, o] : walked) {
            lengths.push_back((from - o) / f);
            largest = std::max(largest, std::fabs(lengths.back()));
        }
        if (!std::isfinite(largest) ||
            std::any_of(lengths.begin(), lengths.end(), [&](double x) { return !(x > 1e-9 * largest); }))
            return cycle;
    }
    return {};
}

} // namespace

std::vector<CFModel::LengthRelation> CFModel::LengthRelations(std::vector<CFConstruction*> const& left,
                                                              std::vector<LengthNode>& nodes) {
    // The lengths between two points and the radii of circles each given by another, as a
    // positive multiple of it and a constant added.
    std::map<std::pair<std::wstring, std::wstring>, std::size_t> lengths;
    nodes.clear();
    // The length's node, by its measure and what it measures; none where that is not two
    // points or a circle.
    auto length = [&](const std::wstring& kind, std::vector<std::wstring> names) -> std::optional<std::size_t> {
        const geometry_type type = kind == L"radius" ? kTypeCircle : kTypePoint;
        for (const std::wstring& name : names)
            if (GeneratesType(CEString(name)) != type) return std::nullopt;
        std::sort(names.begin(), names.end());
        std::wstring key;
        for (const std::wstring& name : names) key += name + L",";
        const auto [at, added] = lengths.emplace(std::make_pair(kind, key), lengths.size());
        if (added) nodes.push_back({kind, names});
        return at->second;
    };
    std::vector<LengthRelation> relations;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled() || std::find(left.begin(), left.end(), element) != left.end()) continue;
        std::optional<Linear> value;
        std::optional<std::size_t> from;
        if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) {
            value = LinearReader(distance->m_value).Read();
            if (value) from = length(L"distance", {distance->m_first, distance->m_second});
        } else if (auto* radius = dynamic_cast<CFConstrainRadius*>(element)) {
            value = LinearReader(radius->m_value).Read();
            if (value) from = length(L"radius", {radius->m_circle});
        }
        if (!from || value->kind == L"angle" || value->Constant() || !(value->factor > 0.0)) continue;
        const std::optional<std::size_t> to = length(value->kind, value->points);
        if (to) relations.push_back({element, *from, *to, value->factor, value->offset});
    }
    return relations;
}

std::vector<CFModel::ElementOfLine> CFModel::CyclesWithoutFigure() {
    std::vector<CFConstruction*> left;
    for (;;) {
        // Lengths round a cycle whose factors multiply to 1 and whose constants do not cancel
        // have no value; round a cycle whose factors multiply to other than 1 they have one, and
        // no figure where a length of it is then naught or below (all of them naught round a
        // cycle of multiples alone: the points of each length one and each circle a point).
        std::vector<LengthNode> nodes;
        const std::vector<Relation> relations = LengthRelations(left, nodes);
        const std::vector<CFConstruction*> cycle = FirstOpenCycle(relations, nodes.size());
        if (cycle.empty()) break;
        left.insert(left.end(), cycle.begin(), cycle.end());
    }
    std::vector<ElementOfLine> elements;
    for (CFConstruction* element : left) {
        std::size_t nth = 0;
        for (CFConstructionList::Walk walk(m_constructions); CFConstruction* other = walk.next();) {
            if (other == element) {
                elements.push_back({element->GetLine(), nth});
                break;
            }
            if (other->GetLine() == element->GetLine()) ++nth;
        }
    }
    std::sort(elements.begin(), elements.end(), [](ElementOfLine const& a, ElementOfLine const& b) {
        return a.line != b.line ? a.line < b.line : a.nth < b.nth;
    });
    return elements;
}

bool CFModel::GivesLength(LengthNode const& node) {
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        std::vector<std::wstring> names;
        if (auto* distance = dynamic_cast<CFConstrainDistance*>(element); distance && node.kind == L"distance")
            names = {distance->m_first, distance->m_second};
        else if (auto* radius = dynamic_cast<CFConstrainRadius*>(element); radius && node.kind == L"radius")
            names = {radius->m_circle};
        std::sort(names.begin(), names.end());
        if (!names.empty() && names == node.names) return true;
    }
    return false;
}

void CFModel::HoldLengthCycles(GeometryEngineNameBasedInterface& nbi) {
    m_held_length_parts.clear();
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    std::vector<LengthNode> nodes;
    const std::vector<LengthRelation> relations = LengthRelations({}, nodes);
    // Each node of a part of the relations as slope * t + base in the length t of the part's
    // first node, by the relations of a tree of the part; the others each close a cycle.
    std::vector<char> reached(nodes.size(), 0);
    std::vector<double> slope(nodes.size(), 0.0), base(nodes.size(), 0.0);
    std::vector<std::vector<std::size_t>> at(nodes.size());
    for (std::size_t r = 0; r < relations.size(); ++r) {
        at[relations[r].from].push_back(r);
        at[relations[r].to].push_back(r);
    }
    for (std::size_t root = 0; root < nodes.size(); ++root) {
        if (reached[root]) continue;
        std::vector<std::size_t> part{root};
        std::vector<char> in_tree(relations.size(), 0);
        reached[root] = 1;
        slope[root] = 1.0;
        for (std::size_t q = 0; q < part.size(); ++q)
            for (std::size_t r : at[part[q]]) {
                const LengthRelation& relation = relations[r];
                const std::size_t node = part[q];
                const std::size_t next = relation.from == node ? relation.to : relation.from;
                if (reached[next]) continue;
                reached[next] = 1;
                in_tree[r] = 1;
                if (next == relation.from) {
                    slope[next] = relation.factor * slope[node];
                    base[next] = relation.factor * base[node] + relation.offset;
                } else {
                    slope[next] = slope[node] / relation.factor;
                    base[next] = (base[node] - relation.offset) / relation.factor;
                }
                part.push_back(next);
            }
        // The relations that close cycles: each fixes t, or holds at every t, or at none.
        std::optional<double> fixed;
        bool cycle = false, none = false;
        for (std::size_t r = 0; r < relations.size(); ++r) {
            const LengthRelation& relation = relations[r];
            if (in_tree[r] || std::find(part.begin(), part.end(), relation.from) == part.end()) continue;
            cycle = true;
            const double a = slope[relation.from] - relation.factor * slope[relation.to];
            const double b = base[relation.from] - relation.factor * base[relation.to] - relation.offset;
            const double size = std::fabs(slope[relation.from]) + std::fabs(relation.factor * slope[relation.to]);
            const double reach = std::fabs(base[relation.from]) + std::fabs(relation.factor * base[relation.to]) +
                                 std::fabs(relation.offset);
            if (std::fabs(a) > 1e-9 * size) {
                const double t = -b / a;
                if (fixed && std::fabs(*fixed - t) > 1e-9 * std::max(std::fabs(t), 1.0)) none = true;
                fixed = t;
            } else if (std::fabs(b) > 1e-9 * std::max(reach, 1.0)) {
                none = true;
            }
        }
        if (none) continue;
        // Every length above naught: t above the least such, the slopes being positive.
        HeldLengthPart held;
        held.fixed = fixed;
        held.least = -std::numeric_limits<double>::infinity();
        for (std::size_t node : part) {
            held.least = std::max(held.least, -base[node] / slope[node]);
            held.lengths.push_back({nodes[node], slope[node], base[node]});
        }
        for (const LengthRelation& relation : relations)
            if (const auto node = std::find(part.begin(), part.end(), relation.from); node != part.end())
                held.lines.emplace_back(relation.element, static_cast<std::size_t>(node - part.begin()));
        if (fixed && !(*fixed > held.least)) continue;
        if (held.lines.empty()) continue;
        // A chain without a cycle leaves the length no line gives to the figure: t is then where
        // the figure, laid out with the others held, measures it as the chain gives it.
        // A chain whose end another line gives, as no such multiple, is left to the rounds with it.
        if (!cycle) {
            for (std::size_t i = 0; i < part.size(); ++i)
                if (std::none_of(held.lines.begin(), held.lines.end(), [i](auto const& l) { return l.second == i; }))
                    held.unset = i;
            if (!held.unset || GivesLength(held.lengths[*held.unset].node)) continue;
            held.triangle = ClosingTriangle(held);
        }
        m_held_length_parts.push_back(held);
    }
    if (m_held_length_parts.empty()) engine->SetBeforeSolve(nullptr);
    else engine->SetBeforeSolve([this](GeometryEngine& solved, int attempt) { return HoldLengths(solved, attempt); });
}

std::optional<CFModel::HeldLengthPart::Triangle> CFModel::ClosingTriangle(HeldLengthPart const& part) {
    HeldLength const& unset = part.lengths[*part.unset];
    if (unset.node.kind != L"distance" || unset.node.names.size() != 2) return std::nullopt;
    // The lengths between points known in t: those of the chain, and those lines give as numbers.
    std::map<std::vector<std::wstring>, std::pair<double, double>> known;
    std::set<std::wstring> corners;
    for (HeldLength const& length : part.lengths)
        if (length.node.kind == L"distance") {
            known.emplace(length.node.names, std::make_pair(length.slope, length.base));
            corners.insert(length.node.names.begin(), length.node.names.end());
        }
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        auto* distance = dynamic_cast<CFConstrainDistance*>(element);
        if (!distance || element->IsDisabled()) continue;
        const std::optional<Linear> value = LinearReader(distance->m_value).Read();
        if (!value || !value->Constant() || !(value->offset > 0.0)) continue;
        std::vector<std::wstring> names{distance->m_first, distance->m_second};
        if (GeneratesType(CEString(names[0])) != kTypePoint || GeneratesType(CEString(names[1])) != kTypePoint ||
            names[0] == names[1])
            continue;
        std::sort(names.begin(), names.end());
        known.emplace(names, std::make_pair(0.0, value->offset));
        corners.insert(names.begin(), names.end());
    }
    auto side = [&](std::wstring a, std::wstring b) -> std::optional<std::pair<double, double>> {
        std::vector<std::wstring> names{std::move(a), std::move(b)};
        std::sort(names.begin(), names.end());
        const auto at = known.find(names);
        if (at == known.end()) return std::nullopt;
        return at->second;
    };
    const std::wstring& p = unset.node.names[0];
    const std::wstring& q = unset.node.names[1];
    for (const std::wstring& r : corners) {
        if (r == p || r == q) continue;
        const auto pr = side(p, r), qr = side(q, r);
        if (!pr || !qr) continue;
        HeldLengthPart::Triangle triangle{{p, q, r},
                                          {unset.slope, pr->first, qr->first},
                                          {unset.base, pr->second, qr->second},
                                          part.least,
                                          std::numeric_limits<double>::infinity()};
        // No side longer than the other two together: each a bound on t, or none where the
        // slopes cancel (a triangle flat at every t, or at none).
        bool none = false;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3, k = (i + 2) % 3;
            const double a = triangle.slope[i] - triangle.slope[j] - triangle.slope[k];
            const double b = triangle.base[j] + triangle.base[k] - triangle.base[i];
            const double size =
                std::fabs(triangle.slope[i]) + std::fabs(triangle.slope[j]) + std::fabs(triangle.slope[k]);
            const double reach =
                std::fabs(triangle.base[i]) + std::fabs(triangle.base[j]) + std::fabs(triangle.base[k]);
            if (std::fabs(a) <= 1e-12 * size) {
                if (b < -1e-9 * std::max(reach, 1.0)) none = true;
            } else if (a > 0.0) {
                triangle.hi = std::min(triangle.hi, b / a);
            } else {
                triangle.lo = std::max(triangle.lo, b / a);
            }
        }
        if (none || !std::isfinite(triangle.lo) ||
            triangle.lo > triangle.hi + 1e-9 * std::max(std::fabs(triangle.lo), 1.0))
            continue;
        triangle.hi = std::max(triangle.hi, triangle.lo);
        return triangle;
    }
    return std::nullopt;
}

namespace {

// Sets the value of a line that gives a length by another to slope * t + base.
void SetHeldLength(GeometryEngine& engine, CFConstruction* element, CFModel::HeldLength const& length, double t) {
    if (element->IsDisabled()) return;
    const CEString name = ConstraintObjectName(element);
    SCGObject object = name.empty() ? SCGObject() : engine.LookupObject(name);
    auto* quantity = object ? dynamic_cast<QuantitativeSymEdge*>(object.get()) : nullptr;
    if (!quantity) return;
    SymScalarList values;
    values.add(quantity->SymbolicQuantity());
    if (HoldMeasurements({&values})) quantity->SetQuantityRealValue(SCReal(length.slope * t + length.base));
}

// Takes t inside the values at which the triangle closes, clear of their ends where they are
// apart, and starts its corners where the triangle's sides at t put them: the third corner
// kept, the first along its side from it, the second on the side of that side it stands on.
// The solve then meets the unset length at t, whatever angle the start had (one past what
// the lengths at any t allow, or a triangle that is only flat). Answers t.
double PlaceTriangle(GeometryEngine& engine, CFModel::HeldLengthPart::Triangle const& triangle, double t) {
    if (std::isfinite(triangle.hi)) {
        const double margin = 0.1 * (triangle.hi - triangle.lo);
        t = std::clamp(t, triangle.lo + margin, triangle.hi - margin);
    } else {
        t = std::max(t, triangle.lo + 0.1 * std::max(std::fabs(triangle.lo), 1.0));
    }
    gpoint* corners[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCGObject object = engine.LookupObject(CEString(triangle.corners[i]));
        corners[i] = object ? dynamic_cast<gpoint*>(object.get()) : nullptr;
        if (!corners[i]) return t;
    }
    double sides[3];
    for (int i = 0; i < 3; ++i) sides[i] = std::max(triangle.slope[i] * t + triangle.base[i], 0.0);
    const s_point r = corners[2]->as_point(), p = corners[0]->as_point(), q = corners[1]->as_point();
    const double rx = r.x.AsDouble(), ry = r.y.AsDouble();
    double dx = p.x.AsDouble() - rx, dy = p.y.AsDouble() - ry;
    const double ex = q.x.AsDouble() - rx, ey = q.y.AsDouble() - ry;
    const double along = std::hypot(dx, dy);
    if (!std::isfinite(along) || !std::isfinite(ex) || !std::isfinite(ey)) return t;
    if (along > 1e-12) {
        dx /= along;
        dy /= along;
    } else {
        dx = 1.0;
        dy = 0.0;
    }
    // The angle at the third corner by the cosine rule, from its two sides and the unset one.
    const double across = sides[1] * sides[2];
    const double cosine =
        across > 0.0
            ? std::clamp((sides[1] * sides[1] + sides[2] * sides[2] - sides[0] * sides[0]) / (2.0 * across), -1.0, 1.0)
            : 1.0;
    const double sine = std::sqrt(std::max(0.0, 1.0 - cosine * cosine)) * (dx * ey - dy * ex < 0.0 ? -1.0 : 1.0);
    corners[0]->value().set_point(s_point(SCReal(rx + sides[1] * dx), SCReal(ry + sides[1] * dy)));
    corners[1]->value().set_point(
        s_point(SCReal(rx + sides[2] * (cosine * dx - sine * dy)), SCReal(ry + sides[2] * (sine * dx + cosine * dy))));
    return t;
}

} // namespace

bool CFModel::HoldLengths(GeometryEngine& engine, int attempt) {
    // The length of a node as the figure stands; none where its objects are not made.
    auto measured = [&](LengthNode const& node) -> std::optional<double> {
        std::vector<SCGObject> objects;
        for (const std::wstring& name : node.names) {
            SCGObject object = engine.LookupObject(CEString(name));
            if (!object || !object->exists()) return std::nullopt;
            objects.push_back(object);
        }
        const double length = node.kind == L"radius"
                                  ? objects[0]->radius().AsDouble()
                                  : std::hypot((objects[0]->as_point().x - objects[1]->as_point().x).AsDouble(),
                                               (objects[0]->as_point().y - objects[1]->as_point().y).AsDouble());
        return std::isfinite(length) ? std::optional<double>(length) : std::nullopt;
    };
    if (attempt > 0) {
        // Another attempt only where the figure as solved misses the unset length of a chain:
        // the next t by the secant through the last two attempts (the first step by the
        // figure's own measure), kept above the least.
        bool other = false;
        for (HeldLengthPart& part : m_held_length_parts) {
            if (!part.unset && !part.fixed && part.trials < 12) {
                // A free cycle the figure cannot close at t: shorter and longer by turns, the
                // distance from the least growing by a factor that meets no small ratio.
                bool missed = false;
                for (HeldLength const& length : part.lengths) {
                    const double held = length.slope * part.tried + length.base;
                    const std::optional<double> now = measured(length.node);
                    missed = missed || !now || !(std::fabs(*now - held) <= 1e-9 * std::max(std::fabs(held), 1.0));
                }
                if (!missed) continue;
                if (part.trials == 0) part.last_t = part.tried;
                ++part.trials;
                const double from = std::isfinite(part.least) ? part.least : 0.0;
                const double factor = std::pow(1.7, (part.trials + 1) / 2);
                const double gap = part.last_t - from;
                part.tried = from + (part.trials % 2 ? gap / factor : gap * factor);
                other = true;
                for (auto const& [element, index] : part.lines)
                    SetHeldLength(engine, element, part.lengths[index], part.tried);
                continue;
            }
            if (!part.unset) continue;
            HeldLength const& length = part.lengths[*part.unset];
            const double held = length.slope * part.tried + length.base;
            const std::optional<double> now = measured(length.node);
            if (!now || !std::isfinite(*now)) continue;
            const double miss = *now - held;
            if (std::fabs(miss) <= 1e-9 * std::max(std::fabs(held), 1.0)) continue;
            double t = part.tried + miss / length.slope;
            if (part.trials > 0 && part.last_miss != miss) {
                const double secant = part.tried - miss * (part.tried - part.last_t) / (miss - part.last_miss);
                if (std::isfinite(secant)) t = secant;
            }
            if (!(t > part.least)) t = part.least + (part.tried - part.least) * 0.5;
            part.last_t = part.tried;
            part.last_miss = miss;
            ++part.trials;
            part.tried = t;
            other = true;
            for (auto const& [element, index] : part.lines) SetHeldLength(engine, element, part.lengths[index], t);
        }
        return other;
    }
    for (HeldLengthPart& part : m_held_length_parts) {
        double t = 0.0;
        if (part.fixed) {
            t = *part.fixed;
        } else {
            // The free length nearest the figure's lengths as they stand.
            double num = 0.0, den = 0.0;
            for (HeldLength const& length : part.lengths)
                if (const std::optional<double> now = measured(length.node)) {
                    num += length.slope * (*now - length.base);
                    den += length.slope * length.slope;
                }
            t = den > 0.0 ? num / den : 1.0;
            if (!(t > part.least)) t = part.least + std::max(std::fabs(part.least), 1.0) * 0.5;
            if (part.triangle) t = PlaceTriangle(engine, *part.triangle, t);
        }
        part.tried = t;
        part.trials = 0;
        for (auto const& [element, index] : part.lines) SetHeldLength(engine, element, part.lengths[index], t);
    }
    return false;
}
