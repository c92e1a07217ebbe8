// The readers the whole-program fuzz harness checks each output with: each
// accepts a sound document and refuses each kind of damage it is there for.

#include <gtest/gtest.h>

#include <string>

#include "../../fuzz/DxfCheck.h"
#include "../../fuzz/JsonCheck.h"
#include "../../fuzz/XmlCheck.h"

namespace {

TEST(HarnessReaders, JsonNumbersAreFiniteAndStringMembersDecode) {
    // The limit is the range of a double, about 1.8e308: 1.5e300 passes, while 1e309 and -1e400
    // would become infinite. A raw tab inside a string is refused, and so is text left over after
    // the value.
    const struct {
        char const* text;
        bool whole;
    } cases[] = {
        {R"({"a": 1.5e300, "b": [-0, 2E-3], "c": "x"})", true},
        {R"({"a": 1e309})", false},
        {R"({"a": -1e400})", false},
        {R"({"a": NaN})", false},
        {R"({"a": Infinity})", false},
        {R"({"a": "tab	inside"})", false},
        {R"({"a": 1} x)", false},
    };
    for (auto const& c : cases) EXPECT_EQ(fuzzjson::Checker(c.text).WholeValue(), c.whole) << c.text;

    fuzzjson::Checker json(
        R"({"xml": "<a id='1'>\u00e9\"\n</a>", "n": 3, "inner": {"xml": "no"}, "pair": "\ud83d\ude00"})");
    ASSERT_TRUE(json.WholeValue());
    EXPECT_EQ(json.Members().at("xml"), "<a id='1'>\xC3\xA9\"\n</a>");
    EXPECT_EQ(json.Members().at("pair"), "\xF0\x9F\x98\x80");
    // A member whose value is a number is left out, not stored as text.
    EXPECT_EQ(json.Members().count("n"), 0u);
    EXPECT_EQ(json.Members().count("inner"), 0u) << "only the outermost object's strings";
}

TEST(HarnessReaders, XmlWellFormedness) {
    // Among the refusals are crossed tags, a second root, a repeated attribute, an undeclared
    // entity, a control character raw or by reference, a cut UTF-8 sequence, and a surrogate
    // encoded as ED A0 80.
    const struct {
        char const* text;
        bool well_formed;
    } cases[] = {
        {"<?xml version='1.0' encoding='UTF-8' ?><sg a='1' b = \"2\">\n<p id='A'/><q>t &amp; &#233; &#x41;</q></sg>",
         true},
        {"<svg><defs><marker id='m'/></defs><!-- c --><![CDATA[ <x> ]]><g/></svg>\n", true},
        {"<a><b></a></b>", false},
        {"<a></a><b/>", false},
        {"<a x='1' x='2'/>", false},
        {"<a x='1<2'/>", false},
        {"<a>&nbsp;</a>", false},
        {"<a>&#1;</a>", false},
        {"<a>\x01</a>", false},
        {"<a>\xC3</a>", false},
        {"<a>\xED\xA0\x80</a>", false},
        {"<a x=1/>", false},
        {"<a", false},
        {"", false},
    };
    for (auto const& c : cases) EXPECT_EQ(fuzzxml::Checker(c.text).WellFormed(), c.well_formed) << c.text;

    fuzzxml::Checker xml("<r><d id='x'><e v='a&lt;b'/></d></r>");
    ASSERT_TRUE(xml.WellFormed());
    ASSERT_EQ(xml.Elements().size(), 3u);
    // Elements are listed in document order, r at 0, d at 1 and e at 2, and parent is an index
    // into that list.
    EXPECT_EQ(xml.Elements()[2].parent, 1);
    // Stops the test before the next line would dereference a null pointer.
    ASSERT_NE(xml.Elements()[2].Attribute("v"), nullptr);
    EXPECT_EQ(*xml.Elements()[2].Attribute("v"), "a<b");
    EXPECT_EQ(xml.Elements()[1].Attribute("v"), nullptr);
}

TEST(HarnessReaders, DxfStructure) {
    // Each group is two lines, a code and its value, so the pieces can be joined freely as long as
    // each holds whole groups.
    const std::string header = "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n-1.5\n20\n2.0\n0\nENDSEC\n";
    const std::string entities = "0\nSECTION\n2\nENTITIES\n0\nPOINT\n5\n1A\n8\n0\n10\n1.0\n20\n2.0\n0\nENDSEC\n";
    const std::string end = "0\nEOF\n";
    // The undamaged pieces must pass first; otherwise the refusals below would say nothing about
    // the damage.
    EXPECT_EQ(fuzzdxf::Problem(header + entities + end), "");
    const struct {
        std::string text;
        char const* damage;
    } cases[] = {
        {header + entities, "no end of file"},
        {header + end, "no ENTITIES section"},
        {"0\nSECTION\n2\nENTITIES\n10\ninf\n0\nENDSEC\n" + end, "an infinite coordinate"},
        {"0\nSECTION\n2\nENTITIES\n20\nnan\n0\nENDSEC\n" + end, "a coordinate that is no number"},
        {"0\nSECTION\n2\nENTITIES\n70\n1.5\n0\nENDSEC\n" + end, "a flag that is no integer"},
        {"0\nSECTION\n2\nENTITIES\n5\n1A\n5\n1A\n0\nENDSEC\n" + end, "a handle given twice"},
        {header + "0\nSECTION\n2\nENTITIES\n0\nSECTION\n" + end, "a section inside a section"},
        {header + entities + end + "0\nEOF\n", "groups after the end"},
        {header + "x\nPOINT\n" + entities + end, "a group code that is no number"},
        {header + entities + "0\n", "a group code without a value"},
        {header + entities + "0\nEOF", "no final line end"},
    };
    // Only the refusal is checked, not its wording.
    for (auto const& c : cases) EXPECT_NE(fuzzdxf::Problem(c.text), "") << c.damage;
}

} // namespace
