// A few hundred formula documents checked by two independent readers:
// xmllint must find each well-formed, and rsvg-convert must render each to a
// PNG of the size the document announces, with ink on it. The corpus covers
// fractions, roots, scripts, big operators, grids, delimiters at many
// heights, expressions, and literals and colours holding markup.
#include "../mathlayout/MathUITestSupport.h"
#include "CodeGenTestSupport.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "codegen/MathSvgRenderer.h"
#include "mathlayout/MathDisplayStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using codegen_test::Var;
using mui_test::T;

// The colour is kept beside the rendering because it is applied only when the document is written.
// The pointer is not owned; the corpus fills it with string literals, which outlive the samples.
struct Sample {
    std::string name;
    MathSvgRendering rendering;
    char const* colour;
};

SCMUIObject Node(MUIObject* object) { return SCMUIObject(object); }

// Cells are copied in the order given, and the callers list them row by row. The loop stops at the
// shorter of the two sequences: surplus cells are ignored, and missing ones stay as the MUIArray
// constructor left them.
SCMUIObject Grid(int rows, int columns, std::vector<SCMUIObject> const& cells) {
    auto* grid = new MUIArray(rows, columns);
    for (size_t k = 0; k < cells.size() && k < grid->cells.size(); ++k) grid->cells[k] = cells[k];
    return Node(grid);
}

// Fractions stacked depth deep: a tall, narrow content for delimiters.
SCMUIObject Tower(int depth) {
    // Each round makes the tower so far the first operand of a new divide, with 1 and y+1
    // alternating as the second. Depth 0 is a bare x, and depth 2 is x over 1, all over y+1.
    SCMUIObject t = T("x");
    for (int i = 0; i < depth; ++i) t = Node(new MUIDivide(t, T(i % 2 == 0 ? "1" : "y+1")));
    return t;
}

// The escaped entries are UTF-8 bytes for characters outside ASCII. The entries with markup would
// break the document if their text reached it unescaped, and the lone blank is text that has no
// outline to draw.
char const* const kLeaves[] = {"x",
                               "y",
                               "12",
                               "sin",
                               "a-b",
                               "x+1",
                               "\xCE\xB1",
                               "\xCE\xA9",
                               "2.5",
                               "\xE2\x88\x9E",
                               "f",
                               "n=1",
                               "</svg><script>alert(1)</script>",
                               "&amp;<![CDATA[",
                               "\"'<>",
                               "-->",
                               " "};

// A random tree over every kind of layout node, at most depth deep.
SCMUIObject RandomTree(std::mt19937& rng, int depth) {
    // Taking the remainder of the raw generator output gives 0 to n-1. The standard fixes the
    // numbers mt19937 produces but not those of its distribution classes, so this yields the same
    // picks with every standard library.
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // At depth 0 only a leaf is possible, which ends the recursion, since every nested call passes
    // a smaller depth. Above that, kind 0 still picks a leaf one time in twelve, so branches also
    // stop early.
    const int kind = depth <= 0 ? 0 : pick(12);
    auto sub = [&]() { return RandomTree(rng, depth - 1); };
    switch (kind) {
    case 0: return T(kLeaves[pick(static_cast<int>(std::size(kLeaves)))]);
    case 1: return sub() + T("+") + sub();
    case 2: return Node(new MUIDivide(sub(), sub()));
    case 3: return Node(new MUISqrt(sub()));
    case 4: return Node(new MUISuperscript(sub(), sub()));
    case 5: return Node(new MUISubscript(sub(), sub()));
    case 6: return Node(new MUISummation(sub(), sub(), sub()));
    case 7: return Node(new MUIIntegration(sub(), sub(), sub()));
    case 8: return Node(new MUIParentheses(sub()));
    case 9: return Node(new MUIAbs(sub()));
    case 10: return Node(new MUIPiecewise(Grid(2, 2, {sub(), T("x<0"), sub(), T("otherwise")})));
    // Kind 11 is the widest node, with six subtrees. At the greatest depth used, 4, a tree made
    // only of these grids has 6 to the fourth, 1296 leaves, so raising the depth quickly makes the
    // test slow.
    default: return Grid(2, 3, {sub(), sub(), sub(), sub(), sub(), sub()});
    }
}

