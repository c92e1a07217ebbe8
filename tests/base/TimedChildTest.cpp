#include "base/TimedChild.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

bool NoChildLeft() {
    int status = 0;
    return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

// Gone or a zombie waiting for whoever adopted it.
bool ProcessGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

} // namespace

TEST(TimedChild, TextComesBackExactly) {
    CEString big;
    for (int i = 0; i < (1 << 18); ++i) big.push_back(static_cast<wchar_t>((i * 7919) % 0x10FFFF));
    const std::vector<CEString> texts = {CEString(), CEString(L"X*X+Y*Y-4"), CEString(L"a\0b", 3), big};
    for (const CEString& text : texts) {
        const TimedChildResult r = RunTimedChild(5, [&] { return text; });
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.text == text) << text.size();
        EXPECT_TRUE(NoChildLeft());
    }
}

TEST(TimedChild, FailingWorkGivesNoTextAndLeavesNoChild) {
    const std::vector<std::pair<const char*, std::function<CEString()>>> cases = {
        {"exit 1", []() -> CEString { _exit(1); }},
        {"segfault",
         []() -> CEString {
             raise(SIGSEGV);
             return CEString(L"x");
         }},
        {"throw", []() -> CEString { throw std::runtime_error("boom"); }},
        {"abort", []() -> CEString { std::abort(); }},
    };
    for (const auto& [name, work] : cases) {
        // Buffered output of the parent must reach the file once, never again from the child.
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fputs("once", f);
        const TimedChildResult r = RunTimedChild(5, work);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_TRUE(r.text.empty()) << name;
        EXPECT_TRUE(NoChildLeft()) << name;
        std::fflush(f);
        std::rewind(f);
        char buf[32] = {};
        const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        EXPECT_EQ(std::string(buf, n), "once") << name;
    }
}

TEST(TimedChild, OverrunningWorkIsKilledAtTheLimit) {
    const auto start = std::chrono::steady_clock::now();
    const TimedChildResult r = RunTimedChild(1, []() -> CEString {
        for (;;) pause();
    });
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r.ok);
    EXPECT_LT(took, 2.0);
    EXPECT_GE(r.seconds, 1.0);
    EXPECT_TRUE(NoChildLeft());
}

TEST(TimedChild, NoLimitStartsNoChild) {
    for (int limit : {0, -3}) {
        bool ran = false;
        const TimedChildResult r = RunTimedChild(limit, [&] {
            ran = true;
            return CEString(L"x");
        });
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(ran);
        EXPECT_EQ(r.seconds, 0.0);
    }
}

TEST(TimedChild, IgnoredChildSignalStillGivesTheStatus) {
    struct sigaction old {};
    sigaction(SIGCHLD, nullptr, &old);
    std::signal(SIGCHLD, SIG_IGN);
    const TimedChildResult good = RunTimedChild(5, [] { return CEString(L"1/2"); });
    std::signal(SIGCHLD, SIG_IGN);
    const TimedChildResult bad = RunTimedChild(5, []() -> CEString { _exit(3); });
    sigaction(SIGCHLD, &old, nullptr);
    EXPECT_TRUE(good.ok);
    EXPECT_TRUE(good.text == CEString(L"1/2"));
    EXPECT_FALSE(bad.ok);
}

TEST(TimedChild, ChildDiesWithItsKilledParent) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t middle = fork();
    ASSERT_GE(middle, 0);
    if (middle == 0) {
        close(fds[0]);
        RunTimedChild(60, [&]() -> CEString {
            const pid_t self = getpid();
            if (write(fds[1], &self, sizeof self) != sizeof self) _exit(2);
            for (;;) pause();
        });
        _exit(0);
    }
    close(fds[1]);
    pid_t grandchild = 0;
    ASSERT_EQ(read(fds[0], &grandchild, sizeof grandchild), static_cast<ssize_t>(sizeof grandchild));
    close(fds[0]);
    ASSERT_FALSE(ProcessGone(grandchild));
    kill(middle, SIGKILL);
    int status = 0;
    waitpid(middle, &status, 0);
    const auto start = std::chrono::steady_clock::now();
    while (!ProcessGone(grandchild) && std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ProcessGone(grandchild));
}

TEST(TimedChild, TerminationSignalTakesTheChildAlong) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t middle = fork();
    ASSERT_GE(middle, 0);
    if (middle == 0) {
        close(fds[0]);
        RunTimedChild(60, [&]() -> CEString {
            // Disarmed, so only the parent's termination handler can end this process.
            prctl(PR_SET_PDEATHSIG, 0);
            const pid_t self = getpid();
            if (write(fds[1], &self, sizeof self) != sizeof self) _exit(2);
            for (;;) pause();
        });
        _exit(0);
    }
    close(fds[1]);
    pid_t grandchild = 0;
    ASSERT_EQ(read(fds[0], &grandchild, sizeof grandchild), static_cast<ssize_t>(sizeof grandchild));
    close(fds[0]);
    kill(middle, SIGTERM);
    int status = 0;
    waitpid(middle, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    const auto start = std::chrono::steady_clock::now();
    while (!ProcessGone(grandchild) && std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ProcessGone(grandchild));
}
