#pragma once

// Shared by the svg writer tests: counting parts of a document, wrapping a
// fragment into a whole document, and reading documents back with xmllint and
// rsvg-convert in one process per reader.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "base/Utility.h"
#include "output/EngineSVGGenerator.h"

inline std::string U8(const CEString& text) { return toUTF8(text); }

inline int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

inline std::string Which(const char* program) {
    const ProcessResult r = RunProcess("/bin/sh", {"-c", std::string("command -v ") + program}, "");
    if (r.exitStatus != 0) return std::string();
    std::string path = r.out;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    return path;
}

// A whole document around the fragments, as the drawing assembles it.
inline std::string Document(EngineSVGGenerator& g, const SvgFragment& f) {
    g.Introduction();
    CEString doc = g.FrameSVG(f);
    g.EndMatter(doc, f.bounds);
    return U8(doc);
}

// Every document well-formed and renderable; one process per reader.
inline void ExpectReadable(const std::vector<std::string>& documents, const char* tag) {
    const std::string xmllint = Which("xmllint"), rsvg = Which("rsvg-convert");
    if (xmllint.empty() || rsvg.empty()) GTEST_SKIP() << "xmllint or rsvg-convert not installed";
    std::vector<std::string> paths;
    std::string script = "set -e\n";
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::string path = std::string(LUMBRA_TEST_TMPDIR) + "/marks_" + tag + "_" + std::to_string(i) + ".svg";
        std::ofstream(path, std::ios::binary) << documents[i];
        paths.push_back(path);
        script += "rsvg-convert -o '" + path + ".png' '" + path + "'\n";
    }
    std::vector<std::string> lint = {"--noout"};
    lint.insert(lint.end(), paths.begin(), paths.end());
    const ProcessResult x = RunProcess(xmllint, lint, "");
    EXPECT_EQ(x.exitStatus, 0) << x.err;
    const ProcessResult r = RunProcess("/bin/sh", {"-c", script}, "");
    EXPECT_EQ(r.exitStatus, 0) << r.err;
}
