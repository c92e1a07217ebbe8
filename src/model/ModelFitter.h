#pragma once

// Weighted least-squares fitting of a parameter vector: the abstract fitter with its
// damped Gauss-Newton search, the adapter that hands a fitter's cost to the conjugate
// gradient minimiser, and the fitter of the construction model's free placement.

#include <cstdint>
#include <utility>
#include <vector>

#include "algebra/SCPrimitiveReal.h"
#include "geometry/coregeom.h"
#include "numeric/SCMatrix.h"
#include "numeric/SteepestDescentOptimizer.h"
#include "numeric/annealer.h"

class CFConstructPoint;
class CFModel;
class GeometryEngine;
class GeometryEngineNameBasedInterface;
class gbasic_geomobj;
class gobject;
class construct_mid_point;

// The abstract fitter. Parameter vectors are n x 1 matrices of plain values; residuals dy
// are observed minus modelled, so p + delta from GetH lowers the chi-squared value.
class ModelFitter {
public:
    ModelFitter() = default;
    ModelFitter(const ModelFitter&) = delete;
    ModelFitter& operator=(const ModelFitter&) = delete;
    virtual ~ModelFitter();

    virtual SCMatrix CreateW() = 0;
    // The m x n Jacobian of the modelled values at the applied parameters.
    virtual SCMatrix GetJ() = 0;
    // The m x 1 residuals at the applied parameters; fallback stands for one that cannot be evaluated.
    virtual SCMatrix GetDY(SCReal const& fallback) = 0;
    virtual void UpdateParameters(SCMatrix const& p) = 0;
    // sqrt(chi-squared) of the residuals at p; flag asks a derived fitter to skip its feasibility check.
    virtual SCReal Cost(SCMatrix const& p, bool flag);
    virtual SCReal CostAndFeasibility(SCMatrix const& p, bool flag, bool& feasible);
    virtual void CommitToModel(std::vector<double> values);
    virtual bool Feasible(SCMatrix const& p);
    // True once the fit must stop where it stands.
    virtual bool OutOfTime() { return false; }
    // Puts the fitter back at the start p of a fit that failed: by default an evaluation at p.
    virtual void ReturnToStart(SCMatrix const& p);
    // costs[i] := the cost at base with entry i replaced by moved[i], for every i; false when
    // the fitter cannot tell them apart from a full evaluation of each.
    virtual bool ForwardCosts(std::vector<double> const& base, std::vector<double> const& moved,
                              std::vector<double>& costs);

    // dy^T W dy.
    SCReal ChiSquared(SCMatrix const& dy);
    // The step delta solving (J^T W J + lambda diag) delta = J^T W dy; failure set when singular.
    SCMatrix GetH(SCMatrix const& J, SCMatrix const& dy, SCReal const& lambda, int& failure);
    // Levenberg-Marquardt from p; leaves the fitter at the returned vector and sets the final cost.
    // A non-finite chi-squared counts as a rejected step; at most kMarquadtIterations steps.
    SCMatrix DoMarquadt(SCMatrix const& p, int& failure);

    static constexpr int kMarquadtIterations = 200;

    // ---- simulated annealing (ModelFitterSketchAnneal.cpp) ----
    // The cheapest feasible of nine probes (one entry replaced by 0.2, 5, 0.5,
    // 2, -1, -2, -5, -0.5, -0.2 in turn), or p; T is the temperature at which
    // the mean probe cost change is accepted with probability 0.1.
    SCMatrix InitializeSimulatedAnnealing(SCMatrix const& p, SCReal& T);
    // The best vector a short annealing from the probes' best finds.
    SCMatrix DoSimulatedAnnealing(SCMatrix const& p);

    std::int32_t m_parameter_count = 0;
    // Per entry, set when the fit leaves it where it stands: its gradient is taken as flat.
    std::vector<char> m_kept_entries;
    SCMatrix m_weights;
    SCReal m_fallback_residual = SCReal(0.0);
    SCReal m_final_cost = SCReal(0.0);
};

// One annealing run over a fitter's parameter vector: 2n proposals and at
// most n acceptances per temperature, each proposal replacing one entry by a
// value of magnitude 0.1 to 10; back to the best vector after more than n
// proposals without a new best. The annealer's generator is attached by the driver.
class ModelFitterAnnealStep : public anneal_step, public numeric_progress_checker {
public:
    ModelFitterAnnealStep(ModelFitter* fitter, SCMatrix const& start, SCReal const& T);

    double attempt_rearrangement() override;
    using anneal_step::attempt_rearrangement;
    void commit_rearrangement() override;
    double current_cost() override;
    double start_T() override;
    void get_limits(int& maxAttempts, int& maxAccepted) override;
    bool should_continue() override;

    SCMatrix RandomModification(SCMatrix const& v);
    SCReal RandomParameterValue();

