/*
 * Splits a line's tokens into positional arguments and options, and gives the command methods
 * their ways to read both. Options are looked up by key, and a point or line sketch such as
 * "(1,2)" goes through ParseTuple, which drives a TupleReader from left to right. The count checks
 * add an error to the model when they fail, while the tuple readers only return false. Arg does no
 * bounds check of its own, so a count check has to come before it.
 */
#include <charconv>
#include <cstddef>
#include <limits>

#include "base/CFError.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFConstructionTransform.h"
#include "model/CFModel.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "(" n1 "," n2 ... ")" the way a C-locale stream extraction would, but without the
// global locale: numbers are stored as soon as they are read, a failed number read stores 0,
// and outputs the reader never reaches keep their values.
class TupleReader {
public:
    explicit TupleReader(const std::string& text) : m_text(text) {}

    // Skips white space, then consumes one character even when it is the wrong one. After a false
    // result the position is no longer useful for trying something else.
    bool Expect(char wanted) {
        SkipSpace();
        if (m_pos >= m_text.size()) return false;
        return m_text[m_pos++] == wanted;
    }

    // Finds the extent of the number by hand, then converts exactly that range. Example: "+1.5e2"
    // is scanned to its end, the plus is left out, and 150 is stored.
    bool Number(double& out) {
        SkipSpace();
        const std::size_t start = m_pos;
        std::size_t k = m_pos;
        if (k < m_text.size() && (m_text[k] == '+' || m_text[k] == '-')) ++k;
        std::size_t digits = 0;
        while (k < m_text.size() && IsDigit(m_text[k])) ++k, ++digits;
        if (k < m_text.size() && m_text[k] == '.') {
            ++k;
            while (k < m_text.size() && IsDigit(m_text[k])) ++k, ++digits;
        }
        // Catches a lone sign, a lone point and text that is no number. It also guarantees that
        // the character at start exists when it is read below.
        if (digits == 0) return Fail(out, k);
        bool negative_exponent = false;
        if (k < m_text.size() && (m_text[k] == 'e' || m_text[k] == 'E')) {
            std::size_t e = k + 1;
            if (e < m_text.size() && (m_text[e] == '+' || m_text[e] == '-')) negative_exponent = m_text[e++] == '-';
            std::size_t exponent_digits = 0;
            while (e < m_text.size() && IsDigit(m_text[e])) ++e, ++exponent_digits;
            // A stream consumes a dangling exponent marker and then fails.
            if (exponent_digits == 0) return Fail(out, e);
            k = e;
        }
        // from_chars takes no leading "+".
        const std::size_t from = m_text[start] == '+' ? start + 1 : start;
        double value = 0.0;
        const auto result = std::from_chars(m_text.data() + from, m_text.data() + k, value);
        m_pos = k;
        // from_chars leaves value untouched in this case, so the result is chosen here. Example:
        // "-1e400" stores the negative of the largest double and "1e-400" stores 0; both return
        // false, which ends the tuple.
        if (result.ec == std::errc::result_out_of_range) {
            // Like a stream: overflow stores the largest finite value of the sign, underflow 0.
            const bool negative = m_text[start] == '-';
            const bool underflow = negative_exponent;
            const double big = std::numeric_limits<double>::max();
            out = underflow ? 0.0 : (negative ? -big : big);
            return false;
        }
        if (result.ec != std::errc() || result.ptr != m_text.data() + k) return Fail(out, k);
        out = value;
        return true;
    }

private:
    void SkipSpace() {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
    }
    bool Fail(double& out, std::size_t pos) {
        m_pos = pos;
        out = 0.0;
        return false;
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& m_text;
    std::size_t m_pos = 0;
};

// Needs at least count valid pointers in outputs. A failure can leave some outputs written:
// "(3;4)" stores 3 in the first and leaves the second alone, while "(3,a)" stores 3 and 0.
bool ParseTuple(const std::string& text, double* const* outputs, int count) {
    TupleReader reader(text);
    if (!reader.Expect('(')) return false;
    for (int k = 0; k < count; ++k) {
        if (k > 0 && !reader.Expect(',')) return false;
        if (!reader.Number(*outputs[k])) return false;
    }
    // Text after the closing bracket is not examined, so "(1,2)x" succeeds.
    return reader.Expect(')');
}

} // namespace

