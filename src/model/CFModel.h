#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/CEString.h"
#include "base/CFError.h"

class s_point;
class LayoutPointSource;

// The construction model of one run, built command by command.
class CFModel {
public:
    CFModel(double scale, double separation, double quarterSeparation, double halfSeparation, double spare1,
            double spare2, int timeBudget);
    ~CFModel();

    CFModel(const CFModel&) = delete;
    CFModel& operator=(const CFModel&) = delete;

    // Takes ownership. A diagnostic whose message equals one already pending for the
    // current line is dropped.
    void AddError(CFErrorBase* error);

    // Ends one input line: wraps the line's pending diagnostics, in the order raised, with
    // the line number and text and moves them to the error list.
    void UpdateNewConstructions(int line, const CEString& text, const CEString& name);

    // Diagnostics raised by the line being handled, not yet wrapped.
    bool HasCurrentErrors() const { return !m_current_errors.empty(); }
    const std::vector<std::unique_ptr<CFErrorWithContext>>& GetErrors() const { return m_errors; }

    int GetTimeBudget() const { return m_time_budget; }
    void SetTimeBudget(int seconds) { m_time_budget = seconds; }
    double GetScale() const { return m_scale; }

    // Shape measures of point sets. A set holding a non-finite point gives the neutral value (0).
    static double const m_outlier_penalty_scale;
    static double const flatness_penalty_scale;
    static double const m_triangle_symmetry_penalty_scale;
    static double const m_non_convexity_penalty_scale;

    // False at the first name that is not a point; the entries before it are written.
    static bool polygonPoints(LayoutPointSource const& source, std::vector<CEString> const& names,
                              std::vector<s_point>& points);
    static double polygonArea(std::vector<s_point> const& points);
    static double polygonPerimeter(std::vector<s_point> const& points);
    static double FlatnessPenalty(std::vector<s_point> const& points);
    // Counterclockwise from the smallest point by (x, y); non-finite points are left out.
    static std::vector<s_point> convexHull(std::vector<s_point> points);
    static double nonConvexity(std::vector<s_point> const& points);
    // The smallest sine of a turn, taken relative to the polygon's orientation:
    // positive for a convex polygon however it is listed.
    static double distanceFromNonConvexity(std::vector<s_point> const& points);
    static std::int32_t lineCrossings(std::vector<s_point> const& points, std::vector<bool> const& flags);
    static double triangleSymmetryPenalty(std::vector<s_point> const& points);
    static s_point Center(std::vector<s_point> const& points);
    static double TypicalRadius(std::vector<s_point> const& points, s_point const& centre);
    static double OutlierPenalty(std::vector<s_point> const& points);
    static bool CenterContribution(LayoutPointSource const& source, CEString const& name, s_point& point);
    // 0.5 w (1 + cos(pi x / w)) strictly inside (-w, w), else 0.
    static double internalSmoother(double w, double x);

private:
    int m_time_budget;
    double m_scale;
    // Tuning values of the layout fitting, kept for it; nothing reads them yet.
    [[maybe_unused]] double m_model_size;
    [[maybe_unused]] double m_preferred_separation;
    [[maybe_unused]] double m_quarter_separation;
    [[maybe_unused]] double m_spare1;
    [[maybe_unused]] double m_half_separation;
    [[maybe_unused]] double m_pair_weight;
    [[maybe_unused]] double m_spare2;

    std::vector<std::unique_ptr<CFErrorBase>> m_current_errors;
    std::vector<std::unique_ptr<CFErrorWithContext>> m_errors;
};
