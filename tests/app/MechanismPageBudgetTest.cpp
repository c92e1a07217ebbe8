// The page of a mechanism on the time budget: the accelerations of its freed coordinates are
// derived only while the budget lasts, and a page that had to leave them out says so.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ProgramCopies.h"
#include "../frontend/ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

bool Has(std::string const& text, std::string const& piece) { return text.find(piece) != std::string::npos; }

using lumbra_copies::Member;

// Copy k of a mass on a damped spring whose length is freed beside a crank turned by a motor;
// with a variable length the page integrates it, with a number it cannot.
std::string Copies(int n, bool variable) {
    std::string out;
    for (int k = 1; k <= n; ++k) {
        std::string const s = "_" + std::to_string(k), x = std::to_string(20 * (k - 1));
        out += "point A" + s + "\ncoordinates A" + s + " " + x + " 0\npoint M" + s + "\n";
        if (variable) out += "value s" + s + " 1.2\n";
        out += "distance A" + s + " M" + s + (variable ? " s" + s : std::string(" 1.2")) + " name=stretch" + s + "\n";
        out += "direction A" + s + "M" + s + " -1.5707963267949\n";
        out += "spring A" + s + " M" + s + " springconstant=20 naturallength=1 dampingcoefficient=0.5\n";
        out += "mass M" + s + " 0.5\nfreeconstraint stretch" + s + "\n";
        out += "point O" + s + "\ncoordinates O" + s + " " + x + " 0\npoint Q" + s + "\n";
        out += "distance O" + s + " Q" + s + " 0.5\ndirection O" + s + "Q" + s + " 0 name=crank" + s + "\n";
        out += "motor crank" + s + " 2\n";
    }
    return out;
}

// The page derived the accelerations of every freed coordinate whatever timeout= said, 64
// copies for 26 s with timeout=5. With the budget spent before it, the page integrates none of
// them, its panel says which stand still and why, and the run says once that the page was cut;
// coordinates given by numbers stand still anyway, and their page loses nothing.
TEST(MechanismPage, TheBudgetBoundsThePagesAccelerations) {
    std::string const still = "Standing still: stretch_1, stretch_2, stretch_3";
    struct Row {
        char const* name;
        std::string program;
        char const* timeout;
        bool integrated, standing_still, motion_clause;
    } const rows[] = {
        {"lengths given by variables", Copies(3, true), "timeout=180", true, false, false},
        {"the same, the budget spent before the page", Copies(3, true), "timeout=0", false, true, true},
        {"lengths given by numbers, the budget spent", Copies(3, false), "timeout=0", false, false, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ProcessResult const r = RunProcess(LUMBRA_BIN, {"app", "seed=1", row.timeout}, row.program, false, 600);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        std::string const page = Member(r.out, "app");
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(Has(page, "= acc_s_1;"), row.integrated);
        EXPECT_EQ(Has(page, still), row.standing_still);
        EXPECT_EQ(Has(r.out, "the page's freed coordinates stand still."), row.motion_clause) << r.out.substr(0, 2000);
        EXPECT_EQ(Has(r.out, "\"type\": \"budget_error\""), std::string(row.timeout) == "timeout=0");
    }
}

} // namespace

#endif // LUMBRA_BIN
