#pragma once

// Plane curves given by coordinate functions of one parameter, held so that
// they can be sampled and drawn, and the adaptive walker that turns them into
// clipped line pieces for a draw target.

#include <cstdint>
#include <memory>

#include "algebra/SCPrimitiveReal.h"
#include "geometry/coregeom.h"
#include "mathlayout/SWInterval.h"
#include "numeric/FunctionWalker.h"
#include "numeric/SCFunction.h"

// Receives the pieces of a drawn curve.
class GraphDrawTarget {
public:
    virtual ~GraphDrawTarget() = default;
    // One clipped piece and the parameters of the unclipped piece's ends.
    virtual void DrawLine(s_point const& from, s_point const& to, SCReal const& t_from, SCReal const& t_to) = 0;
    // The width of one pixel in world x units.
    virtual SCReal PixelWidth() = 0;
    virtual s_region WorldRect() = 0;
};

class Graph {
public:
    Graph();
    Graph(Graph const&) = delete;
    Graph& operator=(Graph const&) = delete;
    virtual ~Graph() = default;

    virtual SCReal X(SCReal t);
    virtual SCReal Y(SCReal t);
    virtual SWInterval Range();
    virtual SWInterval Domain();
    virtual SWInterval ParameterDomain();
    // 1 when X is the parameter itself.
    virtual int XLinear();
    virtual void SetParameterDomain(SWInterval const& domain);
    virtual void DrawGraphNoAdornments(GraphDrawTarget& target);
    virtual void DrawGraph(GraphDrawTarget& target);
    virtual std::unique_ptr<Graph> clone() = 0;
    virtual void FindValidDomain();

    // Everything but the pixel width.
    void CopyAttributes(Graph const* other);
    // Domain and range become the x and y intervals of the target's world rectangle.
    void AdjustMapping(GraphDrawTarget& target);

    SCReal Step() const { return m_step; }
    SCReal PixelWidthValue() const { return m_pixel_width; }
    std::uint16_t Flags() const { return m_flags; }
    // How many coordinate samples the last drawing took.
    std::int64_t Evaluations() const { return m_evaluations; }

    // A drawing stops after this many samples and keeps the pieces drawn so
    // far, so that a view far wider than its pixel or a wild curve ends.
    static constexpr std::int64_t kMaxEvaluations = 400000;

protected:
    SWInterval m_domain;
    SWInterval m_range;
    std::uint16_t m_flags = 1;
    SCReal m_attribute1, m_attribute2;
    s_point m_attribute_point;
    SCReal m_attribute3;
    SCReal m_step = SCReal(0.001);
    SCReal m_pixel_width = SCReal(0.0);
    std::int64_t m_evaluations = 0;
};

// y = f(x) over x.
class SimpleGraph : public Graph {
public:
    explicit SimpleGraph(std::unique_ptr<SCFunction> f) : m_function(std::move(f)) {}
    SCReal Y(SCReal t) override;
    std::unique_ptr<Graph> clone() override;
    // The domain narrowed to where f is defined.
    void FindValidDomain() override;
    SCFunction* Function() const { return m_function.get(); }

private:
    std::unique_ptr<SCFunction> m_function;
};

// (x(t), y(t)) over a parameter domain.
class ParametricGraph : public Graph {
public:
    ParametricGraph(std::unique_ptr<SCFunction> x, std::unique_ptr<SCFunction> y,
                    SWInterval const& domain = SWInterval(SCReal(0.0), SCReal(1.0)));
    SCReal X(SCReal t) override;
    SCReal Y(SCReal t) override;
    SWInterval ParameterDomain() override;
    int XLinear() override { return 0; }
    void SetParameterDomain(SWInterval const& domain) override { m_parameter_domain = domain; }
    std::unique_ptr<Graph> clone() override;

private:
    std::unique_ptr<SCFunction> m_y;
    std::unique_ptr<SCFunction> m_x;
    SWInterval m_parameter_domain;
};

