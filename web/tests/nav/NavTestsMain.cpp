// The browser's navigation test program (bin/nav-tests.html): the shared navigation tests of
// tests/engine/nav on the page's navigation library, then the crowd benchmark of NavBench.cpp.
// web/tests/browser-test.mjs reads the googletest summary and the benchmark's JSON line from
// the console.
#include <gtest/gtest.h>

void RunNavBench();

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    RunNavBench();
    return failed;
}
