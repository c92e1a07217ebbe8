// Writing whole app pages of n drawable objects and n output elements, n from
// 10 to 10^4. Each object computes one page variable from its own parameter
// and each output shows one computed expression, so the parameter search, the
// removal of duplicates and every section grow with n. The models are built
// once; only the page writing is timed. Complexity() fits the exponent: it
// should stay near 1.
//
// Then whole runs of a ring of n free points, the midpoints of neighbours and on
// each midpoint a free point with the segments from the midpoint to it and to
// the ring point at 60 degrees, n = 8, 20 and 40: written as the app page and,
// for the page's own cost, as the drawing. The re-solved figures' definitions
// share their subexpressions, and each page line evaluates and prints one.

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "app/AppletModel.h"
#include "app/appgen.h"
#include "codegen/CodeGenerator.h"
#include "frontend/ConsoleQZ.h"

namespace {

// A point-like object: it computes name + "X" and draws one line.
class BenchObject : public AppletGeometryObject {
public:
    explicit BenchObject(SymScalar const& parameter) : m_parameter(parameter) {}
    void GetGeometryOutputs(SymScalarList& outputs) override {
        if (!m_output.GetRValue())
            m_output = SymScalar(new RVIntermediateVariable(m_name + CEString("X"), m_parameter * SymScalar(2)));
        outputs.add(m_output);
    }
    void AddJavaScriptDrawCode(codefragment& f, CEString const& context) override {
        f.Add(CEString("drawPoint(TranMat, ") + context + CEString(", ") + m_name + CEString("X, 0);"));
    }
    void AddLuaDrawCode(codefragment&, CEString const&) override {}

    SymScalar m_parameter;
    SymScalar m_output{static_cast<RValue*>(nullptr)};
};

std::unique_ptr<AppletModel> BuildModel(int n) {
    auto model = std::make_unique<AppletModel>();
    model->m_width = model->m_height = 500;
    model->m_title = CEString("Bench");
    for (int i = 0; i < n; ++i) {
        std::string name("p");
        name += std::to_string(i);
        SymScalar parameter(CEString(name.c_str()), SCReal(0.5 + i), false);
        auto* object = new BenchObject(parameter);
        model->m_objects.add(object);
        model->m_draw_list.Append(object);
        std::string shown("q");
        shown += std::to_string(i);
        model->AddOutputElement(new OutputScalarUIElement(
            SymScalar(new RVIntermediateVariable(CEString(shown.c_str()), parameter * parameter))));
    }
    return model;
}

void BM_AppPage(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::unique_ptr<AppletModel> model = BuildModel(n);
    size_t chars = 0;
    for (auto _ : state) {
        JavaScriptGenerator generator(model.get(), CEString("QZWeb App"), true, true, false);
        codefragment script, head, body;
        nullURLEncoder encoder;
        generator.AddJavaScript(script, head, body, &encoder);
        chars = script.text.size() + head.text.size() + body.text.size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["chars"] = static_cast<double>(chars);
    state.SetComplexityN(n);
}

// The parameter search alone: the lists of computed and received scalars.
void BM_AppParameters(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::unique_ptr<AppletModel> model = BuildModel(n);
    for (auto _ : state) {
        JavaScriptGenerator generator(model.get(), CEString("QZWeb App"), true, true, false);
        generator.ComputeInputsOutputsParameters();
        benchmark::DoNotOptimize(generator.m_internal_outputs.Count());
    }
    state.SetComplexityN(n);
}

std::string AngleRing(int n) {
    std::string s = "anglemode degrees\n";
    for (int i = 0; i < n; ++i) s.append("point P").append(std::to_string(i)).append("\n");
    for (int i = 0; i < n; ++i) {
        std::string const k = std::to_string(i);
        s.append("midpoint M").append(k).append(" P").append(k).append(" P").append(std::to_string((i + 1) % n));
        s.append("\n");
    }
    for (int i = 0; i < n; ++i) {
        std::string const k = std::to_string(i);
        s.append("point Q").append(k).append("\nsegment M").append(k).append(" Q").append(k);
        s.append("\nsegment M").append(k).append(" P").append(k);
        s.append("\nangle P").append(k).append(" M").append(k).append(" Q").append(k).append(" 60\n");
    }
    return s;
}

// The whole run, checked: exit status 0, no diagnostic, the last point written.
void RunAngleRing(benchmark::State& state, char const* output) {
    int const n = static_cast<int>(state.range(0));
    std::string const program = AngleRing(n);
    std::string const last = std::string("Q").append(std::to_string(n - 1));
    for (auto _ : state) {
        std::istringstream in(program);
        std::ostringstream out, err;
        int const status = RunLumbra({"seed=1", output}, in, out, err);
        std::string const json = out.str();
        if (status != 0 || json.find("\"errors\": []") == std::string::npos || json.find(last) == std::string::npos) {
            state.SkipWithError("the run failed, raised a diagnostic or lost the last point");
            return;
        }
        size_t const chars = json.size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetComplexityN(n);
}

void BM_AngleRingPage(benchmark::State& state) { RunAngleRing(state, "app"); }
void BM_AngleRingDrawing(benchmark::State& state) { RunAngleRing(state, "xml"); }

// Each ring size run once, three times over: a run is the whole program, long enough to time alone.
void AngleRingSizes(benchmark::internal::Benchmark* b) {
    for (int n : {8, 20, 40}) b->Arg(n);
    b->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_AngleRingPage)->Apply(AngleRingSizes);
BENCHMARK(BM_AngleRingDrawing)->Apply(AngleRingSizes);
BENCHMARK(BM_AppParameters)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_AppPage)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
