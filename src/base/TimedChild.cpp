#include "base/TimedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The running timed child and the running server child, for the termination handlers; 0 when none.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_server_child = 0;
struct sigaction g_old_term;
struct sigaction g_old_int;
// The children the handlers are in place for: installed for the first, put back after the last.
int g_guarded = 0;

void KillChildAndResignal(int sig) {
    const pid_t child = static_cast<pid_t>(g_child);
    if (child > 0) kill(child, SIGKILL);
    const pid_t server = static_cast<pid_t>(g_server_child);
    if (server > 0) kill(server, SIGKILL);
    sigaction(sig, sig == SIGTERM ? &g_old_term : &g_old_int, nullptr);
    raise(sig);
}

// A termination of this process takes the children along while any is guarded.
void GuardChild() {
    if (g_guarded++ > 0) return;
    struct sigaction sa {};
    sa.sa_handler = KillChildAndResignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, &g_old_term);
    sigaction(SIGINT, &sa, &g_old_int);
}

void UnguardChild() {
    if (--g_guarded > 0) return;
    sigaction(SIGTERM, &g_old_term, nullptr);
    sigaction(SIGINT, &g_old_int, nullptr);
}

// The CPU limit of a child: its clock's limit and two seconds more, from the CPU time it used so
// far, so that a child the parent could not kill still ends. The hard limit stays where it was.
void LimitCpu(int limitSeconds, bool from_now) {
    rlimit cpu{};
    getrlimit(RLIMIT_CPU, &cpu);
    rlim_t used = 0;
    if (from_now) {
        rusage self{};
        getrusage(RUSAGE_SELF, &self);
        used = static_cast<rlim_t>(self.ru_utime.tv_sec + self.ru_stime.tv_sec) + 1;
    }
    rlim_t wanted = used + static_cast<rlim_t>(limitSeconds) + 2;
    if (cpu.rlim_max != RLIM_INFINITY && wanted > cpu.rlim_max) wanted = cpu.rlim_max;
    cpu.rlim_cur = wanted;
    if (!from_now) cpu.rlim_max = wanted;
    setrlimit(RLIMIT_CPU, &cpu);
}

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

[[noreturn]] void ChildMain(int fd, pid_t parent, int limitSeconds, const std::function<CEString()>& work) {
    try {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the death signal was armed.
        if (getppid() != parent) _exit(1);
        LimitCpu(limitSeconds, false);
        const CEString text = work();
        const char* data = reinterpret_cast<const char*>(text.data());
        std::size_t left = text.size() * sizeof(wchar_t);
        while (left > 0) {
            const ssize_t n = write(fd, data, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                _exit(1);
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    } catch (...) {
        _exit(1);
    }
    _exit(0);
}

// Holds SIGTERM and SIGINT back while it lives: a termination that arrives between the fork
// and the installing of the handler waits for the handler instead of leaving the child behind.
class TerminationBlock {
public:
    TerminationBlock() {
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGTERM);
        sigaddset(&block, SIGINT);
        pthread_sigmask(SIG_BLOCK, &block, &m_old);
    }
    TerminationBlock(const TerminationBlock&) = delete;
    TerminationBlock& operator=(const TerminationBlock&) = delete;
    ~TerminationBlock() { Restore(); }
    // Delivers what was held back; the child calls it before its work, the parent once its
    // handler is in place.
    void Restore() {
        if (m_restored) return;
        m_restored = true;
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }

private:
    sigset_t m_old;
    bool m_restored = false;
};

// Owns the child and the read end until both are given back; kills and reaps on any exit path.
class ChildGuard {
public:
    ChildGuard(pid_t pid, int fd) : m_pid(pid), m_fd(fd) {
        g_child = pid;
        GuardChild();
    }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;
    ~ChildGuard() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            int status = 0;
            Reap(&status);
        }
        Release();
    }
    // Blocking reap; false when waitpid fails.
    bool Reap(int* status) {
        if (m_pid <= 0) return false;
        pid_t r;
        do r = waitpid(m_pid, status, 0);
        while (r < 0 && errno == EINTR);
        m_pid = 0;
        return r > 0;
    }
    // One look without blocking: 1 reaped, 0 still running, -1 failed.
    int TryReap(int* status) {
        pid_t r;
        do r = waitpid(m_pid, status, WNOHANG);
        while (r < 0 && errno == EINTR);
        if (r == 0) return 0;
        m_pid = 0;
        return r > 0 ? 1 : -1;
    }
    // A descriptor that polls readable once the child exited, opened on first use and closed with
    // the guard; -1 where the system has none.
    int ExitDescriptor() {
#ifdef SYS_pidfd_open
        if (m_exit_fd < 0 && m_pid > 0) m_exit_fd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
#endif
        return m_exit_fd;
    }
    void Kill() const {
        // Never 0 or -1: those would signal the whole group or every process.
        if (m_pid > 0) kill(m_pid, SIGKILL);
    }
    int Fd() const { return m_fd; }

