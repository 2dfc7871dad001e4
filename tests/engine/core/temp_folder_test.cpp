// The TempFolder helper itself: every folder is its own, lies in the system's temporary
// folder whatever the test's name, and is gone afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Checks the per-test folder helper through its visible effects: where a folder is made, what its
// name holds, and that its contents go with it. Each folder is tied to a C++ scope, so the tests
// copy its path out and look at the disk after the scope ends. The environment test changes
// process-wide state and has to put it back before it finishes.
TEST(TempFolderHelper, TwoFoldersOfOneTestAreApartEmptyAndNameTheProcessAndTheTest) {
    TempFolder a, b;
    EXPECT_NE(a.path(), b.path());
    for (const TempFolder* f : {&a, &b}) {
        ASSERT_TRUE(fs::is_directory(f->path())) << f->str();
        EXPECT_TRUE(fs::is_empty(f->path())) << f->str();
        EXPECT_EQ(f->path().parent_path(), fs::temp_directory_path());
        const std::string name = f->path().filename().string();
        EXPECT_NE(name.find("-" + std::to_string(::getpid()) + "-"), std::string::npos) << name;
        // Only the start of the test's name is searched for, so a name that has been shortened
        // still passes.
        EXPECT_NE(name.find("TempFolderHelper.TwoFoldersOfOneTestAreApart"), std::string::npos) << name;
    }
}

TEST(TempFolderHelper, TheFolderIsGoneWithEverythingInItAfterwards) {
    fs::path kept;
    {
        TempFolder temp;
        kept = temp.path();
        fs::create_directories(temp / "sub" / "deeper");
        std::ofstream(temp / "sub" / "deeper" / "file.txt") << "x";
        std::ofstream(temp.File("top.txt")) << "y";
    }
    EXPECT_FALSE(fs::exists(kept)) << kept;
}

TEST(TempFolderHelper, ItLiesInTheTemporaryFolderTheEnvironmentNames) {
    TempFolder outer;
    const char* before = std::getenv("TMPDIR");
    // Copied into a string because setenv may invalidate the pointer that getenv returned. An
    // empty optional remembers that the variable was not set at all, which is restored with
    // unsetenv.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("TMPDIR", outer.str().c_str(), 1);
    fs::path inner;
    {
        TempFolder temp;
        // The path outlives temp, whose folder is removed while outer still exists.
        inner = temp.path();
    }
    if (saved) setenv("TMPDIR", saved->c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_EQ(inner.parent_path(), outer.path());
}

// Parameterised tests are named "Prefix/Suite.Name/Index": the slashes must not make
// subfolders (or climb out of the temporary folder).
class TempFolderOfParameterisedTest : public ::testing::TestWithParam<int> {};

TEST_P(TempFolderOfParameterisedTest, StaysOneFolderDirectlyInTheTemporaryFolder) {
    TempFolder temp;
    EXPECT_EQ(temp.path().parent_path(), fs::temp_directory_path());
    // "Odd" is the instantiation prefix below; the slash after it has become an underscore.
    EXPECT_NE(temp.path().filename().string().find("Odd_TempFolderOfParameterisedTest.StaysOneFolder"),
              std::string::npos)
        << temp.str();
}

INSTANTIATE_TEST_SUITE_P(Odd, TempFolderOfParameterisedTest, ::testing::Values(0, 1));

TEST(TempFolderHelper, SafeNamesAreOnePlainPartOfAPath) {
    // Replacement works byte by byte: the two UTF-8 bytes of the last letter in "caf\xc3\xa9" give
    // two underscores.
    const std::pair<std::string, std::string> cases[] = {
        {"Prefix/Suite.Name/3", "Prefix_Suite.Name_3"},
        {"a b:c*?\\|<>\"'", "a_b_c________"},
        {"..", "_.."},
        {".", "_."},
        {"", "_"},
        {"caf\xc3\xa9", "caf__"},
        {"Keep-this_one.1", "Keep-this_one.1"},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(TempFolder::SafeName(name), safe) << name;
    EXPECT_LE(TempFolder::SafeName(std::string(300, 'x')).size(), 100u) << "well under a file name's 255 bytes";
    EXPECT_LE(TempFolder::SafeName("." + std::string(300, 'x')).size(), 100u);
}

}  // namespace
