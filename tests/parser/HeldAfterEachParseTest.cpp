// What a parse leaves behind is held, not lost: a leak check made between two inputs, as a fuzzer
// or a long-lived caller makes, finds nothing, also where the values outgrow the words of a
// small integer and their arrays are kept for reuse.

#include <gtest/gtest.h>

#include "algebra/SymExpression.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "parser/MathParser.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUMBRA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMBRA_LEAK_CHECK 1
#endif
#endif

#ifdef LUMBRA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

TEST(HeldAfterEachParse, ALeakCheckBetweenInputsFindsNothing) {
#ifndef LUMBRA_LEAK_CHECK
    GTEST_SKIP() << "a leak check needs the sanitized build";
#else
    // Powers and products of several words, each evaluated as the model reads a value.
    for (const wchar_t* text : {L"10^151", L"10^40", L"3^90*7^60-1", L"(2^300+1)/(2^200+3)", L"10^400"}) {
        SCOPED_TRACE(toUTF8(CEString(text)));
        for (int input = 0; input < 3; ++input) {
            {
                MathParser parser(true, true, true);
                const SymExpression read = parser.Parse(CEString(text), true);
                EXPECT_EQ(parser.ErrorCode(), 0);
            }
            EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
        }
    }
#endif
}

} // namespace
