// Writing whole app pages of n drawable objects and n output elements, n from
// 10 to 10^4. Each object computes one page variable from its own parameter
// and each output shows one computed expression, so the parameter search, the
// removal of duplicates and every section grow with n. The models are built
// once; only the page writing is timed. Complexity() fits the exponent: it
// should stay near 1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "app/AppletModel.h"
#include "app/appgen.h"
#include "codegen/CodeGenerator.h"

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

} // namespace

BENCHMARK(BM_AppParameters)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_AppPage)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
