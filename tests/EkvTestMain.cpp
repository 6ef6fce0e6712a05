#include <gtest/gtest.h>

// The tests of a binary run a suite to a process (cmake/EkvTestSuitesList.cmake). A run whose every test
// skipped itself (no right to do what it checks, here) exits with 77, which the test runner shows as
// skipped rather than passed; a run with a failure fails whatever else it holds.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (result == 0 && unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count())
    {
        return 77;
    }
    return result;
}
