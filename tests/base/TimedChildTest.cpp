#include "base/TimedChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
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

#include "../frontend/ProcessRunner.h"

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

namespace {

// A process that runs one timed child whose work reports the child's pid and then waits.
// Whatever a test's outcome, both processes are killed and reaped when this goes, and the
// child also ends by itself after half a minute: none outlives the test, and none holds the
// test's output open.
class TimedChildFamily {
public:
    enum class Ending { kParentKilled, kParentTerminated, kParentTerminatedRightAfterFork };

    explicit TimedChildFamily(Ending ending) {
        int report[2], ready[2];
        if (pipe(report) != 0 || pipe(ready) != 0) return;
        m_middle = fork();
        if (m_middle == 0) Middle(ending, report, ready);
        close(report[1]);
        close(ready[0]);
        close(ready[1]);
        if (m_middle < 0) {
            close(report[0]);
            return;
        }
        pollfd p{report[0], POLLIN, 0};
        pid_t pid = 0;
        if (poll(&p, 1, 30000) == 1 && read(report[0], &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid))
            m_grandchild = pid;
        close(report[0]);
    }
    TimedChildFamily(const TimedChildFamily&) = delete;
    TimedChildFamily& operator=(const TimedChildFamily&) = delete;
    ~TimedChildFamily() {
        if (m_grandchild > 0 && !ProcessGone(m_grandchild)) kill(m_grandchild, SIGKILL);
        if (m_middle > 0) {
            kill(m_middle, SIGKILL);
            WaitOrKill(m_middle, 10);
        }
    }

