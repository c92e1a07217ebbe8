// Whole example programs run in process with the end-to-end selection of outputs, one
// benchmark per example; then a program of k renamed copies of the polygons figure, whose
// time should grow with an exponent below 2 in k, printed after the runs (least squares on
// log time against log k). Each program is run once and checked for a complete answer before
// anything is timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "frontend/CommandParser.h"
#include "frontend/ConsoleQZ.h"

namespace {

const std::vector<std::string> kOptions{
    "xml",       "svg", "dxf", "lumbra_export_test", "equationformats=string,tex", "seed=7", "maxiterations=30",
    "timeout=20"};

struct Answer {
    int status;
    std::string out;
};

Answer Run(const std::string& program) {
    std::istringstream in(program);
    std::ostringstream out, err;
    const int status = RunLumbra(kOptions, in, out, err);
    return {status, out.str()};
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string, std::string> Examples() {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMBRA_SOURCE_DIR) + "/examples")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".lmb" && name.rfind("app_", 0) != 0) found[name] = ReadFile(entry.path());
    }
    return found;
}

// A name of the figure with the copy's number after each point name: point names are a
// capital with optional digits, so a two-point segment name AB becomes A3B3.
std::string Renamed(const std::string& name, int copy) {
    const std::string tag = std::to_string(copy);
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return name;
    if (std::islower(static_cast<unsigned char>(name[0]))) return name + "_" + tag;
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        out += name[i];
        const bool last = i + 1 == name.size() || std::isupper(static_cast<unsigned char>(name[i + 1]));
        if (last) out += tag;
    }
    return out;
}

// k copies of a program whose arguments are all object names, each copy with its own names.
std::string Copies(const std::string& program, int k) {
    std::string out;
    for (int copy = 1; copy <= k; ++copy) {
        std::istringstream lines(program);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string word;
            words >> word;
            out += word;
            while (words >> word) {
                const std::size_t eq = word.find('=');
                out += ' ';
                if (eq == std::string::npos) {
                    out += Renamed(word, copy);
                } else {
                    out.append(word, 0, eq + 1);
                    out += Renamed(word.substr(eq + 1), copy);
                }
            }
            out += "\n";
        }
    }
    return out;
}

// A complete answer: status 0, every member, and no errors unless the program is the
// diagnostics example.
bool Complete(const std::string& name, const Answer& a) {
    const bool members = a.out.find("\"lmb\":") != std::string::npos && a.out.find("\"dxf\":") != std::string::npos;
    const bool quiet = a.out.find("\"errors\": []") != std::string::npos ||
                       a.out.find("\"errors\":[]") != std::string::npos || name == "diagnostics.lmb";
    if (a.status == 0 && members && quiet) return true;
    std::fprintf(stderr, "%s: status %d, answer starts %s\n", name.c_str(), a.status, a.out.substr(0, 400).c_str());
    return false;
}

void BM_Example(benchmark::State& state, std::string program) {
    for (auto _ : state) benchmark::DoNotOptimize(Run(program).out.size());
}

void BM_PolygonCopies(benchmark::State& state, std::string program) {
    const int k = static_cast<int>(state.range(0));
    const std::string copies = Copies(program, k);
    for (auto _ : state) benchmark::DoNotOptimize(Run(copies).out.size());
    state.SetComplexityN(k);
}

} // namespace

int main(int argc, char** argv) {
    const std::map<std::string, std::string> examples = Examples();
    bool checked = !examples.empty() && examples.count("polygons.lmb");
    for (const auto& [name, program] : examples) {
        checked = Complete(name, Run(program)) && checked;
        benchmark::RegisterBenchmark(("BM_Example/" + name).c_str(), BM_Example, program)
            ->Unit(benchmark::kMillisecond);
    }
    if (checked) {
        const std::string polygons = examples.at("polygons.lmb");
        checked = Complete("4 copies of polygons.lmb", Run(Copies(polygons, 4)));
        benchmark::RegisterBenchmark("BM_PolygonCopies", BM_PolygonCopies, polygons)
            ->DenseRange(1, 16)
            ->Unit(benchmark::kMillisecond)
            ->Complexity();
    }
    benchsupport::FittingReporter reporter("k = 1..16");
    return benchsupport::RunChecked(checked, argc, argv, &reporter);
}
