/*
 * Checks names that can be plain, subscripted, derivatives, second derivatives or indexed, with
 * type codes 0 to 4 in that order. An SCName wraps one AbstractName; the tests build names from
 * text or through Derivative and Indexed, then look at rendering, comparison, copying, replacement
 * and the stream form. Composite names hold other names, so rendering, comparing and reading go
 * down into them, and the stream tests also check a limit on that descent. Writing follows the
 * two-pass order of the memory stream: write to count, Realize, write again.
 */
#include "base/SCName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "base/CEString.h"
#include "base/SCFile.h"

namespace {

CEString W(const char* utf8) { return CEString(utf8); }

// The name itself picks the kind of the result: a plain or subscripted name gives a derivative, a
// derivative gives a second derivative, and a second derivative gives a derivative around it.
SCName Derivative(SCName const& name, SCName const& variable) {
    return SCName(name.GetAbstractName()->CreateDerivativeName(variable));
}

SCName Indexed(SCName const& name, int index) { return SCName(new IndexedName(name, index)); }

TEST(SCName, TextConstructorSplitsSubscripts) {
    struct Row {
        const char* text;
        int kind;
        const char* base_or_text;
        const char* subscript;
    };
    // The split runs from the first [ to the last ], and text behind that ] is dropped. x[a[1]]
    // gives x and a[1]; x[1][2] gives x and 1][2. An empty base, an empty subscript or a ] in
    // front of the [ leaves the text a plain name.
    const Row rows[] = {
        {"x[1]", 1, "x", "1"},       {"[1]", 0, "[1]", ""},  {"x[]", 0, "x[]", ""},
        {"x]y[", 0, "x]y[", ""},     {"x", 0, "x", ""},      {"", 0, "", ""},
        {"x[1]'", 1, "x", "1"},      {"x[1]y", 1, "x", "1"}, {"x[a[1]]", 1, "x", "a[1]"},
        {"x[1][2]", 1, "x", "1][2"},
    };
    for (auto const& r : rows) {
        SCName n{W(r.text)};
        ASSERT_EQ(n.GetAbstractName()->Type(), r.kind) << r.text;
        CEString base, sub;
        EXPECT_EQ(n.GetAbstractName()->IsSubscripted(base, sub), r.kind == 1) << r.text;
        if (r.kind == 1) {
            EXPECT_EQ(base, W(r.base_or_text)) << r.text;
            EXPECT_EQ(sub, W(r.subscript)) << r.text;
        } else {
            EXPECT_EQ(n.AsString(), W(r.base_or_text)) << r.text;
        }
    }
    // On false the output arguments keep what they held.
    CEString base = W("keep"), sub = W("keep");
    EXPECT_FALSE(SCName::ShouldCreateSubscript(W("plain"), base, sub));
    EXPECT_EQ(base, W("keep"));
    EXPECT_EQ(sub, W("keep"));

    // Given in two parts, even an empty subscript makes a subscripted name, while the text x[]
    // stays plain.
    SCName empty_sub(W("x"), W(""));
    EXPECT_EQ(empty_sub.GetAbstractName()->Type(), 1);
    EXPECT_EQ(empty_sub.AsString(), W("x[]"));
    EXPECT_EQ(empty_sub.GetAbstractName()->AsMangledString(), W("x_"));
}

// Every notation of every kind, one row per (name, notation).
TEST(SCName, Renderings) {
    const CEString alpha(1, 0x03B1);
    const SCName x1(W("x[1]"));
    const SCName a(alpha);
    const SCName a1(alpha, W("1"));
    // Inner names enter in mangled form, so x[1] by t is D_x_1_t. The second derivative merges
    // both variables into D2_x_1_t_t; the third wraps that as D_D2_x_1_t_t_t.
    const SCName d = Derivative(x1, SCName(W("t")));
    const SCName dd = Derivative(d, SCName(W("t")));
    const SCName ddd = Derivative(dd, SCName(W("t")));
    const SCName da = Derivative(a, SCName(W("t")));
    const SCName ix = Indexed(SCName(W("x")), -2);
    const SCName mixed(W("p") + alpha + W("q"));

    using Fn = std::function<CEString(AbstractName const*)>;
    struct Row {
        const char* what;
        SCName const& name;
        Fn render;
        CEString expected;
    };
    // The flag asks for the system's index notation; false asks for one flat identifier, such as
    // x[1] against x_1 in Maple.
    auto maple = [](bool f) { return Fn([f](AbstractName const* n) { return n->AsMapleString(f); }); };
    auto mma = [](bool f) { return Fn([f](AbstractName const* n) { return n->AsMathematicaString(f); }); };
    auto mupad = [](bool f) { return Fn([f](AbstractName const* n) { return n->AsMupadString(f); }); };
    auto derive = [](bool f) { return Fn([f](AbstractName const* n) { return n->AsDeriveString(f); }); };
    auto maxima = [](bool f) { return Fn([f](AbstractName const* n) { return n->AsMaximaString(f); }); };
    auto nspire = [](bool f) { return Fn([f](AbstractName const* n) { return n->AsNSpireString(f); }); };
    Fn java = [](AbstractName const* n) { return n->AsJavaString(); };
    Fn c = [](AbstractName const* n) { return n->AsCString(); };
    Fn matlab = [](AbstractName const* n) { return n->AsMatlabString(); };
    Fn mathml = [](AbstractName const* n) { return n->AsMathML(); };
    Fn text = [](AbstractName const* n) { return n->AsString(); };
    Fn mangled = [](AbstractName const* n) { return n->AsMangledString(); };

    // The separator of the flat form differs: _ in Maple, $$ in Mathematica, __ in NSpire. A lone
    // alpha stays a character in Mathematica but is spelled out in the flat subscripted form, and
    // MuPAD's flat form drops the quotes and entity marks to get alpha_1.
    const std::vector<Row> rows = {
        {"x[1] maple index", x1, maple(true), W("x[1]")},
        {"x[1] maple flat", x1, maple(false), W("x_1")},
        {"x[1] mathematica index", x1, mma(true), W("Subscript[x,1]")},
        {"x[1] mathematica flat", x1, mma(false), W("x$$1")},
        {"x[1] nspire index", x1, nspire(true), W("x[1]")},
        {"x[1] nspire flat", x1, nspire(false), W("x__1")},
        {"x[1] derive index", x1, derive(true), W("x SUB 1")},
        {"x[1] derive flat", x1, derive(false), W("x_1")},
        {"x[1] maxima index", x1, maxima(true), W("x[1]")},
        {"x[1] mupad flat", x1, mupad(false), W("x_1")},
        {"x[1] mathml", x1, mathml, W("<msub><mi>x</mi><mi>1</mi></msub>")},
        {"x[1] C", x1, c, W("x_1")},
        {"x[1] java", x1, java, W("x_1")},
        {"x[1] matlab", x1, matlab, W("x_1")},
        {"x[1] mangled", x1, mangled, W("x_1")},
        {"alpha maple", a, maple(true), W("alpha")},
        {"alpha mathematica keeps the character", a, mma(false), alpha},
        {"alpha nspire keeps the character", a, nspire(true), alpha},
        {"alpha mathml", a, mathml, alpha},
        {"alpha maxima", a, maxima(false), W("%alpha")},
        {"alpha derive", a, derive(false), W("alpha")},
        {"alpha mupad", a, mupad(true), W("`&alpha;`")},
        {"alpha C", a, c, W("alpha")},
        {"alpha[1] mupad flat unquotes", a1, mupad(false), W("alpha_1")},
        {"alpha[1] mupad index keeps the entity", a1, mupad(true), W("`&alpha;`[1]")},
        {"alpha[1] mathematica index keeps the base", a1, mma(true), W("Subscript[") + alpha + W(",1]")},
        {"alpha[1] mathematica flat converts the base", a1, mma(false), W("alpha$$1")},
        {"alpha[1] nspire flat", a1, nspire(false), W("alpha__1")},
        {"alpha[1] maxima flat", a1, maxima(false), W("%alpha_1")},
        {"derivative text", d, text, W("D_x_1_t")},
        {"second derivative text", dd, text, W("D2_x_1_t_t")},
        {"derivative of second derivative", ddd, text, W("D_D2_x_1_t_t_t")},
        {"derivative maple default", da, maple(true), W("D_alpha_t")},
        {"derivative mathematica default", da, mma(true), W("D_") + alpha + W("_t")},
        {"derivative maxima default", da, maxima(true), W("D_%alpha_t")},
        {"derivative mathml default", d, mathml, W("D_x_1_t")},
        {"indexed text", ix, text, W("x_-2")},
        {"indexed C", ix, c, W("x_-2")},
        {"letters around alpha C", mixed, c, W("palphaq")},
    };
    for (auto const& r : rows) EXPECT_EQ(r.render(r.name.GetAbstractName()), r.expected) << r.what;
    // The appending forms give the same texts, after what the buffer holds.
    for (SCName const* name : {&x1, &a, &a1, &d, &dd, &ix, &mixed}) {
        AbstractName const* n = name->GetAbstractName();
        CEString out = W("> ");
        n->AppendString(out);
        n->AppendCString(out);
        EXPECT_EQ(out, W("> ") + n->AsString() + n->AsCString()) << name->AsString().size();
    }
    EXPECT_EQ(dd.GetAbstractName()->Type(), 3);
    EXPECT_EQ(ddd.GetAbstractName()->Type(), 2);
    EXPECT_EQ(ix.GetAbstractName()->Type(), 4);
}

TEST(SCName, MathMLIsEscaped) {
    // Base and subscript are escaped separately, and the msub and mi tags around them stay markup.
    SCName sub(W("a<b"), W("&1>"));
    EXPECT_EQ(sub.GetAbstractName()->AsMathML(), W("<msub><mi>a&lt;b</mi><mi>&amp;1&gt;</mi></msub>"));
    EXPECT_EQ(SCName(W("p&q")).GetAbstractName()->AsMathML(), W("p&amp;q"));
}

TEST(SCName, PrimedNames) {
    struct Row {
        SCName name;
        int kind;
        const char* text;
    };
    // A subscripted name takes the prime on its base and keeps its kind. Derivative and indexed
    // names turn into plain names whose text is the old rendering plus the prime.
    const Row rows[] = {
        {SCName(W("A")), 0, "A'"},
        {SCName(W("A[1]")), 1, "A'[1]"},
        {Derivative(SCName(W("x")), SCName(W("t"))), 0, "D_x_t'"},
        {Indexed(SCName(W("x")), -2), 0, "x_-2'"},
    };
    for (auto const& r : rows) {
        SCName primed = r.name.CreateTransformedName();
        EXPECT_EQ(primed.GetAbstractName()->Type(), r.kind) << r.text;
        EXPECT_EQ(primed.AsString(), W(r.text));
    }
}

TEST(SCName, Ordering) {
    struct Row {
        const char* what;
        SCName a;
        SCName b;
        int expected;
    };
    // 2 means a comes first, 1 means b does. The kind is compared before the text, so b precedes
    // a[1]. Indices compare as numbers: 2 comes before 10, which text order would reverse.
    // Derivatives compare their inner names, kind included, and their variables.
    const std::vector<Row> rows = {
        {"plain before subscripted", SCName(W("b")), SCName(W("a[1]")), 2},
        {"subscripted after plain", SCName(W("a[1]")), SCName(W("b")), 1},
        {"longer after prefix", SCName(W("ab")), SCName(W("a")), 1},
        {"equal texts", SCName(W("ab")), SCName(W("ab")), 0},
        {"subscript decides", SCName(W("a[1]")), SCName(W("a[2]")), 2},
        {"index numerically", Indexed(SCName(W("x")), 2), Indexed(SCName(W("x")), 10), 2},
        {"indexed after derivative", Indexed(SCName(W("x")), 2), Derivative(SCName(W("x")), SCName(W("t"))), 1},
        {"derivative variable decides", Derivative(SCName(W("x")), SCName(W("s"))),
         Derivative(SCName(W("x")), SCName(W("t"))), 2},
        {"derivative inner kind decides", Derivative(SCName(W("x[1]")), SCName(W("t"))),
         Derivative(SCName(W("x")), SCName(W("t"))), 1},
    };
    for (auto const& r : rows) EXPECT_EQ(r.a.Compare(r.b), r.expected) << r.what;
    EXPECT_TRUE(SCName(W("x[1]")) == SCName(W("x"), W("1")));
    // Both have the flat form x_1, yet a subscripted and a plain name are not equal.
    EXPECT_FALSE(SCName(W("x[1]")) == SCName(W("x_1")));
}

TEST(SCName, CopiesAreDeep) {
    SCName d = Derivative(SCName(W("x")), SCName(W("t")));
    SCName copy = d;
    EXPECT_NE(copy.GetAbstractName(), d.GetAbstractName());
    // Changes the copy in place; a shared inner name would change d as well.
    EXPECT_TRUE(copy.GetAbstractName()->ReplaceName(SCName(W("t")), SCName(W("s"))));
    EXPECT_EQ(copy.AsString(), W("D_x_s"));
    EXPECT_EQ(d.AsString(), W("D_x_t"));

    SCName& self = copy;
    // Assigning through the reference must not destroy the name before it has been copied.
    copy = self;
    EXPECT_EQ(copy.AsString(), W("D_x_s"));

    SCName assigned;
    assigned = d;
    EXPECT_EQ(assigned.AsString(), W("D_x_t"));
    EXPECT_EQ(SCName().AsString(), W(""));
}

TEST(SCName, ReplaceInnerNames) {
    SCName d = Derivative(SCName(W("t")), SCName(W("t")));
    // Both inner names match, and one call replaces the two of them.
    EXPECT_TRUE(d.GetAbstractName()->ReplaceName(SCName(W("t")), SCName(W("s"))));
    EXPECT_EQ(d.AsString(), W("D_s_s"));

    SCName dd = Derivative(Derivative(SCName(W("x")), SCName(W("t"))), SCName(W("u")));
    // A replacement may be of another kind; v[2] then shows up as v_2.
    EXPECT_TRUE(dd.GetAbstractName()->ReplaceName(SCName(W("u")), SCName(W("v[2]"))));
    EXPECT_EQ(dd.AsString(), W("D2_x_t_v_2"));
    EXPECT_FALSE(dd.GetAbstractName()->ReplaceName(SCName(W("q")), SCName(W("r"))));

    SCName plain(W("t"));
    // Replacement looks inside a derivative but not at the name it is called on, so a plain t
    // stays t.
    EXPECT_FALSE(plain.GetAbstractName()->ReplaceName(SCName(W("t")), SCName(W("s"))));
    EXPECT_EQ(plain.AsString(), W("t"));
    SCName ix = Indexed(SCName(W("t")), 1);
    // An indexed name does not offer its inner name for replacement, although it holds t.
    EXPECT_FALSE(ix.GetAbstractName()->ReplaceName(SCName(W("t")), SCName(W("s"))));
    EXPECT_EQ(ix.AsString(), W("t_1"));
}

// Nothing is reset between the two passes, as names go into the stream by value, without object
// indices. The bytes are copied out because the writer is destroyed on return.
std::vector<unsigned char> WriteName(SCName const& n) {
    SCMemWriteFile f;
    n.Write(f);
    f.Realize();
    n.Write(f);
    SCBufObject* b = f.BufferObject();
    return std::vector<unsigned char>(b->m_data, b->m_data + b->m_size);
}

TEST(SCName, StreamForm) {
    // D_x_t: kind 2, then x (0, 1, 'x'), then t (0, 1, 't'): 28 bytes.
    auto bytes = WriteName(Derivative(SCName(W("x")), SCName(W("t"))));
    // A derivative has no text of its own: its code is followed by its two names, each complete
    // with kind, length and characters.
    const int32_t expected[] = {2, 0, 1, 'x', 0, 1, 't'};
    ASSERT_EQ(bytes.size(), 12u + 28u);
    EXPECT_EQ(std::memcmp(bytes.data() + 12, expected, 28), 0);

    const std::vector<SCName> names = {
        SCName(W("plain")),
        SCName(W("a[12]")),
        SCName(CEString(1, 0x03C0), W("k")),
        Derivative(SCName(W("x[1]")), SCName(W("t"))),
        Derivative(Derivative(SCName(W("x")), SCName(W("t"))), SCName(W("s"))),
        Indexed(Derivative(SCName(W("y")), SCName(W("t"))), -7),
    };
    for (SCName const& n : names) {
        auto buf = WriteName(n);
        SCMemReadFile reader(buf.data(), static_cast<int64_t>(buf.size()), nullptr);
        // Starts with a text so that the test shows Read replacing the old name and not adding to
        // it.
        SCName back(W("junk"));
        back.Read(reader);
        EXPECT_FALSE(reader.Failed()) << n.AsString().size();
        EXPECT_EQ(back.Compare(n), 0);
        EXPECT_EQ(back.GetAbstractName()->Type(), n.GetAbstractName()->Type());
        EXPECT_EQ(back.AsString(), n.AsString());
    }
}

TEST(SCName, UnknownKindCodesReadAsPlainNames) {
    // 0 is the real code of a plain name; the others match no kind, and a text is read for them in
    // the same way.
    for (int32_t code : {-3, 0, 5, 1000}) {
        SCMemWriteFile f;
        auto write = [&] {
            f.WriteInt(code);
            f.WriteString(W("q"));
        };
        write();
        f.Realize();
        write();
        SCMemReadFile reader(f.BufferObject()->m_data, nullptr);
        SCName back;
        back.Read(reader);
        EXPECT_EQ(back.GetAbstractName()->Type(), 0) << code;
        EXPECT_EQ(back.AsString(), W("q")) << code;
    }
}

TEST(SCName, AbsurdlyDeepNestingInAStreamFails) {
    // Thousands of nested derivative codes with nothing after them.
    std::vector<int32_t> body(5000, 2);
    SCMemWriteFile f;
    f.WriteBytes(body.data(), static_cast<int>(body.size() * 4));
    f.Realize();
    f.WriteBytes(body.data(), static_cast<int>(body.size() * 4));
    SCMemReadFile reader(f.BufferObject()->m_data, nullptr);
    SCName back;
    back.Read(reader);
    EXPECT_TRUE(reader.Failed());
}

// Derivative names nested as deep as any writer goes read back; one level
// more fails the stream, and the next stream starts from depth 0 again.
TEST(SCName, NestingLimitOfAStream) {
    for (int levels : {256, 257, 256}) {
        SCName name(W("x"));
        // Built with the class directly, because CreateDerivativeName would fold pairs into second
        // derivatives and the nesting would be shallower than levels.
        for (int i = 0; i < levels; ++i) name = SCName(new DerivativeName(name, SCName(W("t"))));
        SCMemWriteFile f;
        name.Write(f);
        f.Realize();
        name.Write(f);
        SCMemReadFile reader(f.BufferObject()->m_data, nullptr);
        SCName back;
        back.Read(reader);
        EXPECT_EQ(reader.Failed(), levels > 256) << levels;
        if (levels <= 256) {
            EXPECT_EQ(back.AsString(), name.AsString()) << levels;
        }
    }
}

} // namespace
