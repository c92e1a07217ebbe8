// Fixtures shared by the layout tree tests: a display system with chosen
// sizes that records what is drawn, a box of fixed size, and checks of the
// printed MathML and TeX with real tools.
#pragma once

#include "../frontend/ProcessRunner.h"
#include "base/Downcast.h"
#include "mathlayout/MathUIObject.h"
#include "mathlayout/MathUIObjectDisplaySystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Supplies what the layout tests share: conversion to UTF-8, a recording display system, fixed
// boxes and runners for external tools. A test installs the recorder through a scoped guard, lays
// out and draws a tree, then compares boxes and log lines. The display system is a static pointer
// on MUIObject, so one recorder serves every node while the guard lives. The tool checks write
// printed output to files in a temporary directory, run a program on them and judge its exit
// status. This declaration gives the spawned programs the environment of the test process.
extern char** environ;

namespace mui_test {

// Treats every wchar_t as a whole code point, which fits platforms where it has 32 bits; surrogate
// pairs are not joined.
inline std::string Utf8(std::wstring const& text) {
    std::string out;
    for (wchar_t wc : text) {
        auto c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The lead byte holds the upper bits and the next byte the low six: 0x3B1 gives 0xC0 |
            // 0x0E = 0xCE, then 0x80 | 0x31 = 0xB1.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // For example, 0x2211 becomes 0xE2 0x88 0x91.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::string Utf8(MUIObject& object, MUINotation notation) {
    CEString out;
    object.Print(out, notation);
    return Utf8(out);
}

inline std::string Text(SCMUIObject const& h) { return Utf8(h->AsString()); }
inline std::string MathML(SCMUIObject const& h) { return Utf8(h->AsMathML()); }
inline std::string Tex(SCMUIObject const& h) { return Utf8(h->AsTex()); }

inline SCMUIObject T(char const* text) { return SCMUIObject(CEString(text)); }

// Measures texts from a table (unlisted texts are 6 units per character and
// 10 high, 7 high at script levels) and logs every drawing call.
class RecordingDisplaySystem : public MathDisplaySystem {
public:
    struct Size {
        int width;
        int height;
    };

    // Keyed by the whole text. A listed size applies at every level, without the shrinking that
    // unlisted texts get.
    std::map<std::wstring, Size> textSizes;
    Size summation{12, 20};
    Size parenthesis{6, 24};
    Size abs{4, 24};
    // Grows with every drawing call and is not cleared here, so a second Display on the same
    // system adds to the first one's entries.
    std::vector<std::string> log;
    // When one of these flags is false, the matching size call leaves its outputs as the caller
    // set them, like a display system that has no such size.
    bool supplySummation = true;
    bool supplyParenthesis = true;
    bool supplyAbs = true;

    void ComputeTextSize(wchar_t const* text, int level, int& width, int& height) override {
        auto found = textSizes.find(text);
        if (found != textSizes.end()) {
            width = found->second.width;
            height = found->second.height;
            return;
        }
        // A text of three characters is 18 wide at any level; its height is 10 at level 0 and 7
        // above that.
        width = 6 * static_cast<int>(std::wcslen(text));
        height = level > 0 ? 7 : 10;
    }
    using MathDisplaySystem::ComputeTextSize;

    void SummationSize(int, int& width, int& height) override {
        if (supplySummation) {
            width = summation.width;
            height = summation.height;
        }
    }
    void IntegrationSize(int, int& width, int& height) override {
        // Deliberately different: the integral must not use it.
        width = 99;
        height = 99;
    }
    // Ignores the size of the content, so a test can make delimiters shorter or taller than what
    // they enclose.
    void ParenthesisSize(int, int, int, int& width, int& height) override {
        if (supplyParenthesis) {
            width = parenthesis.width;
            height = parenthesis.height;
        }
    }
    void AbsSize(int, int, int, int& width, int& height) override {
        if (supplyAbs) {
            width = abs.width;
            height = abs.height;
        }
    }
    void DisplayText(wchar_t const* text, int level, int x, int y) override { Log("text", Utf8(text), {level, x, y}); }
    void DisplayDivide(int level, int x1, int x2, int y) override { Log("divide", "", {level, x1, x2, y}); }
    void DrawLeftParenthesis(int level, int x, int y, int w, int h) override { Log("lparen", "", {level, x, y, w, h}); }
    void DrawRightParenthesis(int level, int x, int y, int w, int h) override {
        Log("rparen", "", {level, x, y, w, h});
    }
    void DrawRightCurlyBracket(int level, int x, int y, int w, int h) override {
        Log("rcurly", "", {level, x, y, w, h});
    }
    // A bar has no width, so the entry holds level, x, y and height.
    void DrawAbs(int level, int x, int y, int h) override { Log("abs", "", {level, x, y, h}); }
    void DrawSqrt(int level, int x, int y, int w, int h) override { Log("sqrt", "", {level, x, y, w, h}); }
    void DrawEmpty(int x, int y, int w, int h) override { Log("empty", "", {x, y, w, h}); }
    void DisplaySummationSymbol(int level, int x, int y) override { Log("sum", "", {level, x, y}); }
    void DisplayIntegrationSymbol(int level, int x, int y) override { Log("int", "", {level, x, y}); }
    // Cursor and selection calls leave no trace, which keeps the log to the drawing of the
    // formula.
    void DisplayCursor(int, int, int) override {}
    void DisplaySelection(int, int, int, int) override {}
    void UndisplayCursor(int, int, int) override {}
    void UndisplaySelection(int, int, int, int) override {}

    // Joins the parts with single spaces, as in "lparen 0 10 20 6 24". An empty text is left out,
    // so no double space appears.
    void Log(char const* what, std::string const& text, std::vector<int> const& numbers) {
        std::ostringstream s;
        s << what;
        if (!text.empty()) {
            s << ' ' << text;
        }
        for (int n : numbers) {
            s << ' ' << n;
        }
        log.push_back(s.str());
    }
};

// Installs a display system for the life of the object and puts the
// previous one back, as a renderer does.
class ScopedDisplaySystem {
public:
    // The initializer saves the old pointer before the body replaces it. The system is not owned
    // and has to outlive this object, so tests declare it first.
    explicit ScopedDisplaySystem(MathDisplaySystem* system) : m_previous(MUIObject::m_display_system) {
        MUIObject::m_display_system = system;
    }
    // Guards must end in reverse order of creation, as nested scopes do, or an outdated pointer
    // would be put back.
    ~ScopedDisplaySystem() { MUIObject::m_display_system = m_previous; }

private:
    MathDisplaySystem* m_previous;
};

// A leaf of fixed size and axis.
class FixedBox : public MUIObject {
public:
    FixedBox(int width, int height, int centerline) : m_width(width), m_height(height), m_centerline(centerline) {}
    // Resets the position to the origin, so a parent has to place the box after laying it out, not
    // before.
    void ComputeLocation(int level) override {
        location.x = 0;
        location.y = 0;
        location.width = m_width;
        location.height = m_height;
        location.centerline = m_centerline;
        laidOutAt = level;
    }
    void ComputeDisplayedLocation(int level, int parentX, int parentY) override {
        int ax, ay;
        // Called for its effect on the displayed coordinates in location; the two results are not
        // needed here.
        PlaceDisplayed(parentX, parentY, ax, ay);
        // The parameter hides the member of the same name, hence the explicit this.
        this->level = level;
    }
    // Records the level apart from the one set by ComputeDisplayedLocation and draws nothing, so a
    // test's log holds just the strokes of the nodes around the box.
    void Display(int level, int parentX, int parentY) override {
        int ax, ay;
        PlaceDisplayed(parentX, parentY, ax, ay);
        displayedAt = level;
    }
    void Print(CEString& out, MUINotation) override { out += L"B"; }

    // The value -1 means that the pass has not run yet.
    int laidOutAt = -1;
    int displayedAt = -1;

private:
    int m_width;
    int m_height;
    int m_centerline;
};

inline SCMUIObject Box(int width, int height, int centerline) {
    return SCMUIObject(new FixedBox(width, height, centerline));
}

// A plain copy of a box, so that one assertion compares all five numbers.
struct Placement {
    int x, y, width, height, centerline;
    bool operator==(Placement const&) const = default;
};

inline Placement BoxOf(SCMUIObject const& h) {
    MUILocation const& l = h->location;
    return {l.x, l.y, l.width, l.height, l.centerline};
}

// Lets GoogleTest print readable numbers when two placements differ; it is found because it lives
// in the same namespace as the type.
inline std::ostream& operator<<(std::ostream& s, Placement const& p) {
    return s << "(x " << p.x << ", y " << p.y << ", w " << p.width << ", h " << p.height << ", c " << p.centerline
             << ")";
}

// ----------------------------------------------------------- external tools

struct ToolResult {
    // Holds -1 when the program could not be started, otherwise what WaitOrKill returned.
    int status;
    std::string output;
};

// Existing directories are accepted and keep their files, so callers overwrite what they need.
// LUMBRA_TEST_TMPDIR must be defined by the build.
inline std::filesystem::path TempDir(std::string const& name) {
    std::filesystem::path dir = std::filesystem::path(LUMBRA_TEST_TMPDIR) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs a program with a fixed argument list, output captured in a file.
inline ToolResult RunTool(std::vector<std::string> const& args, std::filesystem::path const& workdir) {
    std::filesystem::path outputFile = workdir / "tool-output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty standard input, a tool that asks a question gets end of file instead of
    // waiting.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added. Standard output must already point to the file
    // here, or errors would go to the old output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (auto const& a : args) {
        // The pointers refer to the strings in args, which therefore must stay unchanged until the
        // spawn call is done.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Looks the program up in PATH and returns an error number directly instead of setting errno.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Released before the result is checked, so both ways out free it.
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return {-1, "cannot start " + args[0]};
    }
    // The output file is read after this wait, when the program has stopped writing.
    const int status = WaitOrKill(pid, 600);
    std::ifstream in(outputFile);
    std::stringstream text;
    // An empty file sets the fail bit on the text stream, but str() still returns an empty string.
    text << in.rdbuf();
    return {status, text.str()};
}

inline bool HaveProgram(char const* name) {
    char const* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // Empty PATH entries, which would mean the current directory, are passed over.
        if (!dir.empty() && access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Parses each MathML piece inside a "math" element with xmllint. The layout
// leaves the two operator entities for the top-level printer to convert, so
// the document declares them.
inline void ExpectWellFormedMathML(std::vector<std::string> const& pieces, std::string const& name) {
    // A failed assertion returns from this helper only, which is why it has to be a void function.
    ASSERT_TRUE(HaveProgram("xmllint")) << "xmllint (libxml2-utils) is required";
    std::filesystem::path dir = TempDir("mathml-" + name);
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Every piece gets its own numbered file, so one bad piece does not mask the next.
        std::filesystem::path file = dir / ("piece" + std::to_string(i) + ".xml");
        {
            std::ofstream out(file);
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                << "<!DOCTYPE math [<!ENTITY sum \"&#x2211;\"> <!ENTITY int \"&#x222B;\">]>\n"
                << "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" << pieces[i] << "</math>\n";
        }
        ToolResult r = RunTool({"xmllint", "--noout", "--nonet", file.string()}, dir);
        EXPECT_EQ(r.status, 0) << "not well-formed: " << pieces[i] << "\n" << r.output;
    }
}

// Compiles all formulas in one minimal LaTeX document, each in display math.
inline ToolResult CompileTex(std::vector<std::string> const& formulas, std::string const& name) {
    std::filesystem::path dir = TempDir("tex-" + name);
    std::filesystem::path file = dir / "formulas.tex";
    {
        std::ofstream out(file);
        // The amsmath package provides the \dfrac that fractions print, and inputenc lets
        // non-ASCII text through as UTF-8.
        out << "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\usepackage{amsmath}\n"
            << "\\begin{document}\n";
        for (auto const& f : formulas) {
            out << "\\[" << f << "\\]\n";
        }
        out << "\\end{document}\n";
    }
    // Nonstop mode keeps pdflatex from prompting, and halting on the first error gives a nonzero
    // status. Thus one bad formula fails the whole batch.
    return RunTool({"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape",
                    "-output-directory=" + dir.string(), file.string()},
                   dir);
}

inline void ExpectTexCompiles(std::vector<std::string> const& formulas, std::string const& name) {
    if (!HaveProgram("pdflatex")) {
        // Marks the running test as skipped but leaves just this helper, so a caller's later
        // statements would still run.
        GTEST_SKIP() << "pdflatex is not installed";
    }
    ToolResult r = CompileTex(formulas, name);
    // One status covers all formulas, so the message lists every one of them next to the tool's
    // output.
    std::string joined;
    for (auto const& f : formulas) {
        joined += f + "\n";
    }
    EXPECT_EQ(r.status, 0) << "TeX does not compile:\n" << joined << "\n" << r.output;
}

} // namespace mui_test
