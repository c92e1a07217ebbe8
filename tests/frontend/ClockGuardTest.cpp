// The wall clock's guard of a run, read from a clock the test moves: once it has passed, every
// step the budget bounds stops where it stands, the figure is still written whole, and the run
// says that the clock cut it.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/ConsoleQZ.h"
#include "numeric/LayoutWork.h"

namespace {

bool Has(std::string const& text, std::string const& piece) { return text.find(piece) != std::string::npos; }

std::size_t Count(std::string const& text, std::string const& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// An hour passes between two readings: the guard a run sets at its start has passed at the
// next reading.
std::chrono::steady_clock::time_point g_now;
std::chrono::steady_clock::time_point AnHourPerReading() {
    g_now += std::chrono::hours(1);
    return g_now;
}

// The clock the test moves while it lives, the steady clock again after.
class MovedClock {
public:
    MovedClock() {
        g_now = std::chrono::steady_clock::time_point();
        SetWallClock(AnHourPerReading);
    }
    MovedClock(MovedClock const&) = delete;
    MovedClock& operator=(MovedClock const&) = delete;
    ~MovedClock() { SetWallClock(nullptr); }
};

std::string RunInProcess(std::string const& program) {
    std::istringstream in(program);
    std::ostringstream out, err;
    EXPECT_EQ(RunLumbra({"seed=1", "app", "xml", "equationformats=string", "timeout=5"}, in, out, err), 0) << err.str();
    return out.str();
}

// A mass on a spring whose length (a variable) is freed, beside a crank turned by a motor, a
// free triangle the page lets the reader drag, and two measures.
std::string const kProgram =
    "point A\ncoordinates A 2 0\npoint M\nvalue s 1.2\ndistance A M s name=stretch\n"
    "direction AM -1.5707963267949\nspring A M springconstant=20 naturallength=1 dampingcoefficient=0.5\n"
    "mass M 0.5\nfreeconstraint stretch\npoint O\ncoordinates O 0 0\npoint Q\ndistance O Q 0.5\n"
    "direction OQ 0 name=crank\nmotor crank 2\ntriangle B C D\nmeasure distance(B,C)\nmeasure 1+2\n";

// The guard was read only by the layout's searches and started when they did: a run on a
// machine busy enough went on for minutes in the measures and the page, with no word of the
// clock. With the clock past the guard from the start, the measures read "error", the page
// neither derives the accelerations nor makes points draggable, and the run says so once; with
// the steady clock the same run cuts nothing.
TEST(ClockGuard, EveryStepStopsOnceTheGuardHasPassed) {
    std::string const quiet = RunInProcess(kProgram);
    std::string cut;
    {
        MovedClock clock;
        cut = RunInProcess(kProgram);
    }
    EXPECT_TRUE(Has(quiet, "\"errors\": []")) << quiet.substr(0, 2000);
    EXPECT_TRUE(Has(quiet, "\"string\": \"3\""));
    EXPECT_TRUE(Has(quiet, "= acc_s;"));
    EXPECT_GT(Count(quiet, "new Circle("), 0u);

    EXPECT_EQ(Count(cut, "\"type\": \"budget_error\""), 1u) << cut.substr(0, 2000);
    EXPECT_TRUE(Has(cut, "The clock ran out before the time budget did: the results were cut short where they stood."));
    EXPECT_EQ(Count(cut, "\"string\": \"error\""), 2u);
    EXPECT_FALSE(Has(cut, "= acc_s;"));
    EXPECT_TRUE(Has(cut, "Standing still: stretch"));
    EXPECT_EQ(Count(cut, "new Circle("), 0u);
    // The figure is written whole.
    for (char const* object : {"id='M'", "id='Q'", "id='D'"}) EXPECT_TRUE(Has(cut, object)) << object;
}

} // namespace
