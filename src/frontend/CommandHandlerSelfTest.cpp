// Self-test blocks: each "end" solves the block, writes its model document to
// the current test file and starts the next file with a fresh model.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "base/CFError.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

namespace {

// Only a relative path that stays below the working directory.
bool IsSafePrefix(const std::string& prefix) {
    if (!prefix.empty() && prefix.front() == '/') return false;
    if (prefix.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = prefix.find('/', start);
        if (prefix.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0)
            return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Opens for writing, never through a symbolic link; null on any failure.
std::FILE* OpenTestFile(const std::string& prefix, const std::string& name) {
    if (!IsSafePrefix(prefix)) return nullptr;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) ::close(fd);
    return file;
}

} // namespace

void CommandHandler::Test(const ParsedCommand& command) {
    if (command.args.empty()) {
        model->AddError(new InsufficientArgsError(1, 0));
        return;
    }
    testFilePrefix = command.args.front();
    testIndex = 0;
    NextTest();
}

void CommandHandler::NextTest() {
    // The run writes through both streams; both must be empty before the descriptor moves.
    std::cout.flush();
    std::fflush(stdout);
    if (testIndex > 0) {
        if (testFile) {
            std::fclose(testFile);
            testFile = nullptr;
        }
        Clear();
    }
    const std::string name = testFilePrefix + std::to_string(testIndex) + ".xml";
    std::FILE* file = OpenTestFile(testFilePrefix, name);
    if (!file) {
        if (testFile) std::fclose(testFile);
        testFile = nullptr;
        std::fputs("Failed to open output.txt\n", stderr);
        return;
    }
    // A second "test" while a file is open starts over: the open file is let go first.
    if (testFile) std::fclose(testFile);
    testFile = file;
    ::dup2(::fileno(file), 1);
    std::fflush(stdout);
    ++testIndex;
}

void CommandHandler::EndTest(const ParsedCommand&) {
    model->CreateNameBasedModel(*nameBasedInterface);
    model->m_max_iterations = 5;
    model->OptimizeClarity(*nameBasedInterface);
    resolveStatus = engine->ResolveConstraints(false);
    const std::string document = toUTF8(GenerateXML()) + "\n";
    std::cout.flush();
    std::fwrite(document.data(), 1, document.size(), stdout);
    std::fflush(stdout);
    NextTest();
}