private:
    void Release() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
        if (m_exit_fd >= 0) close(m_exit_fd);
        m_exit_fd = -1;
        g_child = 0;
        UnguardChild();
    }
    pid_t m_pid;
    int m_fd;
    int m_exit_fd = -1;
};

} // namespace

TimedChildResult RunTimedChild(int limitSeconds, const std::function<CEString()>& work) {
    TimedChildResult result;
    if (limitSeconds <= 0) return result;
    // An inherited SIG_IGN would make the kernel reap the child itself and hide its status.
    std::signal(SIGCHLD, SIG_DFL);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return result;
    std::fflush(nullptr);
    const pid_t parent = getpid();
    const double start = Now();
    TerminationBlock held;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (pid == 0) {
        close(fds[0]);
        held.Restore();
        ChildMain(fds[1], parent, limitSeconds, work);
    }
    close(fds[1]);
    ChildGuard guard(pid, fds[0]);
    held.Restore();

    const double deadline = start + limitSeconds;
    bool failed = false;
    bool eof = false;
    std::string pending; // bytes of a unit not yet complete
    char buffer[4096];
    while (!failed && !eof) {
        const double left = deadline - Now();
        if (left <= 0) {
            failed = true;
            break;
        }
        pollfd p{guard.Fd(), POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left * 1000.0) + 1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            failed = true;
        } else if (ready > 0) {
            const ssize_t n = read(guard.Fd(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno != EINTR) failed = true;
            } else if (n == 0) {
                eof = true;
            } else {
                pending.append(buffer, static_cast<std::size_t>(n));
                const std::size_t whole = pending.size() / sizeof(wchar_t);
                const std::size_t at = result.text.size();
                result.text.resize(at + whole);
                std::memcpy(result.text.data() + at, pending.data(), whole * sizeof(wchar_t));
                pending.erase(0, whole * sizeof(wchar_t));
            }
        }
    }
    // A text cut inside a character is no text.
    if (eof && !pending.empty()) failed = true;

    int status = 0;
    bool reaped = false;
    if (!failed) {
        // The child closed its end; give it the rest of the limit to exit. Its exit is waited for
        // where the system can tell it (a descriptor of the process), else looked for each
        // millisecond: a run of many short children would otherwise sleep a millisecond each.
        const int exited = guard.ExitDescriptor();
        while (true) {
            const int r = guard.TryReap(&status);
            if (r != 0) {
                reaped = r > 0;
                failed = r < 0;
                break;
            }
            const double left = deadline - Now();
            if (left <= 0) {
                failed = true;
                break;
            }
            if (exited >= 0) {
                pollfd p{exited, POLLIN, 0};
                if (poll(&p, 1, static_cast<int>(left * 1000.0) + 1) >= 0 || errno == EINTR) continue;
            }
            timespec nap{0, 1000000};
            nanosleep(&nap, nullptr);
        }
    }
    if (failed && !reaped) {
        guard.Kill();
        guard.Reap(&status);
    }
    result.seconds = Now() - start;
    result.ok = !failed && reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!result.ok) result.text.clear();
    return result;
}

