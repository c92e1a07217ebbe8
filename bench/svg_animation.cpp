// The "svg" drawing of an animated figure of eight groups (two points, a
// segment, a circle, a line) for 10 to 250 frames. Every frame is re-solved and
// drawn into one growing text, so time and size should grow linearly with the
// frame count; run with --benchmark_format=json and fit log(time) against log(n).
#include <benchmark/benchmark.h>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"
#include "output/EngineSVGGenerator.h"

namespace {

CEString Name(const wchar_t* stem, int k) { return CEString(stem) + CEString::FromInt(k); }

struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};

    explicit Figure(int frames) {
        for (int k = 0; k < 8; ++k) {
            model.AddPointWithCoordinates(Name(L"A", k), k, k % 7);
            model.AddPointWithCoordinates(Name(L"B", k), k + 3, k % 5 - 2);
            model.AddSegment(Name(L"A", k), Name(L"B", k));
            model.AddCircle(Name(L"c", k), Name(L"A", k), Name(L"B", k));
            model.AddLineWithCoefficients(Name(L"l", k), 1, k % 3 + 1, -k);
            model.UpdateNewConstructions(k + 1, CEString(L"group"), CEString());
        }
        model.CreateNameBasedModel(nbi);
        model.PrepareForOutput(nbi);
        CFModel::Animation& animation = model.GetAnimation();
        animation.variable = CEString(L"t");
        animation.start = 0;
        animation.end = 1;
        animation.frameCount = frames;
        animation.style = 0;
    }
};

void BM_AnimatedSvg(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Figure figure(n);
    std::size_t size = 0;
    for (auto _ : state) {
        const CEString svg = figure.model.CreateSVG(figure.nbi);
        size = svg.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["chars"] = static_cast<double>(size);
    state.SetComplexityN(n);
}
BENCHMARK(BM_AnimatedSvg)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Arg(160)->Arg(250)->Complexity(benchmark::oN);

// The writer's own share: the same frames drawn and joined without re-solving.
void BM_FramesWithoutResolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Figure figure(n);
    std::size_t size = 0;
    for (auto _ : state) {
        EngineSVGGenerator generator;
        generator.Introduction();
        CEString frames;
        for (int i = 0; i < n; ++i) frames += generator.FrameSVG(figure.model.SVGSingleFrame(figure.nbi, generator));
        size = generator.EndMatter(frames, SvgBounds()).size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["chars"] = static_cast<double>(size);
    state.SetComplexityN(n);
}
BENCHMARK(BM_FramesWithoutResolve)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Arg(160)->Arg(250)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