    ModelFitter* m_fitter;
    SCMatrix m_current;
    SCMatrix m_trial;
    SCMatrix m_best;
    SCReal m_best_cost;
    std::int32_t m_improved = 0;
    random_number_generator* m_generator = nullptr;
    std::int32_t m_attempts = 0;
    std::int32_t m_attempt_limit;
    std::int32_t m_parameter_count;
    SCReal m_start_T;
    std::int32_t m_stagnation = 0;
};

// The construction model's variant: 100n proposals and at most 10n
// acceptances per temperature, each adding to one entry a step that shrinks
// with the temperature, without a feasibility test.
class CFModelFitterAnnealStep : public ModelFitterAnnealStep {
public:
    using ModelFitterAnnealStep::ModelFitterAnnealStep;

    double attempt_rearrangement(double T) override;
    using ModelFitterAnnealStep::attempt_rearrangement;
    void get_limits(int& maxAttempts, int& maxAccepted) override;

    double m_step_scale = 8.0;
};

// Hands a fitter's cost to the conjugate-gradient minimiser, dividing parameter i by
// scales[i] on the way in and multiplying it back on the way out (unscaled beyond the list).
class ModelFitterSDOptimizer : public ConjugateGradientOptimizer {
public:
    ModelFitterSDOptimizer(ModelFitter* fitter, double initialStep, double gradTolerance, double relTolerance,
                           std::int32_t maxIterations);
    ~ModelFitterSDOptimizer() override = default;

    // On failure the fitter is evaluated once more at p, which restores its model, and p is returned.
    SCMatrix FindOptimum(SCMatrix const& p);

    double Cost(const double* x) override;
    double CostAndFeasibility(const double* x, bool& feasible) override;
    void CommitToModel(std::vector<double> const& x) override;
    bool OutOfTime() override { return m_fitter && m_fitter->OutOfTime(); }
    // The fitter's forward costs when it has them, else one cost evaluation per entry.
    void ComputeGradient(const double* x, double fx, double* out) override;

    // Rebalances the category weights once one category holds 70% or more of the score.
    void UpdateCategoryWeights(std::vector<double> const& shares);

    // The minimiser's array as a parameter matrix (entries multiplied by their scales).
    SCMatrix ToParameters(const double* x) const;

    ModelFitter* m_fitter;
    bool m_success = false;
    std::vector<double> m_scales;
    std::vector<double> m_category_weights;
    bool m_rebalanced = false;
};

// Reads a parameter vector front to back.
class CFModelParameters {
public:
    explicit CFModelParameters(SCMatrix const& values) : m_values(values) {}

    s_point GetPoint();
    s_line GetLine();
    double GetScalar();

    SCMatrix const& m_values;
    std::int32_t m_index = 0;
};

// Writes a parameter vector front to back, with one scale flag per entry: set for a
// length-like entry (a coordinate, an offset), clear for a dimensionless one.
class CFModelParametersSettable {
public:
    explicit CFModelParametersSettable(DenseSCMatrix* target) : m_target(target) {}

    void AddPoint(s_point const& p);
    void AddLine(s_line const& l);
    void AddScalar(double value);

    DenseSCMatrix* m_target;
    std::int32_t m_index = 0;
    std::vector<bool> m_scale_flags;
};

// Fits the construction model's free placement to the model score. Every evaluation writes
// the vector into the model, empties the engine, inserts the model again and resolves.
class CFModelFitter : public ModelFitter {
public:
    CFModelFitter(CFModel* model, GeometryEngine* engine, GeometryEngineNameBasedInterface* nbi,
                  std::int32_t iterationLimit);
    ~CFModelFitter() override;

    // 1 when the minimiser succeeded or there was nothing to fit, 0 when it failed.
    std::int32_t DoFit();
    // Writes p into the model only.
    void SetParameters(SCMatrix const& p);
    void GetParameters(DenseSCMatrix& p, std::vector<bool>* scaleFlags = nullptr);

    SCMatrix CreateW() override;
    SCMatrix GetJ() override;
    SCMatrix GetDY(SCReal const& fallback) override;
    void UpdateParameters(SCMatrix const& p) override;
    SCReal Cost(SCMatrix const& p, bool skipFeasibility) override;
    SCReal CostAndFeasibility(SCMatrix const& p, bool skipFeasibility, bool& feasible) override;
    void CommitToModel(std::vector<double> values) override;
    bool Feasible(SCMatrix const& p) override;
    bool OutOfTime() override;
    // The evaluation at p from the model's placement as the fit found it: every accepted step
    // writes the solved figure into the model, the points without entries too, and the solve of a
    // rebuild starts from those; from a later step's it may take another solution at p.
    void ReturnToStart(SCMatrix const& p) override;
    // Perturbations of parts of the figure that share no object are applied together, one
    // rebuild for each, and each scored with the rest of the figure at base.
    bool ForwardCosts(std::vector<double> const& base, std::vector<double> const& moved,
                      std::vector<double>& costs) override;

