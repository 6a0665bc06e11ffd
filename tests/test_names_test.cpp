// CTest names each parameterised case after its printed parameter: a parameter printed as raw
// bytes (pointers among them) gives the test a new name on every build, breaking `ctest -R` and
// any record of which test failed. Give such a parameter a PrintTo.
#include <gtest/gtest.h>

#include <string>

TEST(TestNames, EveryParameterPrintsAsText) {
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            std::string param = test.value_param() ? test.value_param() : "";
            EXPECT_EQ(param.find("-byte object <"), std::string::npos) << suite.name() << "." << test.name() << ": " << param;
        }
    }
}
