// Every word of the language against every kind of object in each of its argument places: the
// table is scripts/sweep_word_kinds.py's, one program a row. Each run builds what the word
// means for the kind it is given, or says on the word's own line which kinds it takes (never
// an overconstraint, a placement that could not be met, or nothing at all); the other lines
// are built as before. CTest runs a sample of the rows and every row of the kinds that were
// once said wrongly; LUMBRA_TEST_SEEDS=all runs every row at seeds 1 to 20, and with nooptimize
// at seeds 1 to 10.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

// The sweep's run: its faults, one line each, then the count of runs and faults. It exits 1 on a
// fault, and on a table without rows.
ProcessResult Sweep(const std::vector<std::string>& options) {
    std::vector<std::string> args = {std::string(LUMBRA_SOURCE_DIR) + "/scripts/sweep_word_kinds.py", LUMBRA_BIN, "-j",
                                     "3"};
    args.insert(args.end(), options.begin(), options.end());
    return RunProcess("/usr/bin/python3", args, "");
}

} // namespace

TEST(WordKinds, EachWordBuildsTheKindsItTakesAndSaysTheOthersOnItsLine) {
    const char* seeds = std::getenv("LUMBRA_TEST_SEEDS");
    const bool all = seeds && std::strcmp(seeds, "all") == 0;
    for (const bool nooptimize : {false, true}) {
        if (nooptimize && !all) continue;
        std::vector<std::string> options = {"--sample", "96"};
        if (all) options = {"--seeds", nooptimize ? "1-10" : "1-20"};
        if (nooptimize) options.push_back("--nooptimize");
        const ProcessResult r = Sweep(options);
        EXPECT_EQ(r.exitStatus, 0) << (nooptimize ? "nooptimize\n" : "") << r.out << r.err;
        EXPECT_NE(r.out.find(" runs, 0 faults"), std::string::npos) << r.out;
    }
}

#endif
