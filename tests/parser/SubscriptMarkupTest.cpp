// A subscript read from expression text may carry "<" and "&" into a name
// (x[({a<b, 1})] takes the printed list as its subscript). The language keeps
// such names; their MathML must stay markup of our own making.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "algebra/MathMLWriter.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "base/SCName.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"
#include "parser/MathParser.h"

namespace {

// The tags of a piece of markup, or a description of what is wrong with it:
// every "<" opens a tag of an allowed element, tags nest, and every "&"
// starts one of the predefined entities.
std::string Structure(CEString const& markup, std::vector<std::string>& tags) {
    static std::set<std::string> const allowed = {"ci", "msub", "mi", "mo", "mn", "mrow"};
    std::vector<std::string> open;
    for (size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] == L'&') {
            size_t const end = markup.find(L';', i);
            if (end == std::wstring::npos) return "bare &";
            std::wstring const entity = markup.substr(i, end - i + 1);
            if (entity != L"&lt;" && entity != L"&gt;" && entity != L"&amp;" && entity != L"&quot;" &&
                entity != L"&apos;") {
                return "unknown entity";
            }
            continue;
        }
        if (markup[i] == L'>') return "bare >";
        if (markup[i] != L'<') continue;
        size_t const end = markup.find(L'>', i);
        if (end == std::wstring::npos) return "unclosed tag";
        std::string tag(markup.begin() + long(i) + 1, markup.begin() + long(end));
        i = end;
        bool const closing = !tag.empty() && tag[0] == '/';
        std::string const name = closing ? tag.substr(1) : tag;
        if (!allowed.count(name)) return "element " + name;
        tags.push_back(tag);
        if (!closing) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            return "misnested " + name;
        } else {
            open.pop_back();
        }
    }
    return open.empty() ? "" : "unclosed " + open.back();
}

TEST(SubscriptMarkup, NamesWithMarkupCharactersKeepTheMathMLStructure) {
    MathParser parser(true, false, false);
    SymExpression parsed = parser.Parse(CEString("x[({a<b, 1})]"), false);
    ASSERT_EQ(parser.ErrorCode(), 0);
    std::vector<SymScalar> names = {parsed.GetObject()->AsScalar()};
    for (char const* subscript : {"a<b", "c&&d", "</mi><mtext>z</mtext><mi>", "&lt;", "q>r"}) {
        names.emplace_back(SCName(CEString("x"), CEString(subscript)), SCReal(0), false);
        names.emplace_back(CEString(subscript), SCReal(0), false);
    }
    MathMLWriter writer;
    MathDisplayStyle const style;
    SymScalar const plain(SCName(CEString("x"), CEString("n")), SCReal(0), false);
    std::vector<std::string> plain_tags;
    ASSERT_EQ(Structure(SymScalar(plain).AsMathML(&writer), plain_tags), "");
    for (SymScalar& name : names) {
        CEString const text = name.AsString(15);
        std::string shown;
        for (wchar_t c : text) shown += c < 128 ? char(c) : '?';
        std::vector<std::string> tags;
        CEString const content = name.AsMathML(&writer);
        EXPECT_EQ(Structure(content, tags), "") << shown;
        // A subscripted name has the elements of any other subscripted name.
        if (tags.size() > 3 && tags[1] == "msub") {
            EXPECT_EQ(tags, plain_tags) << shown;
        }
        std::vector<std::string> layout_tags;
        EXPECT_EQ(Structure(name.AsMUIObject(style)->AsMathML(), layout_tags), "") << shown;
    }
}

} // namespace
