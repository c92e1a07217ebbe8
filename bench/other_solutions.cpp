// Whole runs of a generated figure of 136 lines whose first solve takes other solutions than the
// lines ask at several places at once (angles turned, meetings taken on their other side), at the
// seeds where it does so; the search of other solutions mends each of them. A large figure's
// search should cost about what a small one's does: the time of each run, least of the
// repetitions, is printed with the seed.
//
//   taskset -c 2 build-rel/bench_other_solutions [google benchmark flags]
//
// Each run is checked before its time counts: exit status 0 and no diagnostic.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "frontend/ConsoleQZ.h"

namespace {

const char* const kFigure =
    "point V5\ncoordinates V5 9/4 -8/3\nvalue s1 0.6800031793668549\npoint F\ndistance V5 F s1\n"
    "slope FV5 -1/3*sqrt(3)\nline l2\ncoefficients l2 -1 2 -7/2\npoint R4\ndistance V5 R4 0.74623\n"
    "slope R4V5 2/3*sqrt(3)\npoint S3\nangle S3 V5 F 2*pi/3\ndistance V5 S3 5/2\n"
    "excircle k3 Q2 U1 S3 R4 F\nperpendicularbisector m4 V5 S3\ncircle k5 F\nradius k5 1\npoint U5\n"
    "angle U5 F U1 0.5065464111553935\nangle F U1 U5 pi/6\nline l6\nincident U5 l6\nincident U1 l6\n"
    "point D\nincident D k3\nvalue s8 1/2\ncircle k7 R4\ndistance k5 k7 s8\npoint B\ndistance Q2 B 11/3\n"
    "distance B S3 5/4*sqrt(3)\npoint S7\ndistance B S7 1.13\ndistance S7 S3 2.31\npoint W9\n"
    "distance U1 W9 4/3\ndistance k5 W9 0.258\nline l9\nincident l9 Q2\nslope l9 -1\npoint U4\n"
    "distance Q2 U4 2.244424127744672\nincircle k10 W1 U2 F W9 Q2\nreflectiontransform r11 R4V5\n"
    "transformimage E r11 U1\npoint V\ncongruent V5B W1V\ndirection W1V -5*pi/11\nline l12\n"
    "incident S7 l12\nparallel l6 l12\ncircle k13 S3\ntangent k13 k7\ncircle k14 S7\n"
    "distance k14 k5 0.234\nreflectiontransform r15 DV\ntransformimage Q6 r15 F\naltitude U8 E Q2 D\n"
    "rotationtransform r16 V5 2.5743909\ntransformimage N r16 R4\nline l17\n"
    "coefficients l17 1 2 3.22988\npoint Q4\nincident Q4 l6\ndistance W1 Q4 2.16\npoint U7\n"
    "distance Q4 U7 3\ndirection Q4U7 0.3217\npoint S9\nangle S9 N W1 1.116\nangle N W1 S9 arccos(8/9)\n"
    "point R7\nincident R7 l9\ndistance W1 R7 0.8754636818421494\npoint T5\nincident T5 l6\n"
    "distance k3 T5 2/3\nanglebisector b18 l12 l17\nvalue s20 3/2\ncircle k19 Q2\ndistance k19 k10 s20\n"
    "anglebisector b21 b18 l2\ndilationtransform d22 F 5/4\ntransformimage V4 d22 S7\nline l23\n"
    "coefficients l23 -1/2*sqrt(3) 3/2 5/8\npoint R9\ndistance W1 R9 1.55813\n"
    "distance k14 R9 1/4*sqrt(3)\nvalue s24 4*sqrt(2)\npoint W6\ndistance W9 W6 s24\ncircle k25 S7\n"
    "distance k3 k25 0.8627488869318756\nvalue s26 15/8\npoint L\nangle R7 V5 L s26\ndistance V5 L 1\n"
    "point P4\ncongruent V5W9 BP4\ndirection BP4 -arccos(-2/9)\ncircle k27 Q2\ndistance k27 k3 4/3\n"
    "circle k28 U1\ndistance k28 k19 1\npointonsegment V3 T5Q2\npoint P1\ncongruent U2U1 NP1\n"
    "direction NP1 -1.787\npoint S\nangle U8 U4 S pi/10\ndistance U4 S 1.060135930646432\n"
    "value s30 0.761336\ncircle k29 R4\ndistance k29 k19 s30\nvector u32 U2 U1\n"
    "translationtransform t31 u32\ntransformimage S6 t31 S9\nvalue s34 1/2*sqrt(5)\ncircle k33 R7\n"
    "distance k33 l6 s34\ncircle k35 V\ndistance k35 m4 10/3\nline l36\n"
    "coefficients l36 -1.73 0.494 2.72\npoint W5\nsegment U1 W5\ndistance U1W5 1/2*sqrt(7)\n"
    "direction U1W5 3*pi/11\npoint T4\ndistance V3 T4 5/4*sqrt(3)\nslope T4V3 0\npoint W4\n"
    "incident W4 b21\ndistance k35 W4 1/4\n";

struct Run {
    int seed;
    bool fitted;
};

const Run kRuns[] = {{1, true}, {4, true}, {11, true}, {1, false}, {9, false}};

void BM_Mended(benchmark::State& state, const Run* run) {
    std::vector<std::string> options = {"xml", "seed=" + std::to_string(run->seed)};
    if (!run->fitted) options.push_back("nooptimize");
    for (auto _ : state) {
        std::istringstream in(kFigure);
        std::ostringstream out, err;
        const double start = benchsupport::CpuSeconds();
        const int status = RunLumbra(options, in, out, err);
        const double seconds = benchsupport::CpuSeconds() - start;
        if (status != 0 || out.str().find("\"errors\": []") == std::string::npos) {
            state.SkipWithError("the run failed or raised a diagnostic");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

int main(int argc, char** argv) {
    for (const Run& run : kRuns)
        benchmark::RegisterBenchmark(
            ("BM_Mended/seed" + std::to_string(run.seed) + (run.fitted ? "" : "/nooptimize")).c_str(), BM_Mended, &run)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
