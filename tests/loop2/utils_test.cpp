/*
 * Pins down the edge behaviour of small enum, array and nested-map helpers: what they return,
 * throw or leave behind on undefined values, surplus input and absent keys. Each test works on its
 * own local data, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "loop2/config/GameParam.h"
#include "loop2/utils/ArrayUtils.h"
#include "loop2/utils/EnumUtils.h"
#include "loop2/utils/MultiKeyDictionary.h"

using Game::Config::GameParam;
using Utils::ArrayUtils;
using Utils::EnumUtils;

namespace {

// Gaps and a negative value keep number and position apart: High is 40 but third in the list.
enum class Sparse : int { Low = -2, Mid = 5, High = 40 };
UTILS_ENUM_NAMES(Sparse, Low, Mid, High)

TEST(EnumUtils, CountsAndListsValuesInDeclarationOrder) {
    EXPECT_EQ(EnumUtils::GetCount<GameParam>(), 13);
    EXPECT_EQ(EnumUtils::GetCount<int>(), 0);
    EXPECT_EQ(EnumUtils::GetValues<Sparse>(), (std::vector<Sparse>{Sparse::Low, Sparse::Mid, Sparse::High}));
    EXPECT_EQ(EnumUtils::GetValues<GameParam>().back(), GameParam::RescueReloadDuration);
}

struct ParseCase {
    const char* text;
    bool ok;
    Sparse value;
};

TEST(EnumUtils, ParsesNamesAndNumbersOfDefinedValuesOnly) {
    const ParseCase table[] = {
        {"Mid", true, Sparse::Mid}, {" High ", true, Sparse::High}, {"-2", true, Sparse::Low},
        {"5", true, Sparse::Mid},   {"6", false, Sparse{}},         {"mid", false, Sparse{}},
        {"", false, Sparse{}},      {"5x", false, Sparse{}},
    };
    for (const auto& row : table) {
        // Starting from High shows that a failed parse writes too: for "6" the result must be
        // Sparse{}, the number 0, which names no enumerator.
        Sparse out = Sparse::High;
        EXPECT_EQ(EnumUtils::TryParse<Sparse>(row.text, out), row.ok) << row.text;
        EXPECT_EQ(out, row.value) << row.text;
        if (row.ok)
            EXPECT_EQ(EnumUtils::Parse<Sparse>(row.text), row.value);
        else
            EXPECT_THROW(EnumUtils::Parse<Sparse>(row.text), std::invalid_argument) << row.text;
    }
    Sparse out{};
    EXPECT_FALSE(EnumUtils::TryParse<Sparse>(7, out));
    EXPECT_TRUE(EnumUtils::TryParse<Sparse>(40, out));
    EXPECT_EQ(out, Sparse::High);
    EXPECT_EQ(EnumUtils::GetName(static_cast<Sparse>(9)), "9");
}

TEST(ArrayUtils, AddRangeWritesUpToCountThenFailsOnExtraValues) {
    std::vector<int> a{1};
    ArrayUtils::AddRange(a, 3, {2, 3});
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 0})) << "missing values leave defaults";
    // The failure does not roll back: 7 fills the one slot asked for, then 8 has no place, so the
    // vector stays at five elements.
    EXPECT_THROW(ArrayUtils::AddRange(a, 1, {7, 8}), std::out_of_range);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 0, 7})) << "the first count values were written";
}

TEST(ArrayUtils, RemoveKeepsTheOrderAndIgnoresAbsentValues) {
    std::vector<std::string> a{"a", "b", "c", "b"};
    // Dropping the last "b" first leaves a, b, c; with "d" added, Remove then has a single match.
    ArrayUtils::RemoveAt(a, 3);
    ArrayUtils::Add(a, std::string("d"));
    EXPECT_TRUE(ArrayUtils::Remove(a, std::string("b")));
    EXPECT_EQ(a, (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_FALSE(ArrayUtils::Remove(a, std::string("zz")));
    EXPECT_EQ(a.size(), 3u);
    EXPECT_THROW(ArrayUtils::RemoveAt(a, 3), std::out_of_range);
}

TEST(MultiKeyDictionary, ReadingAnAbsentKeyCreatesItsEmptyInnerMap) {
    Utilities::MultiKeyDictionary<int, std::string, float> d;
    // This must come before d[1] is read, since that read inserts the key.
    EXPECT_FALSE(d.ContainsKey(1, "speed"));
    EXPECT_EQ(d.count(1), 0u) << "ContainsKey creates nothing";
    EXPECT_TRUE(d[1].empty());
    EXPECT_EQ(d.count(1), 1u);
    d[1]["speed"] = 2.0f;
    EXPECT_TRUE(d.ContainsKey(1, "speed"));
    EXPECT_FALSE(d.ContainsKey(1, "zoom"));
}

}  // namespace
