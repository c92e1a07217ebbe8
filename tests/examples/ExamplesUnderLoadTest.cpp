// Example programs give the same bytes run alone and run beside four processes that keep the
// processors busy: no output may follow the clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const std::vector<std::string> kArgs{"xml", "svg", "dxf", "equationformats=string,tex", "seed=7"};

// Every fourth example in the order of their names, from the first: a sample of every kind of
// figure, since the names group them by kind. The whole set is run (twice, for the same bytes)
// by the example checks; under load a sample tells as much of a result that follows the clock.
std::vector<std::filesystem::path> ExamplePrograms() {
    std::vector<std::filesystem::path> programs;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LUMBRA_SOURCE_DIR) / "examples"))
        if (entry.path().extension() == ".lmb") programs.push_back(entry.path());
    std::sort(programs.begin(), programs.end());
    std::vector<std::filesystem::path> sample;
    for (std::size_t i = 0; i < programs.size(); i += 4) sample.push_back(programs[i]);
    return sample;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Output(const std::string& program) {
    const ProcessResult run = RunProcess(LUMBRA_BIN, kArgs, program, false, 900);
    return run.exitStatus == 0 ? run.out : "failed: " + run.err;
}

TEST(ExamplesUnderLoad, SameBytesAloneAndBesideBusyProcesses) {
    const auto programs = ExamplePrograms();
    ASSERT_FALSE(programs.empty());
    std::vector<std::string> alone;
    for (const auto& path : programs) alone.push_back(Output(Read(path)));
    std::vector<std::string> loaded(programs.size());
    {
        BusyProcesses busy(4);
        ASSERT_EQ(busy.Count(), 4u);
        for (size_t i = 0; i < programs.size(); ++i) loaded[i] = Output(Read(programs[i]));
    }
    for (size_t i = 0; i < programs.size(); ++i) {
        EXPECT_EQ(alone[i].rfind("failed", 0), std::string::npos) << programs[i] << ": " << alone[i];
        EXPECT_TRUE(alone[i] == loaded[i]) << programs[i].filename() << " differs under load";
    }
}

} // namespace

#endif
