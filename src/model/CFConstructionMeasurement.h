#pragma once

// The element of one "measure" command: an expression whose closed form is asked for.

#include "model/CFConstruction.h"

class CFConstructMeasurement : public CFConstruction {
public:
    explicit CFConstructMeasurement(const CEString& expression);

    CEString m_expression;
    CEString m_expression_tex;
    CEString m_value_tex;
    CEString m_value_real_tex;
    bool m_computed = false;
};