// The graph's x or y at the parameter, as a function; the graph is not owned.
class SCGraphX : public SCFunction {
public:
    explicit SCGraphX(Graph* graph) : m_graph(graph) {}
    SCReal operator()(SCReal t) override { return m_graph->X(t); }
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override { return std::make_unique<SCGraphX>(m_graph); }

private:
    Graph* m_graph;
};

class SCGraphY : public SCFunction {
public:
    explicit SCGraphY(Graph* graph) : m_graph(graph) {}
    SCReal operator()(SCReal t) override { return m_graph->Y(t); }
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override { return std::make_unique<SCGraphY>(m_graph); }

private:
    Graph* m_graph;
};

// Finds poles and ends of the domain between three samples of a function.
struct AsymptoteFinder {
    SCFunction* function;
    SCReal tolerance;
    SCReal factor;

    // Exactly one of the two end values undefined.
    static bool DomainBoundary(SCReal const& f0, SCReal const& f2);
    // Slopes of opposite signs on the two sides with a large jump between.
    bool PossibleAsymptote(SCReal const t[3], SCReal const f[3], int& side, SCReal& size) const;
    // 0 none, 1 a pole at s, 2 the end of the domain at s.
    int FindAsymptote(SCReal const t[3], SCReal const f[3], SCReal& s) const;
};

// Walks a graph's parameter interval with three samples at a time, halving or
// doubling the step by the middle sample's distance from the chord in pixels,
// leaving gaps at poles and domain ends and clipping to the world rectangle.
class GraphWalker : public VariableStepWalker {
public:
    GraphWalker(Graph* graph, SWInterval const& interval, SCReal first_step, SCReal edge_offset,
                GraphDrawTarget& target);

    int ScaleChangeDirection() override;
    void MoveValues(int from, int to) override;
    void SetValues(int i, SCReal t) override;
    void SaveState() override;
    void RestoreState() override;

    int NumberOfRealValues() const;
    bool InDomain() const { return NumberOfRealValues() > 0; }
    int DirectionFromIndeterminate() const;
    void Draw(GraphDrawTarget& target);
    void DrawWithAsymptote(GraphDrawTarget& target, SCReal s, int kind);
    void DrawLine(GraphDrawTarget& target, SCReal ta, SCReal xa, SCReal ya, SCReal tb, SCReal xb, SCReal yb);
    int HasAsymptote(SCReal& s);
    // Whether the samples so far have used up the graph's budget.
    bool Exhausted() const { return m_evaluations >= Graph::kMaxEvaluations; }
    std::int64_t Evaluations() const { return m_evaluations; }

    SCReal m_fine_threshold;
    SCReal m_coarse_threshold;

private:
    Graph* m_graph;
    SCGraphX m_x_function;
    SCGraphY m_y_function;
    int m_parametric;
    SCReal m_asymptote_tolerance;
    SCReal m_edge_offset;
    s_region m_clip;
    SCReal m_x[3], m_y[3];
    SCReal m_saved_x[3], m_saved_y[3];
    std::int64_t m_evaluations = 0;
};

using NBICurveCallBack = void (*)(double x1, double y1, double x2, double y2, double t1, double t2);

// The name-based interface's target: hands every piece to a callback.
class NBICurveDrawTarget : public GraphDrawTarget {
public:
    NBICurveDrawTarget(NBICurveCallBack callback, double left, double bottom, double width, double height, double pixel)
        : m_callback(callback), m_left(left), m_bottom(bottom), m_width(width), m_height(height), m_pixel(pixel) {}
    void DrawLine(s_point const& from, s_point const& to, SCReal const& t_from, SCReal const& t_to) override;
    SCReal PixelWidth() override { return SCReal(m_pixel); }
    s_region WorldRect() override;

private:
    NBICurveCallBack m_callback;
    double m_left, m_bottom, m_width, m_height;
    double m_pixel;
};