// Yields 298 samples: 52 from the depth loop, 8 nested scripts, 3 fixed formulas, 220 random
// trees, 4 expressions, 7 literals and 4 colours. The test asserts a lower bound on this size, so
// removing a group may trip it. Names become file names and must be unique, or one document would
// overwrite another.
std::vector<Sample> Corpus() {
    std::vector<Sample> corpus;
    // The same id prefix serves every tree because each rendering goes into a file of its own,
    // where ids cannot collide with those of another sample.
    auto add = [&corpus](std::string name, SCMUIObject const& tree, char const* colour = "black") {
        corpus.push_back({std::move(name), MathSvgRenderer::RenderTree(tree, "c_"), colour});
    };
    for (int depth = 0; depth <= 12; ++depth) {
        const std::string d = std::to_string(depth);
        add("paren" + d, Node(new MUIParentheses(Tower(depth))));
        add("abs" + d, Node(new MUIAbs(Tower(depth))));
        add("sqrt" + d, Node(new MUISqrt(Tower(depth))));
        // The grid has depth + 1 rows of two cells, up to 13 rows and 26 cells. The first column
        // cycles through towers of depth 0, 1 and 2, so the rows differ in height and the brace
        // has to span their sum.
        std::vector<SCMUIObject> cases;
        for (int row = 0; row <= depth; ++row) {
            cases.push_back(Tower(row % 3));
            cases.push_back(T(("n=" + std::to_string(row)).c_str()));
        }
        add("cases" + d, Node(new MUIPiecewise(Grid(depth + 1, 2, cases))));
    }
    for (int level = 1; level <= 4; ++level) {
        // Each round puts the previous result in the exponent, so level 2 gives x to the power of
        // x to the e. The index loop nests the same way but wraps each subscript in parentheses,
        // which makes delimiters appear in small text too.
        SCMUIObject power = T("e");
        for (int i = 0; i < level; ++i) power = Node(new MUISuperscript(T("x"), power));
        add("power" + std::to_string(level), power);
        SCMUIObject index = T("i");
        for (int i = 0; i < level; ++i) index = Node(new MUISubscript(T("a"), Node(new MUIParentheses(index))));
        add("index" + std::to_string(level), index);
    }
    add("sum", Node(new MUISummation(T("n"), T("k=0"), Node(new MUIDivide(T("1"), T("k!"))))));
    add("integral", Node(new MUIIntegration(T("1"), T("0"), Node(new MUISqrt(T("1-x"))))));
    add("matrix", Node(new MUIParentheses(
                      Grid(3, 3, {T("1"), T("0"), T("0"), T("0"), T("cos"), T("-sin"), T("0"), T("sin"), T("cos")}))));

    // The constant seed gives the same random numbers in every run. Samples inserted into the loop
    // below shift the trees that come after them.
    std::mt19937 rng(30);
    // The depth runs through 1, 2, 3 and 4, giving 55 trees of each.
    for (int i = 0; i < 220; ++i) add("random" + std::to_string(i), RandomTree(rng, 1 + i % 4));

    // These samples enter through Render, starting from a symbolic expression and not from a
    // layout tree built by hand, and carry a colour other than black.
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    const SymScalar expressions[] = {x / (y + SymScalar(1)), sqrt(x * x + y * y), (x + SymScalar(1)) * (x - y),
                                     SymScalar(1) / sqrt(SymScalar(2) + x / y)};
    for (size_t i = 0; i < std::size(expressions); ++i) {
        corpus.push_back(
            {"expression" + std::to_string(i),
             MathSvgRenderer::Render(SymExpression(expressions[i]), MathDisplayStyle(), "e_", CEString("cm")),
             "#336699"});
    }
    // Each literal needs its own care in XML. The sequence ]]> may not stand in character data,
    // text that looks like an entity has to have its ampersand escaped, and the control character
    // 1 is forbidden in XML 1.0 even as a character reference, so it cannot be passed through in
    // any form.
    for (char const* literal : {"x", "</svg><script>alert(1)</script>", "]]><!--", "&lt;&#x26;",
                                "\xE4\xB8\xAD"
                                "x",
                                "x\x01y", "a'b\"c"}) {
        // The current corpus size serves as a running number, so these names start at literal287
        // and the colours at colour294. It keeps them unique without a counter.
        corpus.push_back({"literal" + std::to_string(corpus.size()),
                          MathSvgRenderer::RenderLiteral(CEString(literal), "l_"), "black"});
    }
    // Three of these are not colours but text that would close an attribute or open a tag.
    // Documents that use them must be well-formed like the others and must still show ink, so a
    // bad colour may not make the formula vanish.
    for (char const* colour : {"red' onload='alert(1)", "\"><script>", "&", "blue"}) {
        corpus.push_back(
            {"colour" + std::to_string(corpus.size()), MathSvgRenderer::RenderLiteral(CEString("y"), ""), colour});
    }
    return corpus;
}

struct PngInfo {
    bool ok;
    uint32_t width;
    uint32_t height;
};

// A PNG starts with an 8-byte signature followed by the IHDR chunk, whose length and type take 8
// more bytes, so the width is at offset 16 and the height at 20. A file shorter than 24 bytes sets
// the stream's fail state and is reported as not ok.
PngInfo ReadPngSize(std::filesystem::path const& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') {
        return {false, 0, 0};
    }
    // PNG stores numbers with the high byte first: 00 00 01 2C is 300. The bytes are widened to
    // uint32_t before shifting because a byte of 0x80 or more moved up 24 places does not fit a
    // signed int.
    auto be32 = [&header](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    return {true, be32(16), be32(20)};
}

