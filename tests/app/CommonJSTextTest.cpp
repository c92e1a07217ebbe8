#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/AppCreationVisitor.h"
#include "base/Utility.h"

namespace {

std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(LUMBRA_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The build joins the pieces of the script back into exactly the file's text.
TEST(CommonJSText, IsTheScriptFileUnchanged) {
    std::string file = ReadSource("src/app/common.js");
    ASSERT_GT(file.size(), 40000u);
    EXPECT_EQ(toUTF8(AppCreationVisitor::CommonJS), file);
}

// Generated slider code assigns an undeclared variable, which strict mode forbids.
TEST(CommonJSText, RunsWithoutStrictMode) {
    EXPECT_EQ(toUTF8(AppCreationVisitor::CommonJS).find("use strict"), std::string::npos);
    EXPECT_NE(toUTF8(AppCreationVisitor::CommonJS).find("function load()"), std::string::npos);
}

} // namespace
