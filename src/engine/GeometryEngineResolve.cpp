// The one solve protocol: variable values first, then the plan and its
// constructions; and the engine's keeping of its variable engine.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "algebra/GeometryRValue.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/figure_unit.h"
#include "geometry/geometry_type.h"
#include "geometry/gvariable.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

constexpr int kPointType = 7;
constexpr int kLineType = 8;

// The quantity part of a constraint whose scalar value may be set, with the
// sign type its value receives (0 none); null for any other object.
QuantitativeSymEdge* ScalarQuantityOf(gobject* g, int& sign) {
    sign = rv_sign_unknown;
    switch (g->type()) {
    case 45: {
        auto* distance = dynamic_cast<SymDistance*>(g);
        if (distance && distance->first() && distance->second() && distance->first()->type() == kPointType &&
            distance->second()->type() == kPointType)
            sign = rv_sign_positive;
        return distance;
    }
    case 54: sign = rv_sign_angle_0_pi; return dynamic_cast<SymAngle*>(g);
    case 55: return dynamic_cast<SymDirection*>(g);
    case 57: sign = rv_sign_positive; return dynamic_cast<SymRadius*>(g);
    case 80: return dynamic_cast<SymAnimation*>(g);
    // The angle of a rotation and the factor of a dilation, which may read the figure too.
    case kTypeRotation:
    case kTypeDilatation: return dynamic_cast<SymGCentralTransform*>(g);
    default: return nullptr;
    }
}

VectorSymEdge* VectorQuantityOf(gobject* g) {
    switch (g->type()) {
    case 73: return dynamic_cast<SymVectorDifference*>(g);
    case 86: return dynamic_cast<SymCoordinates*>(g);
    default: return nullptr;
    }
}

// The power of the figure's size that a constraint of the type given holds: 1 for a length, 0
// for an angle or a direction; -1 for a value of no size.
int SizePowerOf(int type) {
    switch (type) {
    case 45:
    case 57: return 1;
    case 54:
    case 55: return 0;
    default: return -1;
    }
}

// The range the rounds keep a directed angle's value in: naught to a full turn, the lines
// parallel at naught, at a half turn and at a full turn. An angle edge holds such a value,
// although the sign its value receives is that of an angle within the half turn.
constexpr int kSignDirectedAngle = rv_sign_angle_0_pi + 1;

// A directed angle's value brought into naught to a full turn: the value below naught that a
// line's value reads (a negative multiple of another angle) turns the lines as the value a full
// turn above it does.
double WithinFullTurn(double value) {
    const double turns = std::floor(value / (2 * M_PI));
    const double within = value - 2 * M_PI * turns;
    return within >= 2 * M_PI ? 0.0 : within;
}

// A measure of a value held, taken as the figure's turn of it nearest the value held where the
// value is a directed angle: a whole turn apart, the two are met alike.
double NearestTurn(int sign, double measured, double held) {
    if (sign != kSignDirectedAngle || !std::isfinite(measured) || !std::isfinite(held)) return measured;
    return held + std::remainder(measured - held, 2 * M_PI);
}

// A value read from the figure, as the figure's turn of it nearest the value held where the value
// is a directed angle: an angle is its value a whole turn aside, and one beyond the half turn is
// the angle the other way round (a reading of -30 degrees is 30 degrees), so that the reading and
// the angle turned the other way are met alike.
double NearestReading(int sign, double measured, double held) {
    if (sign != kSignDirectedAngle || !std::isfinite(measured) || !std::isfinite(held)) return measured;
    const double same = NearestTurn(sign, measured, held), other = NearestTurn(sign, -measured, held);
    return std::fabs(other - held) < std::fabs(same - held) ? other : same;
}

// A constraint value that measures the figure, as the last round held it and measured it, with
// the value the solve started from, the range the rounds keep it in (a sign type, or a directed
// angle) and the power of the size its constraint holds.
struct Remeasured {
    QuantitativeSymEdge* quantity;
    double held;
    double measured;
    double start;
    int sign;
    int power;
};

// Measures anew each constraint value that measures the figure, at the figure as solved;
// true when one of them changed, so that the figure solved does not meet it yet. A value that
// measures what its own line moves (a side given as a share of its polygon's perimeter) is met
// where the measure of the figure solved with it is the value itself: from the second round on
// the next value is the secant's root of that difference through the last two rounds, where the
// measure alone would close in on it slowly or not at all.
bool RemeasureValues(gob_list& members, std::vector<Remeasured>& last) {
    bool changed = false;
    for_each_live(members, [&changed, &last](gobject* g) {
        // A place or a vector given in components that read the figure: each component anew.
        if (VectorSymEdge* vector = VectorQuantityOf(g); vector && vector->ComponentCount() == 2) {
            SCReal numbers[2];
            bool moved = false;
            for (int i = 0; i < 2; ++i) {
                SymScalar component = vector->SymbolicComponentValue(i);
                const double before = vector->MeasureComponentRealValue(i).AsDouble();
                if (component.GetRValue() && RemeasureGeometry(component)) {
                    const double after = component.RealValue().AsDouble();
                    moved = moved || (std::isfinite(after) &&
                                      std::fabs(after - before) > 1e-12 * std::max(1.0, std::fabs(after)));
                    numbers[i] = component.RealValue();
                } else {
                    numbers[i] = component.GetRValue() ? component.RealValue() : SCReal(before);
                }
            }
            if (moved) {
                vector->SetRealValue(numbers);
                changed = true;
            }
            return;
        }
        int sign = 0;
        QuantitativeSymEdge* quantity = ScalarQuantityOf(g, sign);
        if (!quantity) return;
        if (sign == rv_sign_angle_0_pi) sign = kSignDirectedAngle;
        SymScalar& value = quantity->SymbolicQuantity();
        const double before = value.RealValue().AsDouble();
        if (!RemeasureGeometry(value)) return;
        const double read = value.RealValue().AsDouble();
        // A directed angle is held within the full turn, and it changes only by what is left of a
        // whole turn.
        const bool turned = sign == kSignDirectedAngle && std::isfinite(read);
        const double after = turned ? WithinFullTurn(NearestReading(sign, read, before)) : read;
        const double moved = NearestReading(sign, after, before) - before;
        if (!std::isfinite(after) || std::fabs(moved) <= 1e-12 * std::max(1.0, std::fabs(after))) return;
        auto seen =
            std::find_if(last.begin(), last.end(), [quantity](Remeasured const& r) { return r.quantity == quantity; });
        double next = after;
        if (seen != last.end()) {
            const double gap = moved, was = NearestReading(sign, seen->measured, seen->held) - seen->held;
            const double secant = before - gap * (before - NearestTurn(sign, seen->held, before)) / (gap - was);
            // Not past several of the measure's own steps, nor to a length below naught or an angle
            // out of the half turn the value holds: the secant of a measure that vanishes where the
            // figure folds flat (an angle as a share of its triangle's area) runs through that
            // fold, a root no figure of the value's own range meets.
            const bool beyond = before > M_PI;
            const bool outside = (sign == rv_sign_positive && secant <= 0) ||
                                 (sign == kSignDirectedAngle &&
                                  !(beyond ? secant > M_PI && secant < 2 * M_PI : secant > 0 && secant < M_PI));
            if (std::isfinite(secant) && gap != was && std::fabs(secant - before) <= 8 * std::fabs(gap) && !outside)
                next = secant;
            *seen = {quantity, before, after, seen->start, sign, seen->power};
        } else {
            last.push_back({quantity, before, after, before, sign, SizePowerOf(g->type())});
        }
        quantity->SetQuantityRealValue(next == after && after == read ? value.RealValue() : SCReal(next));
        changed = true;
    });
    return changed;
}

