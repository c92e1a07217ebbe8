// Writes the seed buffers of the stream harness into the first directory
// given, one file per expression, each a buffer of Serialize; and into the
// second the damaged buffers that once broke the reader, each scripted value
// by value.

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymExpression.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/SCFile.h"

namespace {

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

bool WriteFile(std::string const& path, SCBufObject const* bytes) {
    if (!bytes) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok =
        std::fwrite(bytes->m_data, 1, static_cast<size_t>(bytes->m_size), file) == static_cast<size_t>(bytes->m_size);
    return std::fclose(file) == 0 && ok;
}

bool WriteSeed(std::string const& dir, std::string const& name, SymExpression expression) {
    PRefCountObject buffer = expression.Serialize();
    return WriteFile(dir + "/" + name, As<SCBufObject>(buffer.GetObject()));
}

// An object record written by a script: WriteObject hands it the next index,
// so scripted records and real nodes number themselves consistently.
struct Scripted : SCSequenceableObject {
    std::function<void(SCWriteFile&)> body;
    void Write(SCWriteFile& file) override { body(file); }
};

// A handle's record: its cached value, then the node reference.
void Handle(SCWriteFile& file, SCSequenceableObject* node) {
    SCReal(0).Write(file);
    file.WriteObject(node);
}

// A handle that refers to the object with that index (0: none).
void HandleTo(SCWriteFile& file, int index) {
    SCReal(0).Write(file);
    file.WriteInt(index);
}

// Writes a scalar expression whose top record is script, in the two passes
// of the format; reset clears the indexes of everything it writes.
PRefCountObject Script(std::function<void(SCWriteFile&)> const& script, std::function<void()> const& reset) {
    SCMemWriteFile file;
    for (int pass = 0; pass < 2; ++pass) {
        reset();
        file.WriteInt(1);
        script(file);
        if (pass == 0) file.Realize();
    }
    return file.Buffer();
}

// The application f(2) as index 1, where f is written by function.
PRefCountObject Application(std::function<void(SCWriteFile&)> const& function, SymScalar& leaves) {
    Scripted application;
    application.body = [&](SCWriteFile& file) {
        file.WriteInt(rv_function_application);
        file.WriteInt(0);
        Handle(file, leaves.GetRValue());
        function(file);
    };
    return Script([&](SCWriteFile& file) { Handle(file, &application); },
                  [&] {
                      application.m_index = 0;
                      leaves.PrepareForWriting();
                  });
}

bool WriteReproducers(std::string const& dir) {
    SymScalar two(2);
    SymScalar x = Var("x", 0.5);
    std::vector<std::pair<std::string, PRefCountObject>> out;

    // A body function whose body refers back to the application being read,
    // with a parameter that is no variable: resetting the body freed the
    // application while it was still being read.
    out.emplace_back("cyclic_function_body", Application(
                                                 [&](SCWriteFile& file) {
                                                     file.WriteInt(sym_function_body);
                                                     HandleTo(file, 1);
                                                     Handle(file, two.GetRValue());
                                                 },
                                                 two));
    // The parameter refers back to the application: a cycle that leaked.
    out.emplace_back("cyclic_function_parameter", Application(
                                                      [&](SCWriteFile& file) {
                                                          file.WriteInt(sym_function_body);
                                                          Handle(file, two.GetRValue());
                                                          HandleTo(file, 1);
                                                      },
                                                      two));
    // A body whose operand is missing: the repair never entered bodies.
    Scripted minus;
    minus.body = [](SCWriteFile& file) {
        file.WriteInt(rv_uminus);
        file.WriteInt(0);
        HandleTo(file, 0);
    };
    const auto reset_minus = [&] {
        minus.m_index = 0;
        x.PrepareForWriting();
    };
    {
        SymScalar leaves = two;
        Scripted application;
        application.body = [&](SCWriteFile& file) {
            file.WriteInt(rv_function_application);
            file.WriteInt(0);
            Handle(file, two.GetRValue());
            file.WriteInt(sym_function_body);
            Handle(file, &minus);
            Handle(file, x.GetRValue());
        };
        out.emplace_back("null_in_function_body", Script([&](SCWriteFile& file) { Handle(file, &application); },
                                                         [&] {
                                                             application.m_index = 0;
                                                             two.PrepareForWriting();
                                                             reset_minus();
                                                         }));
    }
    // The derivative of a generic function whose sketch has the same hole:
    // the derivative was taken while reading, before any repair.
    {
        Scripted application;
        application.body = [&](SCWriteFile& file) {
            file.WriteInt(rv_function_application);
            file.WriteInt(0);
            Handle(file, two.GetRValue());
            file.WriteInt(sym_function_derivative);
            file.WriteInt(sym_function_generic);
            SCName(CEString("f")).Write(file);
            file.WriteInt(sym_function_body);
            Handle(file, &minus);
            Handle(file, x.GetRValue());
            file.WriteInt(1);
        };
        out.emplace_back("derivative_of_damaged_sketch", Script([&](SCWriteFile& file) { Handle(file, &application); },
                                                                [&] {
                                                                    application.m_index = 0;
                                                                    two.PrepareForWriting();
                                                                    reset_minus();
                                                                }));
    }
    // A chain of negations deeper than any writer nests objects.
    {
        std::vector<Scripted> chain(SCReadFile::kMaxObjectDepth + 100);
        for (size_t k = 0; k < chain.size(); ++k) {
            chain[k].body = [&chain, &two, k](SCWriteFile& file) {
                file.WriteInt(rv_uminus);
                file.WriteInt(0);
                Handle(file,
                       k + 1 < chain.size() ? static_cast<SCSequenceableObject*>(&chain[k + 1]) : two.GetRValue());
            };
        }
        out.emplace_back("deep_negation_chain", Script([&](SCWriteFile& file) { Handle(file, &chain[0]); },
                                                       [&] {
                                                           for (Scripted& link : chain) link.m_index = 0;
                                                           two.PrepareForWriting();
                                                       }));
    }
    // Thirty differences, each of the one below with itself: small to read,
    // but its text doubles with every level.
    {
        SymScalar shared = x;
        for (int k = 0; k < 30; ++k) shared = SymScalar(new DifferenceRValue(shared, shared));
        PRefCountObject buffer = SymExpression(shared).Serialize();
        out.emplace_back("shared_difference_chain", buffer);
    }
    for (auto& [name, buffer] : out) {
        if (!WriteFile(dir + "/" + name, As<SCBufObject>(buffer.GetObject()))) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_stream_seeds <seed directory> <reproducer directory>\n");
        return 2;
    }
    const std::string dir = argv[1];
    SymScalar x = Var("x", 0.5), y = Var("y", -2.0);
    std::vector<std::pair<std::string, SymExpression>> seeds;
    seeds.emplace_back("integer", SymExpression(SymScalar(7)));
    seeds.emplace_back("rational", SymExpression(SymScalar(new RVRational(3, 4))));
    seeds.emplace_back("real", SymExpression(SymScalar(SCReal(2.5))));
    seeds.emplace_back("sum_product", SymExpression(x * y + SymScalar(3) * x - y));
    seeds.emplace_back("power_quotient", SymExpression(pow(x, SymScalar(3)) / (y + SymScalar(1))));
    seeds.emplace_back("functions", SymExpression(sin(x) + cos(y, true) + log(x) * exp(y) + sqrt(x) + atan2(y, x)));
    seeds.emplace_back("hyperbolic", SymExpression(sinh(x) - acosh(y) + fabs(x) + signum(y) + floor(x)));
    seeds.emplace_back("intermediate",
                       SymExpression(SymScalar(new RVIntermediateVariable(CEString("t"), x * x + y)) * x));
    seeds.emplace_back("difference", SymExpression(SymScalar(new DifferenceRValue(x, y))));
    seeds.emplace_back("uminus", SymExpression(SymScalar(new UMinusRValue(x))));

    // Function applications: an explicit body, a generic function with a
    // sketch, and the derivative of the generic one.
    SymFunction body(new SymFunctionBody(x * x + SymScalar(1), x));
    seeds.emplace_back("apply_body", SymExpression(SymScalar(new FunctionApplication(body, y))));
    SymFunction generic(new SymGenericFunction(SCName(CEString("f")), x, sin(x)));
    seeds.emplace_back("apply_generic", SymExpression(SymScalar(new FunctionApplication(generic, y + x))));
    SymFunction derivative(new SymDerivativeFunction(generic));
    seeds.emplace_back("apply_derivative", SymExpression(SymScalar(new FunctionApplication(derivative, y))));

    // A shared chain: each level uses the level below twice.
    SymScalar shared = x;
    for (int k = 0; k < 6; ++k) shared = SymScalar(new DifferenceRValue(shared, shared));
    seeds.emplace_back("shared_chain", SymExpression(shared));

    for (auto& [name, expression] : seeds) {
        if (!WriteSeed(dir, name, expression)) {
            std::fprintf(stderr, "make_stream_seeds: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    if (!WriteReproducers(argv[2])) {
        std::fprintf(stderr, "make_stream_seeds: cannot write the reproducers\n");
        return 1;
    }
    return 0;
}