    pid_t Middle() const { return m_middle; }
    pid_t Grandchild() const { return m_grandchild; }
    // The middle process's wait status, once it has ended (bounded wait); -1 when it did not.
    int ReapMiddle() {
        int status = -1;
        for (int i = 0; i < 2000; ++i) {
            if (waitpid(m_middle, &status, WNOHANG) == m_middle) {
                m_middle = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    // Whether the grandchild is gone within a second.
    bool GrandchildGoes() const {
        const auto start = std::chrono::steady_clock::now();
        while (!ProcessGone(m_grandchild) && std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ProcessGone(m_grandchild);
    }

private:
    static inline int s_ready = -1;

    // Right after the fork, in the parent, before it can install anything: wait until the
    // child is ready, then terminate.
    static void TerminateRightAfterFork() {
        pollfd p{s_ready, POLLIN, 0};
        char byte = 0;
        if (poll(&p, 1, 30000) == 1 && read(s_ready, &byte, 1) == 1) raise(SIGTERM);
    }

    [[noreturn]] static void Middle(Ending ending, const int report[2], const int ready[2]) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(report[0]);
        if (ending == Ending::kParentTerminatedRightAfterFork) {
            s_ready = ready[0];
            pthread_atfork(nullptr, TerminateRightAfterFork, nullptr);
        }
        const bool disarm = ending != Ending::kParentKilled;
        RunTimedChild(60, [&]() -> CEString {
            // Disarmed, only the parent's termination handler can end this process.
            if (disarm) prctl(PR_SET_PDEATHSIG, 0);
            alarm(30);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const pid_t self = getpid();
            if (write(report[1], &self, sizeof self) != sizeof self) _exit(2);
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(2);
            for (;;) pause();
        });
        _exit(0);
    }

    pid_t m_middle = -1;
    pid_t m_grandchild = 0;
};

} // namespace

TEST(TimedChild, ChildDiesWithItsKilledParent) {
    TimedChildFamily family(TimedChildFamily::Ending::kParentKilled);
    ASSERT_GT(family.Grandchild(), 0);
    ASSERT_FALSE(ProcessGone(family.Grandchild()));
    kill(family.Middle(), SIGKILL);
    EXPECT_NE(family.ReapMiddle(), -1);
    EXPECT_TRUE(family.GrandchildGoes());
}

// The termination may come at any moment, right after the fork too, before the parent had a
// chance to install its handler.
TEST(TimedChild, TerminationSignalTakesTheChildAlong) {
    for (const auto ending :
         {TimedChildFamily::Ending::kParentTerminated, TimedChildFamily::Ending::kParentTerminatedRightAfterFork}) {
        const bool right_after_fork = ending == TimedChildFamily::Ending::kParentTerminatedRightAfterFork;
        SCOPED_TRACE(right_after_fork ? "right after the fork" : "while the child works");
        TimedChildFamily family(ending);
        ASSERT_GT(family.Grandchild(), 0);
        if (!right_after_fork) kill(family.Middle(), SIGTERM);
        const int status = family.ReapMiddle();
        EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_TRUE(family.GrandchildGoes());
    }
}

namespace {

// A server whose child counts the requests it answered: the answer is the request and the count.
// A request "last" ends the child after its answer, "pause" waits for the clock, "throw" fails.
TimedChildServer::Serve Counting(int& served) {
    return [&served](const CEString& request, bool& last) -> CEString {
        if (request == CEString(L"pause"))
            for (;;) pause();
        if (request == CEString(L"throw")) throw std::runtime_error("boom");
        last = request == CEString(L"last");
        return request + CEString(L" ") + CEString::FromInt(++served);
    };
}

} // namespace

TEST(TimedChildServer, OneChildAnswersEachRequestInTurn) {
    int served = 0;
    TimedChildServer server(Counting(served));
    CEString big;
    for (int i = 0; i < (1 << 17); ++i) big.push_back(static_cast<wchar_t>((i * 7919) % 0x10FFFF));
    const std::vector<CEString> requests = {CEString(L"a"), CEString(), big, CEString(L"a\0b", 3)};
    for (std::size_t k = 0; k < requests.size(); ++k) {
        const TimedChildResult r = server.Ask(5, requests[k]);
        EXPECT_TRUE(r.ok) << k;
        EXPECT_TRUE(r.text == requests[k] + CEString(L" ") + CEString::FromInt(static_cast<int>(k) + 1)) << k;
    }
    // The child counted; this process did not.
    EXPECT_EQ(served, 0);
    EXPECT_EQ(server.Started(), 1);
    server.End();
    EXPECT_TRUE(NoChildLeft());
    EXPECT_FALSE(server.Ask(0, CEString(L"a")).ok);
    EXPECT_EQ(server.Started(), 1);
}

// A request that overruns its limit or fails, or an answer that asks for the end, ends the child;
// the next request is answered by a new one, which starts from this process's state again.
TEST(TimedChildServer, AChildThatOverranFailedOrAskedForItsEndIsReplaced) {
    int served = 0;
    TimedChildServer server(Counting(served));
    ASSERT_TRUE(server.Ask(5, CEString(L"a")).ok);
    const auto start = std::chrono::steady_clock::now();
    const TimedChildResult overran = server.Ask(1, CEString(L"pause"));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(overran.ok);
    EXPECT_TRUE(overran.text.empty());
    EXPECT_GE(overran.seconds, 1.0);
    EXPECT_LT(took, 2.0);
    EXPECT_TRUE(NoChildLeft());
    const TimedChildResult after = server.Ask(5, CEString(L"b"));
    EXPECT_TRUE(after.ok && after.text == CEString(L"b 1"));
    const TimedChildResult failed = server.Ask(5, CEString(L"throw"));
    EXPECT_FALSE(failed.ok);
    EXPECT_LT(failed.seconds, 1.0);
    EXPECT_TRUE(NoChildLeft());
    const TimedChildResult last = server.Ask(5, CEString(L"last"));
    EXPECT_TRUE(last.ok && last.text == CEString(L"last 1"));
    EXPECT_TRUE(NoChildLeft());
    const TimedChildResult again = server.Ask(5, CEString(L"c"));
    EXPECT_TRUE(again.ok && again.text == CEString(L"c 1"));
    EXPECT_EQ(server.Started(), 4);
}

// The child of a server goes with a terminated process as a timed child does, and a timed child
// run beside it leaves it guarded.
TEST(TimedChildServer, TerminationTakesTheServedChildAlong) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t middle = fork();
    ASSERT_GE(middle, 0);
    if (middle == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(report[0]);
        alarm(30);
        TimedChildServer server([&](const CEString& request, bool&) -> CEString {
            if (request == CEString(L"a")) return request;
            const pid_t self = getpid();
            if (write(report[1], &self, sizeof self) != sizeof self) _exit(2);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            alarm(30);
            for (;;) pause();
        });
        if (!server.Ask(5, CEString(L"a")).ok) _exit(3);
        if (!RunTimedChild(5, [] { return CEString(L"x"); }).ok) _exit(3);
        server.Ask(60, CEString(L"b"));
        _exit(0);
    }
    close(report[1]);
    pollfd p{report[0], POLLIN, 0};
    pid_t served = 0;
    const bool reported =
        poll(&p, 1, 30000) == 1 && read(report[0], &served, sizeof served) == static_cast<ssize_t>(sizeof served);
    close(report[0]);
    if (!reported) kill(middle, SIGKILL);
    ASSERT_TRUE(reported);
    kill(middle, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(middle, &status, 0), middle);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const auto start = std::chrono::steady_clock::now();
    while (!ProcessGone(served) && std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool gone = ProcessGone(served);
    if (!gone) kill(served, SIGKILL);
    EXPECT_TRUE(gone);
}