// Solves again while a value measured on the objects the solve moved changes, at most 12 rounds;
// true when they ran out with a value still changing.
bool RemeasureRounds(constraint_engine& graph, std::vector<Remeasured>& last, int& result) {
    for (int round = 0; round < 12 && result == 0; ++round) {
        if (!RemeasureValues(graph.members(), last)) return false;
        result = graph.resolve_constraints();
    }
    return result == 0;
}

// Whether a value stands where its figure folds flat: a length of naught, a directed angle of
// naught, of a half turn or of a full turn, within the share given of the length or of the half
// turn. A directed angle beyond the full turn or below naught is none of the figure's.
bool FoldedValue(int sign, double value, double share, double length) {
    if (sign == rv_sign_positive) return !(std::fabs(value) > share * length);
    if (sign == kSignDirectedAngle)
        return !((value > share * M_PI && value < M_PI - share * M_PI) ||
                 (value > M_PI + share * M_PI && value < 2 * M_PI - share * M_PI));
    return false;
}

double HeldValue(QuantitativeSymEdge* quantity) { return quantity->SymbolicQuantity().RealValue().AsDouble(); }

// The measure of the figure as solved that a value reads, the value kept as held.
double Measure(QuantitativeSymEdge* quantity, double held) {
    SymScalar& value = quantity->SymbolicQuantity();
    const double measured = RemeasureGeometry(value) ? value.RealValue().AsDouble() : std::nan("");
    quantity->SetQuantityRealValue(SCReal(held));
    return measured;
}

// Whether the figure as solved misses a value it measures, after rounds that ran out before
// meeting it: the measure stands off the value held by more than the rounds' own rounding.
bool UnmetValue(Remeasured const& r) {
    SymScalar& value = r.quantity->SymbolicQuantity();
    const SCReal kept = value.RealValue();
    const double held = kept.AsDouble();
    const double measured =
        NearestReading(r.sign, RemeasureGeometry(value) ? value.RealValue().AsDouble() : std::nan(""), held);
    r.quantity->SetQuantityRealValue(kept);
    return !(std::fabs(measured - held) <= 1e-9 * std::max(std::fabs(held), std::fabs(measured)));
}

// The value a constraint holds on the figure made at its start scaled by factor.
double ScaledStart(Remeasured const& r, double factor) {
    return r.power > 0 ? r.start * std::pow(factor, r.power) : r.start;
}

// A value that measures its own figure's size (an angle as a share of its triangle's area, a side
// as a share of the square of its circle's radius) has a figure of its own range only once the
// figure is large enough, or small enough, and the plan keeps the size of the free points: at
// the size drawn the rounds may fold the figure flat, or run on without meeting the value where
// it grows faster than the figure and each round overshoots it. A figure whose free points scale
// about a point without breaking another line is then scaled to where the figure made at the
// value the solve started from, scaled with it, measures the value its constraint then holds:
// the measure's power of the size is read from the figure at twice the size, a length held
// scaled with the figure and an angle kept. The rounds go on from there. Where they fold it, or
// leave a value unmet, or the figure does not scale so, it is put back as it was. True when the
// figure was scaled; result is the last solve's.
bool ScaleToMeetOwnSize(constraint_engine& graph, std::vector<Remeasured>& last, bool ran_out, int& result) {
    // Folded from a value clear of the fold: a start near it gives a figure near flat at any size.
    const double extent = graph.free_points_extent();
    auto newly_folded = [extent](Remeasured const& r) {
        return FoldedValue(r.sign, HeldValue(r.quantity), 1e-6, extent) && !FoldedValue(r.sign, r.start, 1e-3, extent);
    };
    auto chosen = std::find_if(last.begin(), last.end(), newly_folded);
    if (chosen == last.end() && ran_out)
        chosen =
            std::find_if(last.begin(), last.end(), [](Remeasured const& r) { return r.power >= 0 && UnmetValue(r); });
    if (chosen == last.end()) return false;
    QuantitativeSymEdge* const quantity = chosen->quantity;
    const Remeasured own = *chosen;
    const constraint_engine::placement kept = graph.save_placement();
    std::vector<SCReal> kept_values;
    for (Remeasured const& r : last) kept_values.push_back(r.quantity->SymbolicQuantity().RealValue());
    // No size meets a folded value without folding the figure flat: the figure is made at the
    // values the solve started from, so that the line the value cannot meet is the one the figure
    // misses, not the lines the fold would break (a polygon of two vertices made one). A value the
    // rounds ran out on is put back as the rounds left it.
    const bool folded = newly_folded(own);
    auto put_back = [&]() {
        graph.restore_placement(kept);
        for (std::size_t i = 0; i < last.size(); ++i)
            last[i].quantity->SetQuantityRealValue(folded ? SCReal(last[i].start) : kept_values[i]);
        result = graph.resolve_constraints();
        return false;
    };
    auto hold_scaled = [&last](double factor) {
        for (Remeasured const& r : last) r.quantity->SetQuantityRealValue(SCReal(ScaledStart(r, factor)));
    };
    hold_scaled(1.0);
    if (graph.resolve_constraints() != 0 || graph.missing_outputs() != 0) return put_back();
    const double at_one = Measure(quantity, own.start), extent_one = graph.free_points_extent();
    hold_scaled(2.0);
    if (!graph.scale_free_figure(2.0) || graph.resolve_constraints() != 0 || graph.missing_outputs() != 0)
        return put_back();
    // A given length or two fixed points keep the figure's size: the solve does not scale it.
    if (!(std::fabs(graph.free_points_extent() / extent_one - 2.0) < 1e-3)) return put_back();
    const double at_two = Measure(quantity, ScaledStart(own, 2.0));
    // The measure grows as the size to power, the value its constraint holds as the size to own.power.
    const double power = std::log2(at_two / at_one) - own.power;
    if (!std::isfinite(power) || std::fabs(power) < 0.5) return put_back();
    const double size = std::pow(own.start / at_one, 1.0 / power);
    if (!std::isfinite(size) || !(size > 1e-3 && size < 1e3)) return put_back();
    graph.scale_free_figure(size / 2.0);
    hold_scaled(size);
    result = graph.resolve_constraints();
    // The rounds go on from the figure scaled; it stands where they leave no value folded or unmet.
    std::vector<Remeasured> again;
    const bool unmet = RemeasureRounds(graph, again, result);
    const bool flat = std::any_of(last.begin(), last.end(), newly_folded);
    if (result != 0 || flat || unmet || graph.missing_outputs() != 0 ||
        FoldedValue(own.sign, HeldValue(quantity), 1e-3, graph.free_points_extent()))
        return put_back();
    return true;
}

