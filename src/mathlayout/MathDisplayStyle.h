#pragma once

#include <cstdint>

// The display options handed to the layout printers and the top-level MathML
// printer.
class MathDisplayStyle {
public:
    // Show the intermediate variables' equations below the expression.
    bool show_intermediate_variables = false;
    // Show trigonometric functions of radian arguments in degrees.
    bool degrees = false;
    bool third_flag = false;
    // Number format of reals: digits in the low five bits, 32 for fixed point.
    int32_t format = 15;
    // Variables carry their current value in content MathML.
    bool variable_values = false;
    // Lay a vector out as a column instead of a row.
    bool vectors_as_columns = false;
};
