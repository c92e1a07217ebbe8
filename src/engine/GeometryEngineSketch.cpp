// Sketches of user functions (from a text, a function or sampled points) and
// the equations proposed for sampled curves by the shape of their samples.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "algebra/GeometryRValue.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueVariables.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/SymFunction.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/VariableEngine.h"
#include "mathlayout/SWInterval.h"
#include "numeric/FunctionIdentifier.h"

namespace {

// "%g" whatever the locale: six significant digits, the shorter notation. The
// expression reader takes "1e6" for 1*e6, so an exponent is written as a power
// of ten: 1.23457e+06 becomes 1.23457*10^(6).
bool AppendNumber(std::string& text, double value) {
    if (!std::isfinite(value)) return false;
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    std::string const written(buffer, result.ptr);
    std::size_t const e = written.find('e');
    if (e == std::string::npos) {
        text += written;
        return true;
    }
    int const exponent = std::atoi(written.c_str() + e + 1);
    text += written.substr(0, e) + "*10^(" + std::to_string(exponent) + ")";
    return true;
}

CEString FromAscii(std::string const& text) { return CEString(text.c_str()); }

// A count the caller gave that cannot describe an array of samples.
bool BadCount(double const* samples, int n) { return !samples || n <= 0; }

SymScalar NewVariable(SCName const& name) { return SymScalar(new RVVariable(name, SCReal(1))); }

} // namespace

void GeometryEngine::SetFunctionSketch(CEString const& name, SymFunction const& sketch) {
    SCFunctionInformation table;
    FreshVariableEngine(*this).GetFunctionInformation(table);
    for (int i = 0; i < table.Count(); ++i)
        if (table.Name(i).AsString() == name) table.SetSketch(i, sketch);
    SetFunctionInformation(table);
}

void GeometryEngine::SetFunctionValue(CEString const& name, CEString const& text) {
    SymScalar parsed;
    if (!ParseScalar(text, parsed)) return;
    SymFunction sketch;
    if (parsed.GetRValue() && parsed.type() == rv_interpolation_function) {
        sketch = As<InterpolationFunction>(parsed.GetRValue())->Function();
    } else {
        SymScalar const x(CEString("X"), SCReal(0), false);
        sketch = SymFunction(new SymFunctionBody(parsed, x));
    }
    SetFunctionSketch(name, sketch);
    RefreshFromVariableEngine();
}

void GeometryEngine::SetFunctionSketchFromSketch(CEString const& name, double const* samples, int n) {
    if (BadCount(samples, n)) return;
    std::string text = "interpolate({";
    for (long i = 0; i < 2L * n; ++i) {
        if (!AppendNumber(text, samples[i])) return;
        text += i + 1 < 2L * n ? "," : "},dummy_variable)";
    }
    SetFunctionValue(name, FromAscii(text));
}

void GeometryEngine::SetParametricFunctionSketchFromSketch(CEString const& x_name, CEString const& y_name,
                                                           double const* samples, int n) {
    if (BadCount(samples, n)) return;
    std::string x_text = "interpolate({", y_text = "interpolate({";
    for (long i = 0; i < n; ++i) {
        double const* triple = samples + 3 * i;
        std::string t;
        if (!AppendNumber(t, triple[0]) || !AppendNumber(x_text += t + ",", triple[1]) ||
            !AppendNumber(y_text += t + ",", triple[2]))
            return;
        char const* end = i + 1 < n ? "," : "},dummy_variable)";
        x_text += end;
        y_text += end;
    }
    SymScalar x, y;
    if (!ParseScalar(FromAscii(x_text), x) || !ParseScalar(FromAscii(y_text), y)) return;
    if (x.GetRValue() && x.type() == rv_interpolation_function)
        SetFunctionSketch(x_name, As<InterpolationFunction>(x.GetRValue())->Function());
    if (y.GetRValue() && y.type() == rv_interpolation_function)
        SetFunctionSketch(y_name, As<InterpolationFunction>(y.GetRValue())->Function());
    RefreshFromVariableEngine();
}

SymScalar GeometryEngine::GetDefaultFunctionEquation(double const* samples, int n) {
    SymScalar const a = NewVariable(GetConstraintName(0, true));
    SymScalar const b = NewVariable(GetConstraintName(0, false));
    SymScalar const x = SymScalar(CEString("x"), SCReal(1), false);
    unsigned const shape = BadCount(samples, n) ? 0 : FunctionIdentifier(samples, n).IdentifyFunction();
    auto next = [this] { return NewVariable(GetConstraintName(0, false)); };
    auto power = [&x](int k) { return pow(x, SymScalar(k)); };
    switch (shape) {
    case 0: return a * x + b;
    case 1: {
        SymScalar const c = next();
        return a * power(2) + b * x + c;
    }
    case 2: {
        SymScalar const c = next(), d = next();
        return a * power(3) + b * power(2) + c * x + d;
    }
    case 3: {
        SymScalar const c = next(), d = next(), e = next();
        return a * power(4) + b * power(3) + c * power(2) + d * x + e;
    }
    case 4: {
        SymScalar const c = next(), d = next(), e = next(), f = next();
        return a * power(5) + b * power(4) + c * power(3) + d * power(2) + e * x + f;
    }
    case 5: {
        SymScalar const c = next();
        return a * exp(b * x) + c;
    }
    case 6: {
        SymScalar const c = next();
        return a * exp(SymScalar(0) - b * x) + c;
    }
    case 7: {
        SymScalar const c = next(), d = next();
        SymScalar const u = x - c;
        return a * exp(SymScalar(0) - pow(u, SymScalar(2)) / (SymScalar(2) * pow(b, SymScalar(2)))) + d;
    }
    case 8: {
        SymScalar const c = next(), d = next();
        return a / (SymScalar(1) + exp(SymScalar(0) - b * x + c)) + d;
    }
    case 9: {
        SymScalar const c = next(), d = next();
        return a * sin(b * x + c) + d;
    }
    case 10: {
        SymScalar const c = next();
        return a * fabs(x - b) + c;
    }
    default: return SymScalar(0);
    }
}

SymScalar GeometryEngine::GetDefaultCurveEquation(int kind, double const* samples, int n) {
    if (kind == 7) return GetDefaultFunctionEquation(samples, n);
    SymScalar const a = NewVariable(GetConstraintName(0, true));
    SymScalar const b = NewVariable(GetConstraintName(0, false));
    if (kind == 8) {
        CEString theta;
        theta += wchar_t(0x03B8);
        return a * SymScalar(theta, SCReal(1), false) + b;
    }
    if (kind != 9) return SymScalar(0);
    SCName names[26];
    GetConstraintNames(12, names);
    SWInterval const x_range(SCReal(-6), SCReal(6)), y_range(SCReal(0), SCReal(5));
    SymScalar const t(CEString("t"), SCReal(1), false);
    SymScalar applications[2];
    for (int i = 0; i < 2; ++i) {
        SymFunction const sketch = SymGenericFunction::CreateSketch(names[i].AsString(), 0, x_range, y_range);
        auto* function = new SymGenericFunction(names[i], sketch, true);
        FunctionProfile profile;
        profile.x_range = x_range;
        profile.y_range = y_range;
        function->SetProfile(profile);
        applications[i] = SymScalar(new FunctionApplication(SymFunction(function), t));
    }
    return SymScalar(new CartesianVectorRValue(applications[0], applications[1]));
}