namespace {

// The head of a message between a server and its child: the code units that follow, and a
// number (the request's limit in seconds; whether the answer is the child's last).
struct MessageHead {
    std::uint64_t units = 0;
    std::int64_t number = 0;
};

// Writes all of it; false once the other end is gone. A closed end must not raise SIGPIPE.
bool SendAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = send(fd, at, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SendMessage(int fd, std::int64_t number, const CEString& text) {
    MessageHead head;
    head.units = text.size();
    head.number = number;
    return SendAll(fd, &head, sizeof head) && SendAll(fd, text.data(), text.size() * sizeof(wchar_t));
}

// Reads exactly size bytes, waiting as long as it takes; false at the end of the stream.
bool ReceiveAll(int fd, void* data, std::size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void ServerChildMain(int fd, pid_t parent, const TimedChildServer::Serve& serve) {
    try {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        while (true) {
            MessageHead head;
            // The server closed its end: nothing more is asked.
            if (!ReceiveAll(fd, &head, sizeof head)) _exit(0);
            CEString request;
            request.resize(static_cast<std::size_t>(head.units));
            if (!ReceiveAll(fd, request.data(), request.size() * sizeof(wchar_t))) _exit(1);
            LimitCpu(static_cast<int>(head.number), true);
            bool last = false;
            const CEString answer = serve(request, last);
            if (!SendMessage(fd, last ? 1 : 0, answer)) _exit(1);
            if (last) _exit(0);
        }
    } catch (...) {
        _exit(1);
    }
}

} // namespace

TimedChildServer::TimedChildServer(Serve serve) : m_serve(std::move(serve)) {}

TimedChildServer::~TimedChildServer() { End(); }

bool TimedChildServer::Start() {
    // An inherited SIG_IGN would make the kernel reap the child itself and hide its end.
    std::signal(SIGCHLD, SIG_DFL);
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t parent = getpid();
    TerminationBlock held;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        held.Restore();
        ServerChildMain(fds[1], parent, m_serve);
    }
    close(fds[1]);
    m_pid = pid;
    m_fd = fds[0];
    ++m_started;
    g_server_child = pid;
    GuardChild();
    held.Restore();
    return true;
}

void TimedChildServer::End() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        int status = 0;
        pid_t r;
        do r = waitpid(m_pid, &status, 0);
        while (r < 0 && errno == EINTR);
        g_server_child = 0;
        UnguardChild();
    }
    m_pid = 0;
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

TimedChildResult TimedChildServer::Ask(int limitSeconds, const CEString& request) {
    TimedChildResult result;
    if (limitSeconds <= 0) return result;
    const double start = Now();
    if (m_pid <= 0 && !Start()) return result;
    if (!SendMessage(m_fd, limitSeconds, request)) {
        End();
        result.seconds = Now() - start;
        return result;
    }
    const double deadline = start + limitSeconds;
    MessageHead head;
    bool have_head = false, failed = false, done = false, last = false;
    std::string pending;
    char buffer[4096];
    while (!failed && !done) {
        const double left = deadline - Now();
        if (left <= 0) {
            failed = true;
            break;
        }
        pollfd p{m_fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left * 1000.0) + 1);
        if (ready < 0) {
            if (errno != EINTR) failed = true;
            continue;
        }
        if (ready == 0) continue;
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno != EINTR) failed = true;
            continue;
        }
        // The child ended before its answer was whole.
        if (n == 0) {
            failed = true;
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        if (!have_head && pending.size() >= sizeof head) {
            std::memcpy(&head, pending.data(), sizeof head);
            pending.erase(0, sizeof head);
            have_head = true;
            last = head.number != 0;
        }
        if (have_head) {
            const std::size_t whole = pending.size() / sizeof(wchar_t);
            const std::size_t at = result.text.size();
            const std::size_t wanted = static_cast<std::size_t>(head.units) - at;
            const std::size_t take = whole < wanted ? whole : wanted;
            result.text.resize(at + take);
            std::memcpy(result.text.data() + at, pending.data(), take * sizeof(wchar_t));
            pending.erase(0, take * sizeof(wchar_t));
            if (result.text.size() == head.units) done = true;
        }
    }
    // A child that overran, failed or ends with its answer is not asked again.
    if (failed || last || !pending.empty()) End();
    result.seconds = Now() - start;
    result.ok = done && !failed && pending.empty();
    if (!result.ok) result.text.clear();
    return result;
}