    // The independent parts of the figure as the engine holds it, numbered from 0 in the order of
    // the entries: per entry its part, and per given object its part (-1 for one that holds no
    // entry). Objects fall together when an edge joins them, one is built on another, or a
    // construction's term or a location rule reads both. False when an entry has no object.
    bool FigureParts(std::vector<gobject*> const& objects, std::vector<int>& part_of_entry,
                     std::vector<int>& part_of_object);

    // Whether the model is feasible at p (an exception while applying p counts as infeasible).
    bool IsFeasibleAt(SCMatrix const& p);
    // p when feasible, else the first feasible Latin-hypercube sample within -10 .. 10 on every
    // entry; p with failed set when there is none.
    SCMatrix FindFeasibleStart(SCMatrix const& p, std::int32_t samples, bool& failed);
    // Re-establishes the model's initial feasibility and returns p.
    SCMatrix EstablishFeasibleStart(SCMatrix const& p);

    // Removes every constraint, name and name-space entry of the engine, and the symbolic
    // model's records and added-variable notices about them.
    static void ClearEngine(GeometryEngine& engine);

    // Whether DoFit writes a vector into the engine's objects in place, without a rebuild, while
    // the figure is free points, midpoints and segments alone, and ForwardCosts moves such parts
    // of a figure in place. A test turns it off to compare with rebuilds.
    static inline bool s_move_in_place = true;
    // Rebuilds of the engine from the model since the fitter was made.
    std::int32_t m_rebuilds = 0;

    CFModel* m_model;
    GeometryEngineNameBasedInterface* m_nbi;
    // Rebuilds of the last ForwardCosts: the base, the test of the midpoints' own entries, one
    // per entry of the largest part, and those that settle the entries reaching beyond their part.
    std::int32_t m_forward_rebuilds = 0;
    // Whether ForwardCosts still tries to take the midpoints' own entries as moving nothing, and
    // midpoints as leaves; each stops for the rest of the fit once it failed.
    bool m_probe_inert = true;
    bool m_midpoint_leaves = true;
    // Whether a rebuild showed the midpoints' own entries to move nothing; till then a figure
    // whose midpoints have entries is not written in place.
    bool m_inert_rebuilt = false;
    // Per entry, set once a move of it alone reached beyond its part (a length that sets the
    // figure's scale moves everything): ForwardCosts then evaluates it whole.
    std::vector<char> m_wide_entries;
    // Per entry, set when the last gradient found its move to leave the score unmoved, with the
    // size of that move; while m_probe_still, ForwardCosts moves those entries together in one
    // rebuild first where their moves are not much larger.
    std::vector<char> m_still_entries;
    std::vector<double> m_still_steps;
    bool m_probe_still = true;
    GeometryEngine* m_engine;
    std::int32_t m_data_count = 0;
    SCMatrix m_current_parameters;
    std::int32_t m_iteration_limit;

    // Empties the engine, inserts the model again and resolves.
    void Rebuild();
    // Whether a rebuild at the start's entries p0 meets the lines and locations the start met, or
    // the start met none. Where a rebuild at the entries of the start's own points does, p0 becomes
    // those. Otherwise the start's figure is put back and false returned.
    bool RebuildKeepsStart(SCMatrix& p0);
    // The model's free points with their objects in the engine, when the engine holds nothing but
    // the model's points (each at the model's values), midpoints its plan computes from their
    // ends, segments and their end incidences, and the model no location constraint that would
    // read a segment's line; false otherwise.
    bool TakeInPlacePoints();
    // The model's placement as DoFit found it: per point its coordinates and per line its
    // coefficients, in the model's order, those without entries too.
    std::vector<double> m_start_placement;
    // Set while DoFit runs; the vectors of DoFit are then written in place when the last rebuild
    // found the figure fit for it, and m_in_place_written once one was.
    bool m_fitting = false;
    bool m_in_place_figure = false;
    bool m_in_place_written = false;
    std::vector<std::pair<CFConstructPoint*, gbasic_geomobj*>> m_in_place_points;
    // The plan's steps that compute those midpoints, in plan order, run again after the points.
    std::vector<construct_mid_point*> m_in_place_midpoints;

    // ---- annealing of the placement (ModelFitterSketchAnneal.cpp) ----
    // Returns p; T accepts a cost rise of the start score with probability 0.4.
    SCMatrix InitializeSimulatedAnnealing(SCMatrix const& p, SCReal& T);
    // The best vector an annealing run by CFModelFitterAnnealStep finds.
    SCMatrix DoSimulatedAnnealing(SCMatrix const& p);
};