// Whether a value measured anew at the figure solved runs away from the value held: it is
// farther from it than the rounds have moved it from where they started.
bool Unsettled(std::vector<Remeasured> const& last) {
    return std::any_of(last.begin(), last.end(), [](Remeasured const& r) {
        const double held = HeldValue(r.quantity);
        const double measured = NearestReading(r.sign, Measure(r.quantity, held), held);
        const double gap = std::fabs(measured - held);
        return std::isfinite(held) && std::isfinite(measured) && gap > 1e-6 * std::max(1.0, std::fabs(held)) &&
               gap >= std::fabs(held - r.start);
    });
}

// How far a value stands from where its figure folds flat: a length from naught, a directed
// angle from naught, a half turn or a full turn; infinite for a value of no such range.
double FromFold(int sign, double value) {
    if (sign == rv_sign_positive) return std::fabs(value);
    if (sign == kSignDirectedAngle)
        return std::min({std::fabs(value), std::fabs(M_PI - value), std::fabs(2 * M_PI - value)});
    return std::numeric_limits<double>::infinity();
}

// Whether the values the rounds ran out on close in on the fold: each has come from its start
// to within half its distance from the fold, one to within a tenth, and the measure still moves
// one by a tenth of what is left of it, as values that read each other back shrink by a share
// each round where their only figure is the folded one (a length a half of one that is a half
// of the first). A value the figure solved meets is no part of it: a line that reads another
// part of the figure and settles there.
bool ClosesOnFold(std::vector<Remeasured> const& last) {
    bool near = false, moving = false;
    for (Remeasured const& r : last) {
        if (!UnmetValue(r)) continue;
        const double held = HeldValue(r.quantity);
        const double measured = NearestReading(r.sign, Measure(r.quantity, held), held);
        const double left = FromFold(r.sign, held), from = FromFold(r.sign, r.start);
        if (!std::isfinite(left) || !std::isfinite(measured) || !(left < 0.5 * from)) return false;
        near = near || left < 0.1 * from;
        moving = moving || std::fabs(measured - held) >= 0.1 * left;
    }
    return near && moving;
}

// Solves the square system m x = b in place by elimination with the largest pivot; false where
// it is singular.
bool SolveSquare(std::vector<std::vector<double>>& m, std::vector<double>& b) {
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        if (!(std::fabs(m[pivot][c]) > 0)) return false;
        std::swap(m[c], m[pivot]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const double f = m[r][c] / m[c][c];
            for (std::size_t k = c; k < n; ++k) m[r][k] -= f * m[c][k];
            b[r] -= f * b[c];
        }
    }
    for (std::size_t c = 0; c < n; ++c) b[c] /= m[c][c];
    return true;
}

// The objects the values measure, by the names their measurements read: an object named, or
// the two points a segment's name joins.
std::vector<gobject*> ObjectsMeasured(GeometryEngine const& engine, std::vector<Remeasured> const& last) {
    SymScalarList values;
    for (Remeasured const& r : last) values.add(r.quantity->SymbolicQuantity());
    const ReadVariables read = VariablesRead({&values});
    std::vector<CEString> names(read.operands.begin(), read.operands.end());
    std::sort(names.begin(), names.end());
    std::vector<gobject*> objects;
    for (CEString const& name : names) {
        CEString upper = name;
        upper.ToUpper();
        if (SCGObject g = engine.LookupObject(name); g) objects.push_back(g.get());
        else if (SCGObject u = engine.LookupObject(upper); u) objects.push_back(u.get());
        else
            for (std::size_t i = 1; i < name.size(); ++i) {
                SCGObject first = engine.LookupObject(CEString(name.substr(0, i)));
                SCGObject second = engine.LookupObject(CEString(name.substr(i)));
                if (first && second) {
                    objects.push_back(first.get());
                    objects.push_back(second.get());
                    break;
                }
            }
    }
    return objects;
}

