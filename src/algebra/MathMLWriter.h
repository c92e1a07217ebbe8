#pragma once

class CEString;

// The context handed unchanged down the content-MathML printers of expression
// nodes: the number format of reals and whether variables carry their current
// value in an attribute. Filled by the top-level printer; nodes only read it.
class MathMLWriter {
public:
    MathMLWriter() = default;
    MathMLWriter(int format, bool variable_values) : m_format(format), m_variable_values(variable_values) {}

    // The empty element: "<" + name + "/>".
    static CEString SingleTag(CEString const& name);

    int Format() const { return m_format; }
    bool VariableValues() const { return m_variable_values; }

private:
    int m_format = 15;
    bool m_variable_values = false;
};
