// The render tests' rule for a missing GL context (tests/support/GlTestContext.h): under CI a
// missing context fails the test, so a CI run can never pass render tests that drew nothing.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "GlTestContext.h"
#include "tests/engine/platform/EnvPatch.h"

namespace {

// Stands in for an OffscreenGlContext that could not be made.
struct MissingContext {
    bool ok() const { return false; }
    std::string error() const { return "no display driver"; }
};

void RequireMissingContext() {
    MissingContext context;
    GLTEST_REQUIRE_CONTEXT(context);
    ADD_FAILURE() << "the test went on without a context";
}

}  // namespace

TEST(GlContextRule, CiValuesThatMakeARunACiRun) {
    struct Case {
        const char* value;  // null: CI unset
        bool ci;
    };
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"false", false},
                          {"true", true},   {"1", true}, {"yes", true}};
    for (const Case& c : cases) {
        EnvPatch env;
        env.Set("CI", c.value);
        EXPECT_EQ(gltest::RunningUnderCi(), c.ci) << "CI=" << (c.value ? c.value : "(unset)");
    }
}

// What a test without a context reports: one failure under CI, one skip elsewhere; in both
// cases the test stops there.
TEST(GlContextRule, MissingContextFailsUnderCiAndSkipsElsewhere) {
    struct Case {
        const char* ci;
        ::testing::TestPartResult::Type reported;
        const char* message;
    };
    const Case cases[] = {
        {"true", ::testing::TestPartResult::kFatalFailure, "no GL context under CI: no display driver"},
        {nullptr, ::testing::TestPartResult::kSkip, "no GL context: no display driver"},
    };
    for (const Case& c : cases) {
        EnvPatch env;
        env.Set("CI", c.ci);
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            RequireMissingContext();
        }
        const std::string label = std::string("CI=") + (c.ci ? c.ci : "(unset)");
        ASSERT_EQ(results.size(), 1) << label;
        EXPECT_EQ(results.GetTestPartResult(0).type(), c.reported) << label;
        EXPECT_NE(std::string(results.GetTestPartResult(0).message()).find(c.message), std::string::npos)
            << label << ": " << results.GetTestPartResult(0).message();
    }
}