// Values that read the figure are met by the rounds only where the solve moves what they read:
// where the plan holds the figure's shape and the values give only lengths (a side given as a
// share of its triangle's area over another side), each round scales the figure and the shape
// that meets them is never tried. The free points of the part of the figure the values measure,
// a few of them at most, and the values are then moved together, Gauss-Newton with the step of
// least length, each run of the plan placing the rest, until every value is its own measure. A
// step that folds the figure flat or leaves an output missing is halved; a few steps are
// allowed, and the search ends where a step does not bring the values much nearer, as it does
// close to a figure that meets them. True when they are met: the figure stands there; else it
// is put back as it was.
bool MeetReadValues(GeometryEngine const& engine, constraint_engine& graph, std::vector<Remeasured> const& last) {
    constexpr std::size_t kPointAllowance = 6;
    constexpr int kStepAllowance = 8;
    const std::size_t k = last.size();
    if (k == 0) return false;
    const std::vector<gpoint*> points = graph.free_points_linked(ObjectsMeasured(engine, last));
    if (points.empty() || points.size() > kPointAllowance) return false;
    const std::size_t n = 2 * points.size();
    const constraint_engine::placement base = graph.save_placement();
    std::vector<SCReal> kept_values;
    for (Remeasured const& r : last) kept_values.push_back(r.quantity->SymbolicQuantity().RealValue());
    const double extent = graph.free_points_extent();
    std::vector<double> scale(n + k, extent);
    for (std::size_t i = 0; i < k; ++i)
        if (last[i].power < 1) scale[n + i] = 1.0;
    std::vector<double> u;
    for (gpoint* p : points) {
        const s_point at = p->as_point();
        u.push_back(at.x.AsDouble());
        u.push_back(at.y.AsDouble());
    }
    for (Remeasured const& r : last) u.push_back(HeldValue(r.quantity));
    // The residuals of a run at u, each over its value's scale; empty where the run fails, leaves
    // an output missing or folds a value.
    auto run = [&](std::vector<double> const& at) {
        std::vector<double> r;
        graph.restore_placement(base);
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i]->value().set_center(s_point(SCReal(at[2 * i]), SCReal(at[2 * i + 1])));
        for (std::size_t i = 0; i < k; ++i) {
            // A directed angle carried across a half turn passes through a fold on the way.
            if (FoldedValue(last[i].sign, at[n + i], 1e-3, extent) ||
                (last[i].sign == kSignDirectedAngle && (at[n + i] < M_PI) != (u[n + i] < M_PI)))
                return r;
            last[i].quantity->SetQuantityRealValue(SCReal(at[n + i]));
        }
        if (graph.resolve_constraints() != 0 || graph.missing_outputs() != 0) return r;
        for (std::size_t i = 0; i < k; ++i) {
            const double measured = NearestReading(last[i].sign, Measure(last[i].quantity, at[n + i]), at[n + i]);
            if (!std::isfinite(measured)) return std::vector<double>();
            r.push_back((measured - at[n + i]) / scale[n + i]);
        }
        return r;
    };
    auto size_of = [](std::vector<double> const& r) {
        double sum = 0;
        for (double x : r) sum += x * x;
        return std::sqrt(sum);
    };
    // A directed angle's search does not cross the half turn, where its lines pass parallel: a
    // figure whose angle turns the other way (an angle twice one past the right angle) is searched
    // from the start mirrored across the half turn, whose lines meet at the same angle turned the
    // other way, so that the figure measures the same. The held value first, then each set of
    // directed angles mirrored, a few angles at most.
    std::vector<std::size_t> directed;
    for (std::size_t i = 0; i < k; ++i)
        if (last[i].sign == kSignDirectedAngle && std::isfinite(u[n + i])) directed.push_back(i);
    const std::size_t mirrors = directed.size() <= 4 ? std::size_t(1) << directed.size() : 1;
    const std::vector<double> held = u;
    for (std::size_t mirror = 0; mirror < mirrors; ++mirror) {
        std::vector<double> start = held;
        for (std::size_t d = 0; d < directed.size(); ++d)
            if (mirror & (std::size_t(1) << d)) start[n + directed[d]] = 2 * M_PI - held[n + directed[d]];
        u = start;
        std::vector<double> r = run(u);
        bool met = false;
        int slow = 0;
        for (int step = 0; step < kStepAllowance && !r.empty(); ++step) {
            if (size_of(r) < 1e-12) {
                met = true;
                break;
            }
            // The Jacobian by differences, each column over its unknown's scale.
            std::vector<std::vector<double>> jacobian(n + k);
            for (std::size_t j = 0; j < n + k; ++j) {
                std::vector<double> at = u;
                at[j] += 1e-7 * scale[j];
                const std::vector<double> moved = run(at);
                if (moved.size() != k) {
                    jacobian[j].assign(k, 0.0);
                    continue;
                }
                for (std::size_t i = 0; i < k; ++i) jacobian[j].push_back((moved[i] - r[i]) / 1e-7);
            }
            std::vector<std::vector<double>> normal(k, std::vector<double>(k, 0.0));
            for (std::size_t a = 0; a < k; ++a)
                for (std::size_t b = 0; b < k; ++b)
                    for (std::size_t j = 0; j < n + k; ++j) normal[a][b] += jacobian[j][a] * jacobian[j][b];
            std::vector<double> y(k);
            for (std::size_t a = 0; a < k; ++a) y[a] = -r[a];
            if (!SolveSquare(normal, y)) break;
            std::vector<double> delta(n + k, 0.0);
            for (std::size_t j = 0; j < n + k; ++j)
                for (std::size_t a = 0; a < k; ++a) delta[j] += jacobian[j][a] * y[a] * scale[j];
            const double before = size_of(r);
            bool nearer = false;
            for (double share = 1.0; share > 0.1 && !nearer; share /= 2) {
                std::vector<double> at = u;
                for (std::size_t j = 0; j < n + k; ++j) at[j] += share * delta[j];
                const std::vector<double> tried = run(at);
                if (tried.size() == k && size_of(tried) < before) {
                    u = at;
                    r = tried;
                    nearer = true;
                }
            }
            if (!nearer) break;
            // Values with no figure of their own range (a length twice one that is twice the first)
            // close in on the fold a share at a time: two such steps end the search.
            slow = size_of(r) > 0.25 * before ? slow + 1 : 0;
            if (slow == 2) break;
        }
        if (!met && !r.empty() && size_of(r) < 1e-12) met = true;
        if (met && run(u).size() == k) return true;
    }
    graph.restore_placement(base);
    for (std::size_t i = 0; i < k; ++i) last[i].quantity->SetQuantityRealValue(kept_values[i]);
    graph.resolve_constraints();
    return false;
}

