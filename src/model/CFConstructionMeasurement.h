#pragma once

// The element of one "measure" command: an expression whose closed form is asked for.

#include <string>
#include <vector>

#include "algebra/SymExpression.h"
#include "model/CFConstruction.h"

class CFModel;
class MathDisplayStyle;

class CFConstructMeasurement : public CFConstruction {
public:
    explicit CFConstructMeasurement(const CEString& expression);

    // Fills the texts and the simplified expression once; later calls return at once.
    virtual void ComputeValue(CFModel& model, GeometryEngineNameBasedInterface& nbi);
    // One JSON object: "expression", then the requested notations in their fixed order.
    CEString toCodeJSON(GeometryEngineNameBasedInterface& nbi, CFModel& model, const std::vector<std::string>& formats,
                        bool allFormats);

    // The notations a measurement can be written in, in the order of its members.
    static constexpr int kNotationCount = 21;
    static const wchar_t* const kNotations[kNotationCount];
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
};
