/*
 * Checks the model's name rules and its readers of numbers and expressions. The readers and checks
 * do not throw: they note an error on the open line and return a fallback value, so a test calls
 * them and then ends the line with EndLine to collect the messages. Names made by one call are
 * registered as constructions before the next, because whether a name is free or valid depends on
 * what the model already holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "algebra/SymScalar.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"

namespace {

CFModel MakeModel() { return CFModel(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180); }

// The messages the current line holds, wrapped by ending the line.
std::vector<CEString> EndLine(CFModel& model, int line = 1) {
    // Remembers how many errors there were, so only those of the line being ended are returned.
    // Calling it also clears the line for the next check.
    const std::size_t before = model.GetErrors().size();
    model.UpdateNewConstructions(line, CEString(L"test"), CEString());
    std::vector<CEString> messages;
    for (std::size_t i = before; i < model.GetErrors().size(); ++i)
        messages.push_back(model.GetErrors()[i]->error->Message());
    return messages;
}

using Messages = std::vector<CEString>;

TEST(CFModelNames, NameChecks) {
    CFModel model = MakeModel();
    model.checkPointName(CEString(L"p"));
    EXPECT_EQ(EndLine(model), Messages{CEString(L"p is not a valid Point identifier.")});
    model.checkPointName(CEString(L"A"));
    EXPECT_TRUE(EndLine(model).empty());

    model.AddLineWithCoefficients(CEString(L"l"), 1, 0, 0);
    EXPECT_TRUE(EndLine(model).empty());
    // Both faults are reported, not just the first.
    model.checkPointName(CEString(L"l")); // malformed and taken: invalid first
    const Messages both = EndLine(model);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], CEString(L"l is not a valid Point identifier."));
    EXPECT_EQ(model.GetErrors().back()->error->typeCode, kDuplicateNameError);

    // AB reads as a segment from A to B and is refused for a line. AA has no two different
    // endpoints, so it remains usable.
    model.checkLineName(CEString(L"AB"));
    EXPECT_EQ(EndLine(model).size(), 1u);
    EXPECT_EQ(model.GetErrors().back()->error->typeCode, kInvalidNameError);
    model.checkLineName(CEString(L"AA"));
    model.checkLineName(CEString(L"m"));
    EXPECT_TRUE(EndLine(model).empty());
    // P1Q splits into the points P1 and Q, so it counts as a segment name.
    model.checkNotSegmentName(CEString(L"P1Q"), 6);
    model.checkDuplicateName(CEString(L"l"));
    EXPECT_EQ(EndLine(model).size(), 2u);
}

TEST(CFModelNames, SegmentNamesAndUniqueNames) {
    CFModel model = MakeModel();
    EXPECT_EQ(model.CreateSegmentName(CEString(L"B"), CEString(L"A")), CEString(L"AB"));
    // Text order, not numeric order: '1' comes before '9', so P10 goes first.
    EXPECT_EQ(model.CreateSegmentName(CEString(L"P9"), CEString(L"P10")), CEString(L"P10P9"));
    EXPECT_TRUE(EndLine(model).empty());
    EXPECT_EQ(model.CreateSegmentName(CEString(L"A"), CEString(L"A")), CEString());
    EXPECT_EQ(EndLine(model), Messages{CEString(L"AA is not a valid Segment identifier.")});
    // A bad point name is reported, but the segment name is still built. Capitals sort before
    // small letters, hence Ba.
    EXPECT_EQ(model.CreateSegmentName(CEString(L"a"), CEString(L"B")), CEString(L"Ba"));
    EXPECT_EQ(EndLine(model), Messages{CEString(L"a is not a valid Point identifier.")});

    EXPECT_EQ(CFModel::CanonicalSegmentName(CEString(L"A2A10")), CEString(L"A10A2"));
    EXPECT_EQ(CFModel::CanonicalSegmentName(CEString(L"BA")), CEString(L"AB"));
    EXPECT_EQ(CFModel::CanonicalSegmentName(CEString(L"l")), CEString(L"l"));

    EXPECT_EQ(model.uniqueName(CEString(L"reflection")), CEString(L"reflection"));
    model.AddConstruction(new CFConstruction(CEString(L"reflection")));
    // The plain name is tried first and numbers are added from 0 only when it is taken; newName
    // below numbers at once.
    EXPECT_EQ(model.uniqueName(CEString(L"reflection")), CEString(L"reflection0"));
    model.AddConstruction(new CFConstruction(CEString(L"reflection0")));
    EXPECT_EQ(model.uniqueName(CEString(L"reflection")), CEString(L"reflection1"));
    EXPECT_EQ(model.newName(CEString(L"P")), CEString(L"P0"));

    // Numbered circle names must be used without gaps: C1 becomes valid only once C0 exists. C01
    // is refused because of its leading zero.
    EXPECT_FALSE(model.isValidCircleName(CEString(L"C1")));
    EXPECT_TRUE(model.isValidCircleName(CEString(L"C0")));
    model.AddConstruction(new CFConstruction(CEString(L"C0")));
    EXPECT_TRUE(model.isValidCircleName(CEString(L"C1")));
    EXPECT_FALSE(model.isValidCircleName(CEString(L"C01")));
}

TEST(CFModelNames, NumberReaders) {
    CFModel model = MakeModel();
    // Leading blanks and text after the number are ignored; only text that does not start with a
    // number is an error.
    EXPECT_EQ(model.parseAsDouble(CEString(L" 2.5cm")), 2.5);
    EXPECT_TRUE(EndLine(model).empty());
    EXPECT_EQ(model.parseAsDouble(CEString(L"abc")), 0.0);
    EXPECT_EQ(EndLine(model), Messages{CEString(L"abc could not be parsed as Double.")});
    // Too large for a double, so it is reported and read as 0, whereas the word "inf" is accepted
    // as infinity.
    EXPECT_EQ(model.parseAsDouble(CEString(L"1e999")), 0.0);
    EXPECT_EQ(EndLine(model).size(), 1u);
    EXPECT_TRUE(std::isinf(model.parseAsDouble(CEString(L"inf"))));
    EXPECT_EQ(model.parseAsInt(CEString(L"-42x")), -42);
    EXPECT_TRUE(EndLine(model).empty());
    // One more than the largest 32-bit int, 2147483647.
    EXPECT_EQ(model.parseAsInt(CEString(L"2147483648")), 0);
    EXPECT_EQ(EndLine(model), Messages{CEString(L"2147483648 could not be parsed as Integer.")});
    EXPECT_EQ(model.parseAsInt(CEString(L"")), 0);
    EXPECT_EQ(EndLine(model).size(), 1u);

    struct Case {
        const wchar_t* text;
        bool plain;
        double value;
    };
    const Case cases[] = {{L"5", true, 5},      {L"-2.5", true, -2.5}, {L".5", true, 0.5}, {L"5.", true, 5},
                          {L"-.5", true, -0.5}, {L"", false, 0},       {L"-", false, 0},   {L".", false, 0},
                          {L"+1", false, 0},    {L"1e3", false, 0},    {L"1e5", false, 0}, {L"1.2.3", false, 0},
                          {L" 1", false, 0}};
    for (const Case& c : cases) {
        // 99 is a marker: a refused text must leave the output variable untouched.
        double value = 99;
        EXPECT_EQ(CFModel::isPlainNumber(CEString(c.text), value), c.plain) << toUTF8(c.text);
        EXPECT_EQ(value, c.plain ? c.value : 99.0) << toUTF8(c.text);
    }
    double value = 99;
    // All digits, so the form is right, but 400 nines exceed the largest double, about 1.8e308.
    EXPECT_FALSE(CFModel::isPlainNumber(CEString(std::wstring(400, L'9')), value));
    EXPECT_EQ(value, 99.0);
}

TEST(CFModelNames, ExpressionReadersReportWithoutAnInterface) {
    CFModel model = MakeModel();
    // Both texts are well formed. They are reported because this model has no interface to parse
    // them with.
    model.checkScalarParsing(CEString(L"x+1"));
    model.checkVectorParsing(CEString(L"(1,2)"));
    const Messages messages = EndLine(model);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], CEString(L"x+1 could not be parsed as Scalar Expression."));
    EXPECT_EQ(messages[1], CEString(L"(1,2) could not be parsed as Vector Expression."));
}

} // namespace