// Directed angles whose lines read the angles the others hold, each as a sum of multiples of
// them and a constant (two angles of a triangle, each given by the other), are linear equations
// in the figure's angles, each read a whole turn apart alike and turned either way: the rounds,
// which move one value at a time, and the joint search, which does not cross a fold, may lose
// the figure where a value passes through naught on the way. The multiples and constants are
// read from the figure at one place and at each angle moved a little, and the equations solved
// for each way the angles may turn and each whole turn between a value and its reading, a few
// angles at most. The solutions with every angle within the half turn are tried nearest the
// values held first; the first whose figure meets every value read stands. True then; else the
// figure is put back as it was.
bool SolveAngleCycle(constraint_engine& graph, std::vector<Remeasured> const& last,
                     std::vector<std::pair<void const*, double>>& solution) {
    constexpr std::size_t kAngleAllowance = 3;
    constexpr int kTurns = 3;
    std::vector<std::size_t> angles;
    for (std::size_t i = 0; i < last.size(); ++i)
        if (last[i].sign == kSignDirectedAngle && last[i].power == 0) angles.push_back(i);
    const std::size_t k = angles.size();
    if (k == 0 || k > kAngleAllowance) return false;
    const constraint_engine::placement base = graph.save_placement();
    std::vector<SCReal> kept_values;
    for (Remeasured const& r : last) kept_values.push_back(r.quantity->SymbolicQuantity().RealValue());
    auto put_back = [&]() {
        graph.restore_placement(base);
        for (std::size_t i = 0; i < last.size(); ++i) last[i].quantity->SetQuantityRealValue(kept_values[i]);
        graph.resolve_constraints();
        return false;
    };
    // The angle a directed value gives the figure, within the half turn.
    auto folded = [](double value) {
        const double within = WithinFullTurn(value);
        return within > M_PI ? 2 * M_PI - within : within;
    };
    // The readings of the angles' lines with the angles held at the values given; empty where
    // the figure fails there.
    auto read = [&](std::vector<double> const& held) {
        std::vector<double> r;
        graph.restore_placement(base);
        for (std::size_t a = 0; a < k; ++a) last[angles[a]].quantity->SetQuantityRealValue(SCReal(held[a]));
        if (graph.resolve_constraints() != 0 || graph.missing_outputs() != 0) return r;
        for (std::size_t a = 0; a < k; ++a) {
            const double measured = Measure(last[angles[a]].quantity, held[a]);
            if (!std::isfinite(measured)) return std::vector<double>();
            r.push_back(measured);
        }
        return r;
    };
    // A place to read them at: the values held, within the half turn and clear of the fold, or
    // else the values the solve started from.
    std::vector<double> at(k), now(k);
    std::vector<double> at_read;
    for (int attempt = 0; attempt < 2 && at_read.empty(); ++attempt) {
        for (std::size_t a = 0; a < k; ++a) {
            const Remeasured& r = last[angles[a]];
            const double from = folded(attempt == 0 ? HeldValue(r.quantity) : r.start);
            at[a] = std::clamp(from, 0.05, M_PI - 0.05);
            if (attempt == 0) now[a] = folded(HeldValue(r.quantity));
        }
        at_read = read(at);
    }
    // The readings' slopes hold only while each angle turns the figure the same way: where no
    // solution read at one place meets them, they are read again at the first that built.
    constexpr int kPasses = 3;
    for (int pass = 0; pass < kPasses && !at_read.empty(); ++pass) {
        // reading a = constant a + the sum over b of multiple a b times angle b.
        constexpr double kStep = 1e-4;
        std::vector<std::vector<double>> multiple(k, std::vector<double>(k, 0.0));
        bool read_all = true;
        for (std::size_t b = 0; b < k && read_all; ++b) {
            std::vector<double> moved = at;
            // A value past the half turn turns its angle the other way.
            const bool turned = at[b] > M_PI;
            const double step = std::fmod(at[b], M_PI) < M_PI / 2 ? kStep : -kStep;
            moved[b] += step;
            const std::vector<double> moved_read = read(moved);
            read_all = moved_read.size() == k;
            for (std::size_t a = 0; a < k && read_all; ++a)
                multiple[a][b] = std::remainder(moved_read[a] - at_read[a], 2 * M_PI) / (turned ? -step : step);
        }
        if (!read_all) break;
        std::vector<double> constant(k);
        for (std::size_t a = 0; a < k; ++a) {
            constant[a] = at_read[a];
            for (std::size_t b = 0; b < k; ++b) constant[a] -= multiple[a][b] * folded(at[b]);
        }
        // Angle a turned the way s a gives its line the value s a times the angle, a whole turn
        // apart: s a x a - sum over b of multiple a b x b = constant a + t a whole turns.
        std::vector<std::vector<double>> found;
        const std::size_t ways = std::size_t(1) << k;
        std::size_t turn_sets = 1;
        for (std::size_t a = 0; a < k; ++a) turn_sets *= 2 * kTurns + 1;
        for (std::size_t way = 0; way < ways; ++way)
            for (std::size_t turns = 0; turns < turn_sets; ++turns) {
                std::vector<std::vector<double>> m(k, std::vector<double>(k, 0.0));
                std::vector<double> x(k);
                std::size_t rest = turns;
                for (std::size_t a = 0; a < k; ++a) {
                    const double s = (way >> a) & 1 ? -1.0 : 1.0;
                    for (std::size_t b = 0; b < k; ++b) m[a][b] = -multiple[a][b];
                    m[a][a] += s;
                    const int t = int(rest % (2 * kTurns + 1)) - kTurns;
                    rest /= 2 * kTurns + 1;
                    x[a] = constant[a] + 2 * M_PI * t;
                }
                if (!SolveSquare(m, x)) continue;
                bool inside = true;
                for (std::size_t a = 0; a < k; ++a) inside = inside && x[a] > 1e-6 && x[a] < M_PI - 1e-6;
                if (!inside) continue;
                std::vector<double> held(k);
                for (std::size_t a = 0; a < k; ++a) held[a] = (way >> a) & 1 ? 2 * M_PI - x[a] : x[a];
                found.push_back(held);
                // A reading the other way round is the same angle: the angles may all keep the
                // figure's turn, one way or the other (two angles of one triangle).
                if (way == 0 || way + 1 == ways) continue;
                for (std::size_t a = 0; a < k; ++a) held[a] = x[a];
                found.push_back(held);
                for (std::size_t a = 0; a < k; ++a) held[a] = 2 * M_PI - x[a];
                found.push_back(held);
            }
        auto distance = [&](std::vector<double> const& held) {
            double sum = 0;
            for (std::size_t a = 0; a < k; ++a) sum += std::fabs(folded(held[a]) - now[a]);
            return sum;
        };
        std::stable_sort(found.begin(), found.end(), [&](std::vector<double> const& p, std::vector<double> const& q) {
            return distance(p) < distance(q);
        });
        // A figure that meets the values but turns an angle as its slope does not (its lines
        // crossed on the far side of a vertex, the angle there the half turn less the value) is
        // none of theirs.
        auto turns_as_read = [&](std::vector<double> const& held, std::vector<double> const& held_read) {
            for (std::size_t b = 0; b < k; ++b) {
                std::vector<double> moved = held;
                const double step = std::fmod(held[b], M_PI) < M_PI / 2 ? kStep : -kStep;
                moved[b] += step;
                const std::vector<double> moved_read = read(moved);
                if (moved_read.size() != k) return false;
                for (std::size_t a = 0; a < k; ++a) {
                    const double slope = std::remainder(moved_read[a] - held_read[a], 2 * M_PI) / step;
                    const double want = held[b] > M_PI ? -multiple[a][b] : multiple[a][b];
                    if (!(std::fabs(slope - want) <= 1e-3 * std::max(1.0, std::fabs(want)))) return false;
                }
            }
            return true;
        };
        std::vector<double> next;
        for (std::vector<double> const& held : found) {
            const std::vector<double> held_read = read(held);
            if (held_read.size() != k) continue;
            if (std::none_of(last.begin(), last.end(), UnmetValue) && turns_as_read(held, held_read) &&
                read(held).size() == k && std::none_of(last.begin(), last.end(), UnmetValue)) {
                solution.clear();
                for (std::size_t a = 0; a < k; ++a) solution.emplace_back(last[angles[a]].quantity, held[a]);
                return true;
            }
            if (next.empty()) next = held;
        }
        if (next.empty()) break;
        for (std::size_t a = 0; a < k; ++a) at[a] = std::clamp(next[a], 0.05, 2 * M_PI - 0.05);
        at_read = read(at);
    }
    return put_back();
}

// Holds the angles at the values an earlier solve of their equations found for the same values
// of the same graph, and solves: true where the figure then meets every value read; else it is
// put back as it was.
bool HoldAngleCycle(constraint_engine& graph, std::vector<Remeasured> const& last,
                    std::vector<std::pair<void const*, double>> const& solution) {
    const constraint_engine::placement base = graph.save_placement();
    std::vector<SCReal> kept_values;
    for (Remeasured const& r : last) kept_values.push_back(r.quantity->SymbolicQuantity().RealValue());
    for (auto const& [quantity, held] : solution) {
        auto r =
            std::find_if(last.begin(), last.end(), [q = quantity](Remeasured const& m) { return m.quantity == q; });
        if (r != last.end()) r->quantity->SetQuantityRealValue(SCReal(held));
    }
    if (graph.resolve_constraints() == 0 && graph.missing_outputs() == 0 &&
        std::none_of(last.begin(), last.end(), UnmetValue))
        return true;
    graph.restore_placement(base);
    for (std::size_t i = 0; i < last.size(); ++i) last[i].quantity->SetQuantityRealValue(kept_values[i]);
    graph.resolve_constraints();
    return false;
}

} // namespace

