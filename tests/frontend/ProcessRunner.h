#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct ProcessResult {
    int exitStatus = -1; // exit code, or -1 when the process did not exit normally
    bool timedOut = false;
    std::string out;
    std::string err;
};

// Runs a program (no shell) with the given arguments, feeding input to its standard input.
// With keepStdinOpen the input pipe stays open and empty, so a process that reads its
// input blocks and is killed after the safety deadline (reported as timedOut). The deadline
// only ends a hang: under the sanitizers on a loaded two-processor machine a run of a few
// seconds stretches past a minute.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                         bool keepStdinOpen = false, int deadlineSeconds = 600);

// The raw text (jq -j) of each filter on one JSON document, read by one run of jq: jq takes some
// sixty milliseconds to start, longer than many a run it reads. Empty where jq fails, with
// *exitStatus (when given) its exit status.
std::vector<std::string> JqFields(const std::string& json, const std::vector<std::string>& filters,
                                  int* exitStatus = nullptr);

// Calls task(k) for k = 0 … count-1, a few at a time on their own threads: a test's runs of
// lumbra are independent processes. task must be safe to call from several threads at once.
void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& task, int threads = 4);

// The seeds from 1 to count that row `row` of a table of programs runs at. CTest runs a sample:
// `sample` seeds a row, evenly spaced from a first seed that moves on with the row, so that the
// rows between them take every seed. With LUMBRA_TEST_SEEDS=all in the environment every row
// runs at every seed (scripts/sweep_tables.sh, the long sweep).
std::vector<int> RowSeeds(std::size_t row, int count, int sample);

// The programs a script writes as label, NUL, program, NUL, … on its standard output, in its
// order (python3 runs the script with the arguments); empty, with *error set, when it fails.
std::vector<std::pair<std::string, std::string>> ScriptPrograms(const std::vector<std::string>& scriptAndArgs,
                                                                std::string* error = nullptr);

// Waits for a started child at most deadlineSeconds, then kills and reaps it; its exit code, or
// -1 when it did not exit normally (timedOut, when given, says whether it was killed).
int WaitOrKill(pid_t pid, int deadlineSeconds, bool* timedOut = nullptr);

// Processes that keep the processors busy until this is destroyed; each dies with the test
// process too, so a test that fails or crashes leaves none behind.
class BusyProcesses {
public:
    explicit BusyProcesses(int count);
    ~BusyProcesses();
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;
    size_t Count() const { return m_pids.size(); }

private:
    std::vector<pid_t> m_pids;
};
