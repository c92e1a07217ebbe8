/*
 * Checks how a CFModel collects diagnostics and how it reports a run that outlasted its clock.
 * AddError only holds an error as pending; UpdateNewConstructions ends the line, attaches its
 * number and command text, drops repeats and moves the rest to the list that GetErrors returns.
 * The clock test replaces the process-wide wall clock with one it moves by hand, so it has to put
 * the real one back.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "base/CFError.h"
#include "model/CFModel.h"
#include "numeric/LayoutWork.h"

namespace {

// The last argument is the time budget, which GetTimeBudget returns as 180.
CFModel MakeModel() { return CFModel(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180); }

// A clock that stands where the test puts it.
std::chrono::steady_clock::time_point g_now;
std::chrono::steady_clock::time_point Now() { return g_now; }

// The guard runs from the start of the run, not from the layout's, and a run that the clock
// outran says so even when no search was left to cut: it was told nothing before.
TEST(CFModelDiagnostics, ARunPastItsGuardSaysSo) {
    g_now = std::chrono::steady_clock::time_point();
    // Installed before StartRunClock, so that the start of the run and the later readings come
    // from the same clock.
    SetWallClock(Now);
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "late" : "in time");
        CFModel model = MakeModel();
        g_now = std::chrono::steady_clock::time_point();
        model.StartRunClock(1);
        // Reading the program took most of the guard's fourteen seconds.
        g_now += std::chrono::seconds(13);
        // Setting the budget must not restart the guard. 13 of 14 seconds are gone here; the late
        // round adds one and reaches exactly 14, which already counts as passed. A guard counted
        // from this call would have seen a single second and reported nothing.
        model.SetTimeBudget(1);
        EXPECT_FALSE(model.GetLayoutBudget().ClockPassed());
        g_now += std::chrono::seconds(late ? 1 : 0);
        // This error goes straight to the list: no line is closed before GetErrors is read.
        model.ReportSpentBudget();
        ASSERT_EQ(model.GetErrors().size(), late ? 1u : 0u);
        if (late) {
            EXPECT_EQ(model.GetErrors().front()->error->Message(),
                      CEString(L"The clock ran out before the time budget did: the results were cut short where they "
                               L"stood."));
        }
    }
    // The replaced clock is global, so later tests in the same process would otherwise run on the
    // frozen one.
    SetWallClock(nullptr);
}

TEST(CFModelDiagnostics, PendingErrorsAreWrappedPerLineInOrder) {
    CFModel model(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);
    EXPECT_EQ(model.GetTimeBudget(), 180);
    EXPECT_FALSE(model.HasCurrentErrors());

    model.AddError(new NonexistentError(CEString(L"P")));
    model.AddError(new UnknownCommandError(CEString(L"frob")));
    EXPECT_TRUE(model.HasCurrentErrors());
    EXPECT_TRUE(model.GetErrors().empty()); // nothing listed before the line ends

    model.UpdateNewConstructions(3, CEString(L"frob P"), CEString());
    // Closing the line empties the pending errors, so the next line starts with none.
    EXPECT_FALSE(model.HasCurrentErrors());
    ASSERT_EQ(model.GetErrors().size(), 2u);
    EXPECT_EQ(model.GetErrors()[0]->line, 3);
    EXPECT_EQ(model.GetErrors()[0]->command, CEString(L"frob P"));
    EXPECT_EQ(model.GetErrors()[0]->error->typeCode, kNonexistentError);
    EXPECT_EQ(model.GetErrors()[1]->error->typeCode, kUnknownCommandError);

    model.UpdateNewConstructions(4, CEString(L""), CEString()); // a clean line adds nothing
    EXPECT_EQ(model.GetErrors().size(), 2u);
}

TEST(CFModelDiagnostics, EqualMessagesAreDroppedWithinOneLineOnly) {
    CFModel model = MakeModel();
    model.AddError(new NonexistentError(CEString(L"P")));
    model.AddError(new NonexistentError(CEString(L"P")));
    model.AddError(new NonexistentError(CEString(L"Q")));
    // A null error is ignored, neither listed nor counted.
    model.AddError(nullptr);
    model.UpdateNewConstructions(1, CEString(L"incident P Q P"), CEString());
    model.AddError(new NonexistentError(CEString(L"P")));
    model.UpdateNewConstructions(2, CEString(L"incident P l"), CEString());

    const auto& errors = model.GetErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0]->error->Message(), CEString(L"P does not exist."));
    EXPECT_EQ(errors[1]->error->Message(), CEString(L"Q does not exist."));
    EXPECT_EQ(errors[2]->error->Message(), CEString(L"P does not exist."));
    EXPECT_EQ(errors[2]->line, 2);
}

TEST(CFModelDiagnostics, ComparisonIsByMessageText) {
    CFModel model = MakeModel();
    // Three separate objects of one type: the first two read the same and the third does not, so
    // two remain. Comparing addresses would keep three, and comparing type codes only one.
    model.AddError(new InsufficientArgsError(2, 1));
    model.AddError(new InsufficientArgsError(2, 1));
    model.AddError(new InsufficientArgsError(3, 1));
    model.UpdateNewConstructions(1, CEString(L"segment A"), CEString());
    EXPECT_EQ(model.GetErrors().size(), 2u);
}

} // namespace