int GeometryEngine::ResolveConstraints(bool keep_plan) {
    SetRValueNameGenerator();
    if (m_resolving) return 0;
    m_resolving = true;
    ComputeVariableValues(false);
    PerhapsResizeNgons();
    constraint_engine& graph = m_constraint_engine;
    if (!keep_plan) graph.set_replan(true);
    int result = 0;
    if (graph.trial_open()) {
        // The trial order places the dragged objects; the restored graph is
        // then constructed with its own plan and planned anew.
        graph.set_replan(true);
        graph.resolve_constraints();
        graph.RestoreMemberList();
        graph.resolve_constraints();
        graph.set_replan(true);
        result = graph.resolve_constraints();
    } else {
        if (m_before_solve) {
            // Held values the figure cannot meet (a free length along a chain too long to close
            // the figure) are tried again elsewhere, from the places the solve started from.
            const constraint_engine::placement before = graph.save_placement();
            m_before_solve(*this, 0);
            result = graph.resolve_constraints();
            for (int attempt = 1; attempt <= 12 && m_before_solve(*this, attempt); ++attempt) {
                graph.restore_placement(before);
                result = graph.resolve_constraints();
            }
        } else {
            result = graph.resolve_constraints();
        }
        // A value measured on objects the solve moved is met on the next solve.
        std::vector<Remeasured> last;
        const bool ran_out = RemeasureRounds(graph, last, result);
        // Values the rounds leave unmet (one that reads its own line's measure and runs away with
        // it, or a chain of lines that read each other back and run away or close in on the
        // fold) are no figure of the program: it is made at the values the solve started from,
        // so that those lines are the ones it misses.
        // Values the rounds ran out on or left unmet, where no size meets them, may be met at
        // another shape.
        bool scaled = result == 0 && ScaleToMeetOwnSize(graph, last, ran_out, result);
        if (!scaled && result == 0 && (ran_out || std::any_of(last.begin(), last.end(), UnmetValue))) {
            std::vector<void const*> values;
            for (Remeasured const& r : last) values.push_back(r.quantity);
            const std::uint64_t version = graph.members().version();
            if (version != m_unmet_search_version || values != m_unmet_search_values) {
                scaled = MeetReadValues(*this, graph, last);
                m_unmet_search_version = scaled ? ~std::uint64_t(0) : version;
                m_unmet_search_values = scaled ? std::vector<void const*>() : values;
            }
        }
        // Angles whose lines read each other, where the search does not meet them, by solving
        // their equations: once for the same values of the same graph, started from the same
        // values and left by the rounds at the same, in whatever order the rounds met them; a
        // later solve holds the angles where that one found them.
        if (!scaled && result == 0 && (ran_out || std::any_of(last.begin(), last.end(), UnmetValue))) {
            AngleCycleSolve key;
            for (Remeasured const& r : last) key.values.push_back({r.quantity, r.start, HeldValue(r.quantity)});
            std::sort(key.values.begin(), key.values.end());
            const std::uint64_t version = graph.members().version();
            if (version != m_angle_cycle_version) {
                m_angle_cycle_solves.clear();
                m_angle_cycle_version = version;
            }
            // Starts read from the figure differ in their last digits from solve to solve.
            auto same = [&key](AngleCycleSolve const& s) {
                if (s.values.size() != key.values.size()) return false;
                auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
                for (std::size_t i = 0; i < s.values.size(); ++i)
                    if (s.values[i].quantity != key.values[i].quantity ||
                        !near(s.values[i].start, key.values[i].start) || !near(s.values[i].held, key.values[i].held))
                        return false;
                return true;
            };
            auto seen = std::find_if(m_angle_cycle_solves.begin(), m_angle_cycle_solves.end(), same);
            if (seen == m_angle_cycle_solves.end()) {
                scaled = SolveAngleCycle(graph, last, key.solution);
                if (!scaled) key.solution.clear();
                // A few places kept, the oldest given up first (a drag starts from a new place each
                // step).
                constexpr std::size_t kPlacesKept = 16;
                if (m_angle_cycle_solves.size() == kPlacesKept)
                    m_angle_cycle_solves.erase(m_angle_cycle_solves.begin());
                m_angle_cycle_solves.push_back(std::move(key));
            } else if (!seen->solution.empty()) {
                scaled = HoldAngleCycle(graph, last, seen->solution);
            }
        }
        if (!scaled && result == 0 && (Unsettled(last) || (ran_out && ClosesOnFold(last)))) {
            // A value the figure solved meets keeps it: it reads a part the others leave be.
            std::vector<char> unmet;
            for (Remeasured const& r : last) unmet.push_back(UnmetValue(r));
            for (std::size_t i = 0; i < last.size(); ++i)
                if (unmet[i]) last[i].quantity->SetQuantityRealValue(SCReal(last[i].start));
            result = graph.resolve_constraints();
        }
    }
    // A solve, and what callers do around one, may write members' values.
    ForgetRefreshedMembers();
    m_resolving = false;
    return result;
}

bool GeometryEngine::SettleReadValues() {
    if (m_resolving) return false;
    constraint_engine& graph = m_constraint_engine;
    const constraint_engine::placement kept = graph.save_placement();
    m_resolving = true;
    std::vector<Remeasured> last;
    int result = 0;
    const bool ran_out = RemeasureRounds(graph, last, result);
    // Rounds that close in on a figure folded flat meet no figure of the values' own range.
    const double extent = graph.free_points_extent();
    const bool met = result == 0 && !ran_out && graph.missing_outputs() == 0 &&
                     std::none_of(last.begin(), last.end(), [extent](Remeasured const& r) {
                         return UnmetValue(r) || FoldedValue(r.sign, HeldValue(r.quantity), 1e-3, extent);
                     });
    if (!met && !last.empty()) {
        graph.restore_placement(kept);
        for (Remeasured const& r : last) r.quantity->SetQuantityRealValue(SCReal(r.start));
        graph.resolve_constraints();
    }
    ForgetRefreshedMembers();
    m_resolving = false;
    return met;
}

void GeometryEngine::ComputeVariableValues(bool regenerate) {
    variable_change_type change = vct_values;
    if (m_regenerate_variables || regenerate) {
        RegenerateVariableEngine();
        m_variables_stale = true;
        change = vct_regenerated;
    } else if (!m_variables_stale) {
        return;
    }
    ResolveVariables();
    if (change == vct_values) RefreshAddedFromVariableEngine();
    else RefreshFromVariableEngine();
    if (m_variable_change_handler) m_variable_change_handler->Notify(change);
}

void GeometryEngine::RegenerateVariableEngine() {
    ForgetRefreshedMembers();
    // Cleared first: what the objects do while they register may ask for the
    // variable engine again.
    m_regenerate_variables = false;
    m_variable_engine.Clear();
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->AddToVariableEngine(m_variable_engine);
    gob_list& members = m_constraint_engine.members();
    std::uint64_t const handler_only = m_variable_engine.members().version();
    for_each_live(members, [this](gobject* g) { g->AddToVariableEnginePass0(m_variable_engine); });
    for_each_live(members, [this](gobject* g) { g->AddToVariableEngine(m_variable_engine); });
    std::uint64_t const now = m_variable_engine.members().version();
    m_handler_only_version = now == handler_only && !m_regenerate_variables ? now : ~std::uint64_t(0);
}

