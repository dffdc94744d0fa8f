// The assertion macro: a broken rule ends a checked build with the rule's words,
// and a plain build neither stops nor evaluates the condition.
#include "platform/check.h"

#include <gtest/gtest.h>

namespace {

#if defined(ISOLINE_CHECKED)
TEST(Assertion, ABrokenRuleAbortsWithItsWords) {
    EXPECT_DEATH(ISOLINE_ASSERT(1 + 1 == 3, "arithmetic holds"),
                 "assertion_test.cpp:[0-9]+: rule broken: 1 \\+ 1 == 3 \\(arithmetic holds\\)");
}
#else
int evaluations = 0;
bool countedFalse() {
    ++evaluations;
    return false;
}

TEST(Assertion, APlainBuildNeitherStopsNorEvaluates) {
    ISOLINE_ASSERT(countedFalse(), "never evaluated");
    EXPECT_EQ(evaluations, 0);
}
#endif

TEST(Assertion, AKeptRuleGoesOn) {
    ISOLINE_ASSERT(2 + 2 == 4, "arithmetic holds");
    SUCCEED();
}

}  // namespace