// The number before "em" in the attribute.
double EmAttribute(std::string const& doc, std::string const& name) {
    // The leading blank keeps width from matching inside a longer name such as stroke-width. The
    // first match in the text counts, so the document's own size has to come before any other
    // attribute of that name.
    const std::string key = " " + name + "='";
    const size_t at = doc.find(key);
    if (at == std::string::npos) {
        // A missing attribute becomes -48 pixels after scaling, which no image size comes near, so
        // the comparison fails instead of passing unnoticed.
        return -1;
    }
    // The e of the unit is not taken for an exponent, because no digits follow it: 2.5em reads as
    // 2.5.
    return std::stod(doc.substr(at + key.size()));
}

// Prints the name of every PNG whose pixels are all transparent. Filtering
// maps an all-zero image to all-zero bytes and any other image to some
// nonzero byte, so the filtered rows are tested without unfiltering them.
const char* const kInkScript = R"(
import struct, sys, zlib
for path in sys.argv[1:]:
    data = open(path, 'rb').read()
    pos, idat, width, height, depth, colour = 8, b'', 0, 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    channels = {6: 4, 2: 3, 4: 2, 0: 1}[colour]
    stride = 1 + width * channels * depth // 8
    inked = any(any(raw[r * stride + 1:(r + 1) * stride]) for r in range(height))
    if not inked:
        print('blank', path)
)";

TEST(MathSvgCorpus, DocumentsAreWellFormedAndRenderAtTheirAnnouncedSize) {
    if (!mui_test::HaveProgram("xmllint") || !mui_test::HaveProgram("rsvg-convert") ||
        !mui_test::HaveProgram("python3")) {
        GTEST_SKIP() << "xmllint (libxml2-utils), rsvg-convert (librsvg2-bin) and python3 are needed";
    }
    const std::filesystem::path dir = mui_test::TempDir("svg-corpus");
    std::vector<Sample> corpus = Corpus();
    ASSERT_GE(corpus.size(), 250u);

    std::vector<std::string> files;
    std::vector<std::string> documents;
    for (Sample const& sample : corpus) {
        const std::string doc = mui_test::Utf8(MathSvgRenderer::Document(sample.rendering, CEString(sample.colour)));
        // A rendering with nothing to draw must give an empty document. It is left out of both
        // lists, which keeps files[i] and documents[i] about the same sample.
        if (sample.rendering.empty) {
            EXPECT_TRUE(doc.empty()) << sample.name;
            continue;
        }
        const std::filesystem::path file = dir / (sample.name + ".svg");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the external tools open it. Binary mode keeps the line ends as rendered.
        std::ofstream(file, std::ios::binary) << doc;
        files.push_back(file.string());
        documents.push_back(doc);
    }
    ASSERT_GE(files.size(), 240u) << "most of the corpus draws something";

    // One run checks all files, and the exit status is zero only if every one of them parses. The
    // options suppress the echo of the documents and forbid network access.
    std::vector<std::string> lint = {"xmllint", "--noout", "--nonet"};
    lint.insert(lint.end(), files.begin(), files.end());
    mui_test::ToolResult linted = mui_test::RunTool(lint, dir);
    EXPECT_EQ(linted.status, 0) << linted.output;

    // rsvg-convert draws 12 pixels to the em; a zoom of 4 gives 48, and the
    // image is the announced size rounded up.
    constexpr double kPixelsPerEm = 48;
    // With -c, Python puts the option itself in argv[0], so the image paths appended in the loop
    // are exactly what the script walks through.
    std::vector<std::string> pngs = {"python3", "-c", kInkScript};
    for (size_t i = 0; i < files.size(); ++i) {
        // Drops the four characters of .svg, so each image lies beside its document.
        const std::string png = files[i].substr(0, files[i].size() - 4) + ".png";
        mui_test::ToolResult r = mui_test::RunTool({"rsvg-convert", "-z", "4", "-o", png, files[i]}, dir);
        ASSERT_EQ(r.status, 0) << files[i] << "\n" << r.output;
        PngInfo info = ReadPngSize(png);
        ASSERT_TRUE(info.ok) << png;
        // A width of 1.76em is 84.48 pixels and rounds up to 85. The tolerance of one pixel then
        // accepts 84 to 86, which covers a different rounding of values close to a whole number.
        const double width = EmAttribute(documents[i], "width") * kPixelsPerEm;
        const double height = EmAttribute(documents[i], "height") * kPixelsPerEm;
        EXPECT_NEAR(info.width, std::ceil(width), 1.0) << files[i];
        EXPECT_NEAR(info.height, std::ceil(height), 1.0) << files[i];
        pngs.push_back(png);
    }
    mui_test::ToolResult ink = mui_test::RunTool(pngs, dir);
    // The status is checked apart from the output because a script that stops on an error, for
    // example on a palette image, for which it has no channel count, might print no blank line.
    EXPECT_EQ(ink.status, 0) << ink.output;
    EXPECT_EQ(ink.output, "") << "images without ink";
}

} // namespace