bool GeometryEngine::VariableEngineAsRebuilt() {
    return !m_regenerate_variables && m_variable_engine.members().version() == m_handler_only_version;
}

void GeometryEngine::RefreshVariableEngine() {
    ForgetRefreshedMembers();
    VariableEngine& variables = FreshVariableEngine(*this);
    for_each_live(m_constraint_engine.members(), [&variables](gobject* g) { g->RefreshVariableEngine(variables); });
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->RefreshVariableEngine(variables);
}

void GeometryEngine::RefreshFromVariableEngine() {
    VariableEngine& variables = FreshVariableEngine(*this);
    // A member's refreshed value follows from its own quantity and the
    // variable engine's values alone: until something else writes values or
    // those values change, only the members added from here on need the next
    // refresh.
    m_constraint_engine.start_change_log();
    RecordRefreshedValues();
    for_each_live(m_constraint_engine.members(), [&variables](gobject* g) { g->RefreshFromVariableEngine(variables); });
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->RefreshFromVariableEngine(variables);
    if (variables.members().count() != 0 && !RefreshedValuesStand()) m_constraint_engine.stop_change_log();
}

namespace {

// The values a member's refresh may read from one variable engine member.
template <class F>
void ForEachReadValue(VariableEngine& variables, F f) {
    gob_list_iterator it(variables.members());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeExpression && g->type() != kTypeVariable) continue;
        auto* scalar = As<gSymScalar>(g);
        f(scalar->scalar().RealValue());
        f(scalar->RealValue());
    }
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameReal(SCReal const& a, SCReal const& b) {
    SCPrimitiveReal const parts_a[3] = {a.Value(), a.FirstDerivative(), a.SecondDerivative()};
    SCPrimitiveReal const parts_b[3] = {b.Value(), b.FirstDerivative(), b.SecondDerivative()};
    for (int i = 0; i < 3; ++i)
        if (parts_a[i].Kind() != parts_b[i].Kind() || !SameBits(parts_a[i].Value(), parts_b[i].Value())) return false;
    return true;
}

} // namespace

void GeometryEngine::RecordRefreshedValues() {
    m_refreshed_values.clear();
    m_refreshed_version = m_variable_engine.members().version();
    ForEachReadValue(m_variable_engine, [this](SCReal const& v) { m_refreshed_values.push_back(v); });
}

bool GeometryEngine::RefreshedValuesStand() {
    if (m_variable_engine.members().version() != m_refreshed_version) return false;
    std::size_t i = 0;
    bool same = true;
    ForEachReadValue(m_variable_engine, [&](SCReal const& v) {
        same = same && i < m_refreshed_values.size() && SameReal(v, m_refreshed_values[i]);
        ++i;
    });
    return same && i == m_refreshed_values.size();
}

void GeometryEngine::RefreshAddedFromVariableEngine() {
    VariableEngine& variables = FreshVariableEngine(*this);
    if (!m_constraint_engine.logging_changes() || (variables.members().count() != 0 && !RefreshedValuesStand())) {
        RefreshFromVariableEngine();
        return;
    }
    // Taken first: a refresh may add members, which the next refresh sees.
    std::vector<gobject*> const added = m_constraint_engine.take_change_log();
    gob_list const& members = m_constraint_engine.members();
    for (gobject* g : added) {
        if (!members.contains(g) || !g->is_live()) continue;
        SCGObject hold(g);
        g->RefreshFromVariableEngine(variables);
    }
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->RefreshFromVariableEngine(variables);
}

void GeometryEngine::ResolveVariables() {
    if (!m_variables_stale) return;
    FreshVariableEngine(*this).ResolveVariableValues();
    m_variables_stale = false;
}

void GeometryEngine::OnAddedConstraint() {
    // The constraint registered its quantity already: the variable engine
    // needs no rebuild for it.
    bool const pending = m_regenerate_variables;
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->OnChanged();
    m_regenerate_variables = pending;
}

void GeometryEngine::OnChanged() {
    ForgetRefreshedMembers();
    // Rebuilt once, before the next use: a run of changes costs one rebuild.
    m_regenerate_variables = true;
    m_variables_stale = true;
    m_constraint_engine.set_replan(true);
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->OnChanged();
}

void GeometryEngine::SetVariableValues(SCVariableInformation& information) {
    ForgetRefreshedMembers();
    bool const locks_changed = FreshVariableEngine(*this).SetVariableValues(information);
    RefreshFromVariableEngine();
    if (locks_changed) {
        m_variables_stale = true;
        m_regenerate_variables = true;
    }
    ResolveConstraints(true);
    if (m_variable_change_handler) m_variable_change_handler->Notify(vct_values);
    FreshVariableEngine(*this).SetRealValuesFromExpressions();
}

void GeometryEngine::SetFunctionInformation(SCFunctionInformation& information) {
    ForgetRefreshedMembers();
    FreshVariableEngine(*this).SetFunctionInformation(information);
    m_variables_stale = true;
    SCRealReevaluateFunctional reevaluate;
    for_each_live(m_constraint_engine.members(), [&reevaluate](gobject* g) { g->ApplyFunctional(reevaluate); });
    for_each_live(m_constraint_engine.members(), [](gobject* g) { g->ResetRealValues(); });
    ResolveConstraints(true);
    if (m_variable_change_handler) m_variable_change_handler->Notify(vct_regenerated);
}

void GeometryEngine::SetVariableValuesAndFunctionInformation(SCVariableInformation& variables,
                                                             SCFunctionInformation& functions) {
    ForgetRefreshedMembers();
    FreshVariableEngine(*this).SetFunctionInformation(functions);
    ResolveConstraints(true);
    SetVariableValues(variables);
}

void GeometryEngine::GetAddedVariableNotifications(AddedVariableNotifier& notifier) {
    if (AddedVariableNotifier* recorded = m_symbolic_model.Notifier()) recorded->Notify(notifier);
}

int GeometryEngine::DegreesOfFreedom() {
    int total = 0;
    for_each_live(m_constraint_engine.members(), [&total](gobject* g) {
        int const type = g->type();
        if (type == kPointType || type == kLineType) total += g->dof_weight();
    });
    return total;
}

int GeometryEngine::DegreesOfFreedomModuloRigidMotion() {
    int freedom = DegreesOfFreedom();
    if (m_symbolic_model.HaveArbitraryOrigin()) freedom -= 2;
    if (m_symbolic_model.HaveDirection()) freedom -= 1;
    return freedom;
}

bool GeometryEngine::IsOverConstrained() {
    ClearUneliminated();
    return m_constraint_engine.test_or_create_construction_sequence(1, false) == 1;
}

void GeometryEngine::ClearUneliminated() { m_constraint_engine.working_list().clear(); }

void GeometryEngine::RestoreUneliminated() { m_constraint_engine.restore_uneliminated(); }

