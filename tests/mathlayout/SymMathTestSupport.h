// Fixtures of the symbolic layout tests: a canvas that measures texts with
// chosen numbers or valued variables and logs its drawing, a numeric display
// system with the same metrics, and seeded random formulas.
#pragma once

#include "MathUITestSupport.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/namegen.h"
#include "codegen/CodeGenerator.h"
#include "codegen/MathCanvas.h"
#include "mathlayout/SymMathDisplaySystem.h"
#include "mathlayout/SymMathUIObject.h"

#include <cmath>
#include <random>

namespace sym_test {

// Every length is a multiple of this unit (2^11 * 5^3), so that the metric
// factors and the halvings of a layout mostly stay whole numbers.
constexpr int64_t kUnit = 256000;

// Integer division fixes the sizes: with p = 11, level 0 gives 11, level 1 gives 22 / 3 + 1 = 8,
// and every other level gives 44 / 9 + 1 = 5.
inline int PointSizeAt(int level, int p = 11) { return level == 0 ? p : level == 1 ? 2 * p / 3 + 1 : 4 * p / 9 + 1; }

// "abc" at size 11 is 3 * 11 * 256000 = 8448000. The product is 64-bit, but the callers below
// narrow it to int, which has room for 762 characters at size 11.
inline int64_t TextWidthAt(CEString const& text, int point_size) {
    return static_cast<int64_t>(text.size()) * point_size * kUnit;
}
inline int64_t TextHeightAt(int point_size) { return point_size * kUnit; }

// Widths as numbers or as variables holding the number; heights as numbers.
class TestCanvas final : public MathCanvas {
public:
    explicit TestCanvas(bool widthsAsVariables) : MathCanvas(nullptr), m_variables(widthsAsVariables) {}

    SymScalar TextWidth(CEString const& text, int point_size, NameGenerator*) override {
        const auto value = static_cast<int>(TextWidthAt(text, point_size));
        // With variables, each measurement makes a new name (tw0, tw1, ...), even for a text
        // already measured. The variable carries the number that the other mode returns, so
        // results of both modes can be compared by value.
        if (!m_variables) return SymScalar(value);
        return SymScalar(CEString("tw") + CEString::FromInt(m_count++), SCReal(value), false);
    }
    SymScalar TextHeight(CEString const&, int point_size, NameGenerator*) override {
        return SymScalar(static_cast<int>(TextHeightAt(point_size)));
    }
    void DisplayText(wchar_t const* text, int, SymScalar x, SymScalar y) override {
        log.push_back("text " + mui_test::Utf8(text) + " " + Value(x) + " " + Value(y));
    }
    void DrawLine(SymScalar x1, SymScalar y1, SymScalar x2, SymScalar y2) override {
        log.push_back("line " + Value(x1) + " " + Value(y1) + " " + Value(x2) + " " + Value(y2));
    }

    // The default stream precision keeps six significant digits: 8448000 is logged as 8.448e+06,
    // and 2816001 reads the same as 2816000.
    static std::string Value(SymScalar const& s) {
        std::ostringstream out;
        out << s.RealValue().AsDouble();
        return out.str();
    }

    std::vector<std::string> log;

private:
    bool m_variables;
    int m_count = 0;
};

// The numeric twin of the symbolic display system over the test canvas.
class MirrorDisplaySystem : public mui_test::RecordingDisplaySystem {
public:
    static constexpr double kEmpty = 11.0 * kUnit;

    // These level factors differ from the text sizes, which shrink by 8/11 and 5/11. A gap of 0.3
    // is 2816000 * 0.3 = 844800 at level 0, 633600 at level 1 and 464640 at level 2.
    int Scaled(double metric, double factor, int level) {
        double value = metric * factor;
        if (level == 1) value *= 0.75;
        else if (level == 2) value *= 0.55;
        else if (level != 0) value *= 0.5;
        return Whole(value);
    }
    // The tolerance lets products that are inexact only in binary count as whole; a larger loss
    // raises the flag, and the rounded value is still returned.
    int Whole(double value) {
        if (std::fabs(value - std::round(value)) > 1e-6) fractional = true;
        return static_cast<int>(std::llround(value));
    }

    // Overriding one overload hides the base class's others of this name; the using declaration
    // after it makes them visible again.
    void ComputeTextSize(wchar_t const* text, int level, int& width, int& height) override {
        width = static_cast<int>(TextWidthAt(CEString(text), PointSizeAt(level)));
        height = static_cast<int>(TextHeightAt(PointSizeAt(level)));
    }
    using MathDisplaySystem::ComputeTextSize;
    int DivideGap(int level) override { return Scaled(kEmpty, 0.3, level); }
    int DivideOverlap(int level) override { return Scaled(kEmpty, 0.25, level); }
    int DivideXGap(int level) override { return Scaled(kEmpty, 0.25, level); }
    int SuperscriptOverlap(int level) override { return Scaled(kEmpty, 0.5, level); }
    int ArrayVerticalGap(int level) override { return Scaled(kEmpty, 0.9, level); }
    int ArrayHorizontalGap(int level) override { return Scaled(kEmpty, 0.9, level); }
    void SummationSize(int, int& width, int& height) override {
        width = static_cast<int>(kEmpty);
        height = static_cast<int>(kEmpty);
    }
    // At level 0 the content's offset is 2464000 and 281600 while the box grows by 3168000 and
    // 422400, so 704000 and 140800 remain on the far sides.
    void SqrtSize(int level, int w, int h, int& x, int& y, int& width, int& height) override {
        x = Scaled(kEmpty, 0.875, level);
        y = Scaled(kEmpty, 0.1, level);
        width = w + Scaled(kEmpty, 0.875 + 0.25, level);
        height = h + Scaled(kEmpty, 0.1 + 0.05, level);
    }
    void ParenthesisSize(int level, int, int h, int& width, int& height) override {
        width = Scaled(kEmpty, 1.0, level);
        // Only the width depends on the level here. The height grows by 15 percent, which is whole
        // only when h is a multiple of 20; otherwise the flag goes up.
        height = Whole(h + h * 0.15);
    }
    void AbsSize(int level, int w, int h, int& width, int& height) override {
        ParenthesisSize(level, w, h, width, height);
    }

