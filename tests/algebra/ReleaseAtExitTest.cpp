#include <gtest/gtest.h>

#include <cstdlib>

#include "RValueTestSupport.h"
#include "algebra/RValueArithmetic.h"

using namespace rvtest;

namespace {

// Constructed during static initialisation, before any node has been
// released, so it is destroyed at exit after the objects the library sets up
// on its first release.
SymScalar held_until_exit;

} // namespace

TEST(ReleaseAtExitDeathTest, StaticHandleReleasesItsLastNodesDuringExit) {
    EXPECT_EXIT(
        {
            {
                SymScalar x = Var("x");
                held_until_exit = (pow(x, Int(2)) + x * Int(3) + Int(1))->Evaluate();
            }
            // Only the static handle holds the tree now: exit releases it.
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