// Appends to positional and adds to options without clearing either, so content already there is
// kept.
void SplitArgs(const std::vector<std::string>& tokens, std::vector<std::string>& positional,
               std::map<std::string, std::string>& options) {
    for (const std::string& token : tokens) {
        // The first equals sign divides the token, so "a=b=c" gives key "a" and value "b=c".
        const std::size_t eq = token.find('=');
        if (eq == std::string::npos) {
            positional.push_back(token);
            continue;
        }
        std::string value = token.substr(eq + 1);
        if (!value.empty() && value.front() == '"' && value.back() == '"') {
            // One pair only; a lone quote is both ends and leaves nothing.
            value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
        }
        // A repeated key overwrites the earlier value: the last one on the line wins.
        options[token.substr(0, eq)] = std::move(value);
    }
}

CEString CommandHandler::GetParameterValue(const ParsedCommand& command, std::string key) const {
    const auto found = command.options.find(key);
    return found == command.options.end() ? CEString() : CEString(found->second);
}

CEString CommandHandler::GetName(const ParsedCommand& command) const { return GetParameterValue(command, "name"); }

namespace {

// Caps the count at the 32-bit maximum for use in error reports.
std::int32_t ArgumentCount(const ParsedCommand& command) {
    const std::size_t count = command.args.size();
    return count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(count);
}

} // namespace

// Accepts exactly one argument. Three unquoted words arrive as three arguments and are reported as
// 1 expected, 3 received.
bool CommandHandler::HasSingleTextArgument(const ParsedCommand& command) {
    const std::size_t count = command.args.size();
    if (count == 1) return true;
    if (count == 0) {
        model->AddError(new InsufficientArgsError(1, 0));
    } else {
        model->AddError(new TooManyArgsError(1, ArgumentCount(command), CEString(L"Quote text that contains spaces.")));
    }
    return false;
}

// least decides the result; expected only goes into the error, so the two may differ.
bool CommandHandler::HasArguments(const ParsedCommand& command, std::size_t least, std::int32_t expected) {
    if (command.args.size() >= least) return true;
    model->AddError(new InsufficientArgsError(expected, ArgumentCount(command)));
    return false;
}

CEString CommandHandler::Arg(const ParsedCommand& command, std::size_t i) { return CEString(command.args[i]); }

// A full turn as text, in degrees or as two pi rounded to seven decimals.
CEString CommandHandler::Turn(bool degrees) { return CEString(degrees ? L"360" : L"6.2831853"); }

// Copies the arguments from index from onwards; a start at or past the end gives an empty list.
std::vector<CEString> CommandHandler::Args(const ParsedCommand& command, std::size_t from) {
    std::vector<CEString> names;
    for (std::size_t i = from; i < command.args.size(); ++i) names.push_back(Arg(command, i));
    return names;
}

// Only the exact text "negative" selects the negative position; a missing option or any other
// value gives the positive one.
circle_envelope_position CommandHandler::GetPosition(const ParsedCommand& command) const {
    const auto found = command.options.find("position");
    return found != command.options.end() && found->second == "negative" ? circle_envelope_negative
                                                                         : circle_envelope_positive;
}

bool CommandHandler::ParsePoint(const std::string& text, double& x, double& y) {
    double* const outputs[] = {&x, &y};
    return ParseTuple(text, outputs, 2);
}

bool CommandHandler::ParseLine(const std::string& text, double& a, double& b, double& c) {
    double* const outputs[] = {&a, &b, &c};
    return ParseTuple(text, outputs, 3);
}

// Without a sketch option x and y keep their values, but a malformed sketch may already have
// changed them, so callers should use them only after true.
bool CommandHandler::GetCoordinates(const ParsedCommand& command, double& x, double& y) const {
    const auto sketch = command.options.find("sketch");
    return sketch != command.options.end() && ParsePoint(sketch->second, x, y);
}

bool CommandHandler::GetCoefficients(const ParsedCommand& command, double& a, double& b, double& c) const {
    const auto sketch = command.options.find("sketch");
    return sketch != command.options.end() && ParseLine(sketch->second, a, b, c);
}
