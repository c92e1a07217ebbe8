#pragma once

// The element of one "measure" command: an expression whose closed form is asked for.

#include <cstddef>
#include <string>
#include <vector>

#include "algebra/SymExpression.h"
#include "model/CFConstruction.h"
#include "model/FigureAudit.h"

class CFModel;
class MathDisplayStyle;

class CFConstructMeasurement : public CFConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::measurement; }
    explicit CFConstructMeasurement(const CEString& expression);

    // Fills the texts and the simplified expression once; later calls return at once.
    virtual void ComputeValue(CFModel& model, GeometryEngineNameBasedInterface& nbi);
    // Whether a simplified closed form gives the number of the expression to a billionth of its
    // size (a form in the figure's placement variables stands unless they were given their
    // values); where it does not, the two values as a message writes them, or both empty where the
    // figure gives the expression no finite value and the form is neither "error" nor an
    // equation. An area is judged to a
    // billionth of the square of the figure's size (size) at least, the digits its points hold.
    static bool FormMeetsNumber(GeometryEngineNameBasedInterface& nbi, const CEString& expression,
                                const SymExpression& form_read, CEString& form_text, CEString& number_text,
                                bool placement_valued = false, double size = 1);
    // Whether the closed form of a circle's or a line's equation (equation(k)) vanishes at points of
    // the solved curve, to a hundred-millionth of its size off the curve; true for any other
    // measure, or where the form cannot be evaluated there.
    static bool EquationMeetsCurve(GeometryEngineNameBasedInterface& nbi, const CEString& expression,
                                   const SymExpression& form);
    // The form on nodes of its own, its placement variables given the values the symbolic model
    // holds for them at the solved figure; false where one of them has none there.
    static bool GivePlacementValues(GeometryEngineNameBasedInterface& nbi, const SymExpression& form,
                                    SymExpression& valued);
    // Of the placement variables named, those that the constraints held outside the plan's graph
    // fix at the solved figure (size: the figure's). False where that cannot be told: a held
    // constraint without a form in the placement variables, or one their values do not meet.
    // Each fixed one comes with the number the held constraints give it, refined from the solve's
    // and read as the figure's held constants are: exact where a multiple of pi or a rational is
    // it, else to twelve significant digits. With only_named, the other variables stand where they
    // are: of the named, those the held constraints fix while nothing else moves.
    static bool VariablesTheFigureFixes(GeometryEngineNameBasedInterface& nbi, const std::vector<CEString>& names,
                                        double size, std::vector<CEString>& fixed, std::vector<SymScalar>& values,
                                        bool only_named = false);
    // The form on nodes of its own, each variable named given as its number: a variable the
    // figure fixes is no free variable of the form. A form of a program in degrees reads its
    // trigonometric functions in degrees, and is simplified so.
    static SymExpression WithVariablesAsNumbers(const SymExpression& form, const std::vector<CEString>& names,
                                                const std::vector<SymScalar>& values, bool degrees);
    // One JSON object: "expression", then the requested notations in their fixed order,
    // appended to out in UTF-8 pieces that read it in turn. False when a character had no
    // UTF-8 form (see appendUTF8).
    bool toCodeJSON(GeometryEngineNameBasedInterface& nbi, CFModel& model, const std::vector<std::string>& formats,
                    bool allFormats, std::vector<std::string>& out);

    // The notations a measurement can be written in, in the order of its members.
    static constexpr int kNotationCount = 21;
    static const wchar_t* const kNotations[kNotationCount];
    // A notation longer than this many times the closed form's "string" text, plus the
    // allowance, is written as "error". The text notations take a few characters for one of
    // the closed form; the formula picture some seventy bytes a glyph, so it is kept whole
    // for a closed form of a couple of thousand characters and cut beyond.
    static constexpr std::size_t kNotationSizeFactor = 32;
    static constexpr std::size_t kNotationSizeAllowance = 65536;
    // TeX of the expression and its value; the output style differs only in its third flag.
    static MathDisplayStyle TexStyle();
    static MathDisplayStyle OutputStyle();
    CEString QueryXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator, CFModel& model) override;

    CEString m_expression;
    CEString m_expression_tex;
    CEString m_value_tex;
    CEString m_value_real_tex;
    SymExpression m_simplified;
    bool m_computed = false;
    // The line said that its expression has no value (a function given arguments it does not
    // take): the closed form reads "error".
    bool m_refused = false;
    // The expression parses only with the polygons' names read as their vertices, which is
    // judged when it is measured.
    bool m_parsed_with_polygons = false;
};
