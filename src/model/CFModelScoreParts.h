#pragma once

// The model score taken apart for a fit whose perturbations each move one independent part of
// the figure: the terms of the rest are kept from a base state and summed in the score's own
// order, so a score by parts equals the whole score of the same placement to the last bit.

#include <cstddef>
#include <vector>

#include "base/CEString.h"

class CFConstruction;
class CFModel;
class GeometryEngineNameBasedInterface;
class SCGObject;
class gobject;

// A rated element's value as the score reads it; the object stays valid only while the
// evaluation that took the value stands.
struct CFRatedValue {
    static CFRatedValue Of(const SCGObject& object);
    // Every field equal; a value that is not a number never equals itself.
    bool SameValue(const CFRatedValue& other) const;

    gobject* object = nullptr;
    int type = -1;                    // the geometry kind; -1 when the engine holds no such object
    double x = 0.0, y = 0.0, r = 0.0; // a point, or a circle's centre and radius
    double a = 0.0, b = 0.0, c = 0.0; // a line's coefficients
    bool ends = false;                // a segment's endpoints follow
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

class CFModelScoreParts {
public:
    explicit CFModelScoreParts(CFModel& model) : m_model(model) {}

    // The pair tables hold two doubles per pair of rated elements: beyond this many elements
    // (about 36 MB) the fitter evaluates whole placements instead.
    static constexpr std::size_t kMaxRatedElements = 1500;

    // The names a construction's own term reads; false when that term is always 0.
    static bool TermNames(CFConstruction* element, std::vector<CEString>& names);

    // Takes every rated value, row, pair term and construction term at the engine's state.
    void TakeBase(GeometryEngineNameBasedInterface& nbi);
    // The model score, without the feasibility test, with the rated elements `rated` and the
    // constructions `terms` (positions in the construction list) taken from the engine's state
    // and every other part from the base; `rated` ascending.
    double ScoreWithPart(GeometryEngineNameBasedInterface& nbi, const std::vector<std::size_t>& rated,
                         const std::vector<std::size_t>& terms);
    // Whether every rated element and construction term not flagged as moving has its base
    // value in the engine's state: false when a move reached a part it was thought not to.
    bool RestAtBase(GeometryEngineNameBasedInterface& nbi, const std::vector<char>& rated_moving,
                    const std::vector<char>& terms_moving);

    CFModel& m_model;
    std::vector<CEString> m_names;
    std::vector<std::size_t> m_first;
    std::vector<CFConstruction*> m_constructions;
    std::vector<CFRatedValue> m_base;
    std::vector<double> m_base_rows;
    std::vector<double> m_base_own;
    std::vector<double> m_base_sums; // row i, column j at i * m + j: the row's running sum after that pair
    // The pairs that are not 0, row after row in column order: row i's at [m_nonzero_begin[i], m_nonzero_end[i]).
    std::vector<std::size_t> m_nonzero_columns;
    std::vector<double> m_nonzero_pairs;
    std::vector<std::size_t> m_nonzero_begin, m_nonzero_end;
    std::vector<double> m_base_terms;
    // Scratch of ScoreWithPart.
    std::vector<CFRatedValue> m_current;
    std::vector<char> m_in_part;
    std::vector<char> m_moved;
    std::vector<std::size_t> m_moved_list;
    std::vector<double> m_terms;
    std::vector<char> m_term_in_part;
};
