// Widths of the SVG formulas against TeX: pdflatex typesets the layout
// tree's TeX form of each formula in a box and writes the box width to its
// log. The glyph font carries the metrics of the TeX fonts, so a lone letter
// or digit is as wide as in TeX at 10pt (one em being 10pt); TeX adds the
// letter's italic correction to a lone math character as a kern of its own,
// which the log reports too. Composite formulas differ by TeX's spacing
// around operators and fractions; their ratios are printed for reference.
#include "../mathlayout/MathUITestSupport.h"
#include "codegen/MathSvgRenderer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using mui_test::T;

struct Formula {
    std::string label;
    SCMUIObject tree;
    // Exact match expected (single letters and digits).
    bool single;
};

struct TexWidths {
    double width;
    double italicCorrection;
};

// Typesets every formula in one document; the widths in pt, by index.
std::map<int, TexWidths> TexWidthsOf(std::vector<Formula> const& formulas, std::string& log) {
    const std::filesystem::path dir = mui_test::TempDir("tex-widths");
    const std::filesystem::path file = dir / "widths.tex";
    {
        std::ofstream out(file);
        out << "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n";
        for (size_t i = 0; i < formulas.size(); ++i) {
            const std::string tex = mui_test::Tex(formulas[i].tree);
            out << "\\setbox0\\hbox{$" << tex << "$}";
            // The italic correction of a lone math italic letter.
            std::string ic = "0pt";
            if (formulas[i].single && std::isalpha(static_cast<unsigned char>(tex[0]))) {
                ic = "\\the\\fontcharic\\textfont1`" + tex;
            }
            out << "\\typeout{WIDTH " << i << " \\the\\wd0 \\space " << ic << "}\n";
        }
        out << "\\end{document}\n";
    }
    mui_test::ToolResult r = mui_test::RunTool({"pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                                "-no-shell-escape", "-output-directory=" + dir.string(), file.string()},
                                               dir);
    log = r.output;
    std::map<int, TexWidths> widths;
    const std::regex line("WIDTH (\\d+) ([0-9.]+)pt ([0-9.]+)pt");
    std::ifstream in(dir / "widths.log");
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line)) {
            widths[std::stoi(m[1])] = {std::stod(m[2]), std::stod(m[3])};
        }
    }
    return widths;
}

TEST(MathSvgTexWidth, LettersAndDigitsMatchTexAndOtherRatiosAreReported) {
    if (!mui_test::HaveProgram("pdflatex")) {
        GTEST_SKIP() << "pdflatex is not installed";
    }
    std::vector<Formula> formulas;
    for (char c = 'a'; c <= 'z'; ++c) formulas.push_back({std::string(1, c), T(std::string(1, c).c_str()), true});
    for (char c = 'A'; c <= 'Z'; ++c) formulas.push_back({std::string(1, c), T(std::string(1, c).c_str()), true});
    for (char c = '0'; c <= '9'; ++c) formulas.push_back({std::string(1, c), T(std::string(1, c).c_str()), true});
    formulas.push_back({"x+1", T("x+1"), false});
    formulas.push_back({"x/2", SCMUIObject(new MUIDivide(T("x"), T("2"))), false});
    formulas.push_back({"1/(x+1)", SCMUIObject(new MUIDivide(T("1"), T("x+1"))), false});
    formulas.push_back({"sqrt(x)", SCMUIObject(new MUISqrt(T("x"))), false});
    formulas.push_back({"sqrt(x+1)", SCMUIObject(new MUISqrt(T("x+1"))), false});

    std::string log;
    const std::map<int, TexWidths> tex = TexWidthsOf(formulas, log);
    ASSERT_EQ(tex.size(), formulas.size()) << "pdflatex did not report every width:\n" << log;

    std::ostringstream report;
    for (size_t i = 0; i < formulas.size(); ++i) {
        Formula const& f = formulas[i];
        const MathSvgRendering svg = MathSvgRenderer::RenderTree(f.tree, "");
        ASSERT_FALSE(svg.empty) << f.label;
        const double svgEm = svg.width / 1000.0;
        const TexWidths w = tex.at(static_cast<int>(i));
        const double texEm = w.width / 10.0;
        if (f.single) {
            const double advanceEm = (w.width - w.italicCorrection) / 10.0;
            EXPECT_NEAR(svgEm / advanceEm, 1.0, 0.01)
                << f.label << ": SVG " << svgEm << "em, TeX " << texEm << "em less " << w.italicCorrection << "pt";
        } else {
            // Spacing differs, but not the order of magnitude.
            EXPECT_GT(texEm / svgEm, 0.6) << f.label;
            EXPECT_LT(texEm / svgEm, 1.6) << f.label;
        }
        report << f.label << " svg " << svgEm << "em tex " << texEm << "em ratio " << texEm / svgEm << "\n";
    }
    std::cout << report.str();
}

} // namespace
