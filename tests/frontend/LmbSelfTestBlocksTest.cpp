#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ProcessRunner.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program in a fresh working directory below a fresh parent.
struct Sandbox {
    fs::path parent, dir;
    explicit Sandbox(const std::string& name) {
        parent = fs::path(LUMBRA_TEST_TMPDIR) / ("selftest_" + name);
        fs::remove_all(parent);
        dir = parent / "work";
        fs::create_directories(dir);
    }
    ProcessResult Run(const std::string& program) const {
        return RunProcess("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" seed=1", dir.string(), LUMBRA_BIN}, program);
    }
};

} // namespace

TEST(LmbSelfTestBlocks, EachBlockWritesItsOwnDocument) {
    Sandbox box("blocks");
    const ProcessResult result = box.Run("test P\npoint A\nend\npoint B\nend\npoint C\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    for (const char* name : {"P0.xml", "P1.xml"}) {
        const std::string text = ReadFile(box.dir / name);
        EXPECT_EQ(text.rfind("<?xml", 0), 0u) << name;
        if (RunProcess("/usr/bin/xmllint", {"--version"}, "").exitStatus == 0) {
            EXPECT_EQ(RunProcess("/usr/bin/xmllint", {"--noout", (box.dir / name).string()}, "").exitStatus, 0) << name;
        }
    }
    const std::string final_result = ReadFile(box.dir / "P2.xml");
    EXPECT_EQ(final_result.rfind("{\n  \"version\"", 0), 0u) << final_result;
    EXPECT_FALSE(fs::exists(box.dir / "P3.xml"));
}

TEST(LmbSelfTestBlocks, NothingIsWrittenOutsideTheWorkingDirectory) {
    Sandbox box("unsafe");
    const fs::path outside = box.parent / "target.txt";
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, box.dir / "L0.xml");
    const std::string absolute = (box.parent / "abs").string();
    for (const std::string& prefix : {std::string("../x"), std::string("sub/../../y"), absolute, std::string("L")}) {
        const ProcessResult result = box.Run("test " + prefix + "\npoint A\nend\n");
        EXPECT_EQ(result.exitStatus, 0) << prefix;
        EXPECT_NE(result.err.find("Failed to open output.txt\n"), std::string::npos) << prefix;
        // The block's document and the result stay on the real standard output.
        EXPECT_NE(result.out.find("<?xml"), std::string::npos) << prefix;
        EXPECT_NE(result.out.find("\"version\""), std::string::npos) << prefix;
    }
    EXPECT_EQ(ReadFile(outside), "keep");
    for (const char* name : {"x0.xml", "y0.xml", "abs0.xml", "abs1.xml"})
        EXPECT_FALSE(fs::exists(box.parent / name)) << name;
    EXPECT_TRUE(fs::is_symlink(box.dir / "L0.xml"));

    // "test" without a prefix reports the missing argument and opens nothing.
    const ProcessResult bare = box.Run("test\npoint A\n");
    EXPECT_NE(bare.out.find("\"message\": \" Expected 1 arguments, got 0 .\""), std::string::npos) << bare.out;
    EXPECT_FALSE(fs::exists(box.dir / "0.xml"));
}

// What the README promises about where the result goes when a program has "end" lines but
// no "test" line: the first block's document on standard output, the JSON object in the
// last file opened in the working directory, an earlier file of that name overwritten.
TEST(LmbSelfTestBlocks, EndWithoutTestSendsTheResultIntoNumberedFiles) {
    struct Case {
        const char* program;
        const char* resultFile;
        const char* absent;
    };
    const Case cases[] = {
        {"point A\nend\npoint B\n", "0.xml", "1.xml"},
        {"point A\nend\npoint B\nend\npoint C\n", "1.xml", "2.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Sandbox box("bare_end");
        std::ofstream(box.dir / "0.xml") << "an older file";
        const ProcessResult result = box.Run(c.program);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        // Standard output holds the first block's document and no JSON.
        EXPECT_EQ(result.out.rfind("<?xml", 0), 0u) << result.out;
        EXPECT_EQ(result.out.find("\"version\""), std::string::npos) << result.out;
        const std::string json = ReadFile(box.dir / c.resultFile);
        EXPECT_NE(json.find("{\n  \"version\""), std::string::npos) << json;
        EXPECT_EQ(ReadFile(box.dir / "0.xml").find("an older file"), std::string::npos);
        EXPECT_FALSE(fs::exists(box.dir / c.absent));
    }
}
