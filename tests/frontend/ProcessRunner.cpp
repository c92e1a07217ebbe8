/*
 * Runs child programs for the tests over pipes, with a deadline, and shares work out among threads
 * and seeds. The jq and Python helpers both go through RunProcess and cut its output at NUL bytes,
 * so they inherit its deadline and its exit status of -1 for an abnormal end. RunProcess in turn
 * leaves the reaping to WaitOrKill, which also clears away the busy children. Calls may overlap on
 * several threads, since each keeps its pipes and buffers local.
 */
#include "ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// The -1 marks a pipe as finished: a second call does nothing, and the loop in RunProcess ends
// once both output descriptors hold it.
void ClosePipe(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

} // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                         bool keepStdinOpen, int deadlineSeconds) {
    int inPipe[2], outPipe[2], errPipe[2];
    // Close-on-exec keeps these ends out of children that other threads start meanwhile; one
    // holding a write end would delay end of file here. The dup2 copies on 0, 1 and 2 lose the
    // flag, so the child keeps just those.
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    std::vector<std::string> argvStore;
    argvStore.push_back(program);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argvStore's strings, so it must be complete before this and outlive
    // the spawn.
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copies of the child's ends must go: while outPipe[1] or errPipe[1] stayed open here, the
    // reads below would never see end of file.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) throw std::runtime_error(std::string("posix_spawn failed: ") + std::strerror(rc));

    int inFd = inPipe[1], outFd = outPipe[0], errFd = errPipe[0];
    fcntl(inFd, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    if (input.empty() && !keepStdinOpen) ClosePipe(inFd);

    ProcessResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
    // With the signal ignored, writing to a child that has closed its input fails with an error
    // the loop handles, instead of ending the test process.
    signal(SIGPIPE, SIG_IGN);
    while (outFd >= 0 || errFd >= 0) {
        pollfd fds[3];
        int n = 0;
        // Input is polled only while bytes remain. An idle writable pipe would wake poll at once
        // every time and make the loop spin.
        const bool feeding = inFd >= 0 && written < input.size();
        if (feeding) fds[n++] = {inFd, POLLOUT, 0};
        if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
        if (errFd >= 0) fds[n++] = {errFd, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        // Waking at least every 200 ms lets the deadline be checked even when the child is silent.
        if (poll(fds, static_cast<nfds_t>(n), 200) < 0 && errno != EINTR) break;
        for (int k = 0; k < n; ++k) {
            // Any event counts, including a hang-up without data: the read then returns 0 and
            // closes that pipe.
            if (!fds[k].revents) continue;
            if (fds[k].fd == inFd) {
                const ssize_t w = write(inFd, input.data() + written, input.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                if (w < 0 && errno != EAGAIN) ClosePipe(inFd); // the child closed its input
                else if (written == input.size() && !keepStdinOpen) ClosePipe(inFd);
            } else {
                char buf[65536];
                const ssize_t r = read(fds[k].fd, buf, sizeof buf);
                std::string& sink = fds[k].fd == outFd ? result.out : result.err;
                if (r > 0) {
                    sink.append(buf, static_cast<std::size_t>(r));
                } else if (r == 0 || errno != EAGAIN) {
                    if (fds[k].fd == outFd) ClosePipe(outFd);
                    else ClosePipe(errFd);
                }
            }
        }
    }
    ClosePipe(inFd);
    ClosePipe(outFd);
    ClosePipe(errFd);
    // A process that closed its output may still run: what is left of the deadline bounds it.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
    bool killed = false;
    // At least one second is allowed even when the deadline has passed, so a child killed above
    // can still be reaped. With 600 seconds given and the output closed after 12.3, 587 whole
    // seconds remain.
    result.exitStatus = WaitOrKill(pid, std::max<int>(1, static_cast<int>(left.count())), &killed);
    result.timedOut = result.timedOut || killed;
    return result;
}

// Polls every 5 ms, because waitpid has no timeout of its own. After the kill a blocking wait
// collects the child, so no zombie stays. A failed wait also gives -1, but leaves timedOut false.
int WaitOrKill(pid_t pid, int deadlineSeconds, bool* timedOut) {
    if (timedOut) *timedOut = false;
    if (pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
    int status = 0;
    while (true) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            if (timedOut) *timedOut = true;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return -1;
        }
        timespec nap{0, 5000000};
        nanosleep(&nap, nullptr);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

BusyProcesses::BusyProcesses(int count) {
    const pid_t parent = getpid();
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The parent may have died before prctl took effect, and then no signal would come; a
            // changed parent id reveals that.
            if (getppid() != parent) _exit(0);
            volatile unsigned long n = 0;
            for (;;) n = n + 1;
        }
        // A failed fork is skipped, so Count() can be lower than the number asked for.
        if (pid > 0) m_pids.push_back(pid);
    }
}

BusyProcesses::~BusyProcesses() {
    // All are signalled before the first wait, so none keeps running while another is reaped.
    for (pid_t pid : m_pids) kill(pid, SIGKILL);
    for (pid_t pid : m_pids) WaitOrKill(pid, 10);
}

std::vector<std::string> JqFields(const std::string& json, const std::vector<std::string>& filters, int* exitStatus) {
    // Each filter's text is followed by a NUL, which a string of the documents read here never
    // holds.
    std::string joined;
    for (const std::string& filter : filters) joined += (joined.empty() ? "(" : ", (") + filter + "), \"\\u0000\"";
    const ProcessResult r = RunProcess("/usr/bin/jq", {"-j", joined}, json);
    if (exitStatus) *exitStatus = r.exitStatus;
    std::vector<std::string> fields(filters.size());
    if (r.exitStatus != 0) return fields;
    std::size_t at = 0;
    for (std::string& field : fields) {
        const std::size_t end = r.out.find('\0', at);
        if (end == std::string::npos) break;
        field = r.out.substr(at, end - at);
        at = end + 1;
    }
    return fields;
}

std::vector<int> RowSeeds(std::size_t row, int count, int sample) {
    std::vector<int> seeds;
    const char* all = std::getenv("LUMBRA_TEST_SEEDS");
    if (sample >= count || (all && std::string(all) == "all")) {
        for (int seed = 1; seed <= count; ++seed) seeds.push_back(seed);
        return seeds;
    }
    // Past this line count > sample > 0, so the step is at least 1 and no division is by zero.
    if (sample <= 0) return seeds;
    // Seeds `step` apart round the range, from a first seed that the row moves on by one.
    const int step = count / sample;
    const int first = static_cast<int>(row % static_cast<std::size_t>(count));
    // For row 7, count 20 and sample 4, the step is 5 and the seeds come as 8, 13, 18, 3, then
    // sorted. They never repeat, as (sample - 1) * step stays below count.
    for (int k = 0; k < sample; ++k) seeds.push_back(1 + (first + k * step) % count);
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& task, int threads) {
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        // The atomic increment hands each index to exactly one thread, in no fixed order of
        // completion. An exception leaving task would end the whole program, as nothing catches it
        // on these threads.
        for (std::size_t k = next++; k < count; k = next++) task(k);
    };
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i) running.emplace_back(work);
    for (std::thread& thread : running) thread.join();
}

std::vector<std::pair<std::string, std::string>> ScriptPrograms(const std::vector<std::string>& scriptAndArgs,
                                                                std::string* error) {
    const ProcessResult r = RunProcess("/usr/bin/python3", scriptAndArgs, "", false, 300);
    std::vector<std::pair<std::string, std::string>> programs;
    if (r.exitStatus != 0) {
        if (error) *error = r.err;
        return programs;
    }
    std::size_t at = 0;
    while (at < r.out.size()) {
        const std::size_t label_end = r.out.find('\0', at);
        // A missing label end is passed on as npos, because npos + 1 wraps to 0 and would search
        // from the start again. A trailing label without a terminated program is dropped.
        const std::size_t program_end = label_end == std::string::npos ? label_end : r.out.find('\0', label_end + 1);
        if (program_end == std::string::npos) break;
        programs.emplace_back(r.out.substr(at, label_end - at),
                              r.out.substr(label_end + 1, program_end - label_end - 1));
        at = program_end + 1;
    }
    return programs;
}