    // Sticky: Whole sets it and nothing in the class clears it, so it speaks for all metrics
    // computed since construction.
    bool fractional = false;
};

// A random formula of the numeric tree; its texts are never empty.
class FormulaMaker {
public:
    explicit FormulaMaker(uint32_t seed) : m_random(seed) {}

    // Depth bounds the nesting: at zero or below the result is a text, with no draw spent on the
    // kind. Above that, kind 0 can still end a branch early.
    SCMUIObject Make(int depth) {
        const int kind = depth <= 0 ? 0 : Pick(0, 11);
        switch (kind) {
        case 0: return Leaf();
        case 1: {
            auto* row = new MUILinearObject();
            SCMUIObject handle(row);
            for (int n = Pick(1, 3); n > 0; --n) row->Append(Make(depth - 1));
            return handle;
        }
        // C++ leaves the order of the two Make calls open, so which operand gets the earlier draws
        // depends on the compiler, not on the seed alone.
        case 2: return SCMUIObject(new MUIDivide(Make(depth - 1), Make(depth - 1)));
        case 3: return SCMUIObject(new MUISqrt(Make(depth - 1)));
        case 4: return SCMUIObject(new MUISuperscript(Make(depth - 1), Make(depth - 1)));
        case 5: return SCMUIObject(new MUISubscript(Make(depth - 1), Make(depth - 1)));
        case 6: return SCMUIObject(new MUIParentheses(Make(depth - 1)));
        case 7: return SCMUIObject(new MUIAbs(Make(depth - 1)));
        case 8: return SCMUIObject(new MUIPiecewise(Grid(Pick(1, 2), Pick(1, 2), depth - 1)));
        case 9: return Grid(Pick(1, 2), Pick(1, 3), depth - 1);
        case 10: return SCMUIObject(new MUISummation(Make(depth - 1), Make(depth - 1), Make(depth - 1)));
        default: return SCMUIObject(new MUIIntegration(Make(depth - 1), Make(depth - 1), Make(depth - 1)));
        }
    }

    // A row of about n nodes: texts, fractions and powers side by side.
    SCMUIObject Wide(int n) {
        auto* row = new MUILinearObject();
        SCMUIObject handle(row);
        // The step counts the three texts of a fraction, not its operator nodes: n = 10 runs for
        // 0, 3, 6 and 9 and gives four fractions with twelve texts.
        for (int made = 0; made < n; made += 3) {
            row->Append(SCMUIObject(new MUIDivide(Leaf(), SCMUIObject(new MUISuperscript(Leaf(), Leaf())))));
        }
        return handle;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    SCMUIObject Leaf() {
        static char const* const texts[] = {"a", "x", "12", "abc", "+", "y2", "=", "sin"};
        // The bound 7 is the last index of the eight texts and must change with the list.
        return SCMUIObject(CEString(texts[Pick(0, 7)]));
    }

    SCMUIObject Grid(int rows, int columns, int depth) {
        auto* grid = new MUIArray(rows, columns);
        SCMUIObject handle(grid);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) grid->Cell(i, j) = Make(depth);
        }
        return handle;
    }

    // One generator serves every draw, so an added or removed Pick changes all formulas that
    // follow it.
    std::mt19937 m_random;
};

// Installs a symbolic display system for the life of the object.
class ScopedSymSystem {
public:
    // The display system is a static shared by all symbolic objects. The caller keeps ownership of
    // the new one, and nested scopes must end in reverse order to restore the right pointer.
    explicit ScopedSymSystem(SymMathDisplaySystem* system) : m_previous(SymMUIObject::m_display_system) {
        SymMUIObject::m_display_system = system;
    }
    ~ScopedSymSystem() { SymMUIObject::m_display_system = m_previous; }

private:
    SymMathDisplaySystem* m_previous;
};

// The three passes on a mirror, as a user typesets a formula.
inline void TypesetSymbolic(SymSCMUIObject const& root, SymScalarList& quantities) {
    root->ComputeLocation(0);
    root->ComputeDisplayedLocation(0, SymScalar(0), SymScalar(0));
    root->Display(0, SymScalar(0), SymScalar(0), quantities);
}

} // namespace sym_test