bool GeometryEngine::SetScalarConstraintValue(SCGObject const& constraint, SymScalar const& value) {
    if (!constraint) return false;
    int sign = rv_sign_unknown;
    QuantitativeSymEdge* quantity = ScalarQuantityOf(constraint.get(), sign);
    if (!quantity) return false;
    SCGObject hold = constraint;
    SymScalar const& before = quantity->SymbolicQuantity();
    bool const was_number = !quantity->HaveVariable() && (!before.GetRValue() || before->IsNumeric());
    SymScalar new_value = value;
    if (sign != rv_sign_unknown && new_value.GetRValue()) new_value->SetSignCode(sign);
    quantity->SetSymbolicQuantity(new_value);
    bool const numeric = new_value.GetRValue() && new_value->IsNumeric();
    if (numeric) {
        quantity->SetQuantityRealValue(new_value.RealValue());
        SymScalar& own = quantity->SymbolicQuantity();
        if (sign != rv_sign_unknown && own.GetRValue()) own->SetSignCode(sign);
    }
    quantity->ClearEngineExpression();
    quantity->AddToVariableEngine(FreshVariableEngine(*this));
    m_constraint_engine.changed_constraint_value(constraint.get(), false);
    bool const pending = m_regenerate_variables;
    bool const logging = m_constraint_engine.logging_changes();
    std::vector<gobject*> changed = m_constraint_engine.take_change_log();
    OnChanged();
    // A number in place of a number leaves the variable engine as a rebuild
    // would make it, and no value but this constraint's needs a refresh.
    if (numeric && was_number && !quantity->HaveVariable()) {
        m_regenerate_variables = pending;
        if (logging) {
            m_constraint_engine.start_change_log(std::move(changed));
            m_constraint_engine.note_change(constraint.get());
        }
    }
    if (!numeric) {
        SymScalar& own = quantity->SymbolicQuantity();
        own.RefreshRealValue();
        quantity->SetQuantityRealValue(own.RealValue());
    }
    return true;
}

bool GeometryEngine::SetVectorConstraintValue(SCGObject const& constraint, SymVector const& value) {
    if (!constraint) return false;
    SCGObject hold = constraint;
    VectorSymEdge* vector = VectorQuantityOf(constraint.get());
    SymScalar const components[2] = {value.x(), value.y()};
    // Read before the change: the objects' registrations may add to the engine.
    bool numbers_for_numbers = vector != nullptr && VariableEngineAsRebuilt();
    if (vector) {
        numbers_for_numbers = numbers_for_numbers && !vector->HaveVariable();
        for (int i = 0; i < 2; ++i) {
            SymScalar const before = vector->SymbolicComponentValue(i);
            numbers_for_numbers = numbers_for_numbers && (!before.GetRValue() || before->IsNumeric()) &&
                                  components[i].GetRValue() && components[i]->IsNumeric();
        }
        vector->SetSymbolicComponent(0, value.x());
        vector->SetSymbolicComponent(1, value.y());
        // Only the components given as plain numbers change the numeric value
        // now; the others follow from the next solve of the variables.
        s_vector const current = constraint->as_vector();
        SCReal numbers[2] = {current.x, current.y};
        for (int i = 0; i < 2; ++i)
            if (components[i].GetRValue() && components[i]->IsNumeric()) numbers[i] = components[i].RealValue();
        vector->SetRealValue(numbers);
        vector->RemoveExpressions();
        vector->AddToVariableEngine(FreshVariableEngine(*this));
    }
    m_constraint_engine.changed_constraint_value(constraint.get(), false);
    bool const pending = m_regenerate_variables;
    bool const logging = m_constraint_engine.logging_changes();
    std::vector<gobject*> changed = m_constraint_engine.take_change_log();
    OnChanged();
    // Numbers in place of numbers register nothing: a variable engine that a
    // rebuild would give again stays so, and only this constraint's value
    // changed.
    if (numbers_for_numbers && !vector->HaveVariable() &&
        m_variable_engine.members().version() == m_handler_only_version) {
        m_regenerate_variables = pending;
        if (logging) {
            m_constraint_engine.start_change_log(std::move(changed));
            m_constraint_engine.note_change(constraint.get());
        }
    }
    return vector != nullptr;
}

// ---- free variables the held constraints' search moves ----

class GeometryEngine::HeldVariables : public held_numbers {
public:
    explicit HeldVariables(GeometryEngine& engine) : m_engine(engine) {}
    void set_names(std::vector<CEString> const& names) { m_names = names; }
    std::vector<CEString> const& names() const { return m_names; }
    std::vector<double> values() override {
        m_moved.clear();
        std::vector<double> now;
        VariableEngine& variables = m_engine.m_variable_engine;
        for (CEString const& name : m_names) {
            SymScalar v;
            SCGObject g;
            if (!variables.FindVariable(name, v) || !variables.FindGVariable(v, g)) continue;
            auto* variable = As<gvariable>(g.get());
            const double value = variable->RealValue().AsDouble();
            if (variable->IsLocked() || !std::isfinite(value)) continue;
            m_moved.push_back(g);
            now.push_back(value);
        }
        return now;
    }
    void set_values(std::vector<double> const& values) override {
        VariableEngine& variables = m_engine.m_variable_engine;
        for (std::size_t i = 0; i < values.size() && i < m_moved.size(); ++i) {
            auto* variable = As<gvariable>(m_moved[i].get());
            if (!variables.members().contains(variable) || !variable->is_live()) continue;
            variable->SetRealValue(SCReal(values[i]));
        }
        variables.EvaluateExpressions();
        m_engine.RefreshFromVariableEngine();
        // A held constraint is no member: its value reads the variables of their names, anew, and
        // a variable no member reads yet has the number the program gives it.
        for (constraint_engine::held_view const& held : m_engine.m_constraint_engine.held_constraints())
            if (auto* quantity = dynamic_cast<QuantitativeSymEdge*>(held.object)) {
                SymScalar& value = quantity->SymbolicQuantity();
                variables.ConsolidateVariables(value);
                OrderedSymScalarSet read;
                value.VarList(&read);
                for (int i = 0; i < read.Count(); ++i) {
                    SymScalar const* variable = read.Item(i);
                    SCReal fixed;
                    if (variable->GetRValue() && variable->type() == rv_variable &&
                        variables.FixedValue(*variable, fixed))
                        variable->GetRValue()->SetRealValue(fixed);
                }
                quantity->RefreshRealValue();
            }
    }

private:
    GeometryEngine& m_engine;
    std::vector<CEString> m_names;
    std::vector<SCGObject> m_moved;
};

void GeometryEngine::InstallHeldVariables() {
    auto held = std::make_unique<HeldVariables>(*this);
    m_held_variables = held.get();
    m_held_numbers = std::move(held);
    m_constraint_engine.set_held_numbers(m_held_numbers.get());
}

void GeometryEngine::SetHeldVariables(std::vector<CEString> const& names) { m_held_variables->set_names(names); }

std::vector<CEString> const& GeometryEngine::HeldVariableNames() const { return m_held_variables->names(); }
