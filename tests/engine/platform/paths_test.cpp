/*
 * Tests where the game looks for its data and content folders, and what it reports when it finds
 * none. Each test works in a temporary folder and steers the lookup through environment variables,
 * which are restored afterwards. Failure is an empty path plus a message that names what the user
 * can change.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EnvPatch.h"
#include "TempFolder.h"

using namespace engine::platform;
namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    TempFolder temp;
    // Initialised from temp, so it must stay declared after it.
    fs::path root = temp.path();
    EnvPatch env;
};

}  // namespace

TEST_F(PathsTest, TheDataFolderComesFromTheFlagThenXdgThenHomeAndIsCreated) {
    struct Case {
        const char* name;
        std::string flag;
        std::string xdg, home;  // "" = unset
        fs::path expected;
    };
    // Each case leaves a lower-ranked source set, so the wrong order would give a different path.
    // The flag is used as it stands, while the other sources get the game's own subfolder
    // appended. A relative XDG path is skipped and the lookup falls through to HOME.
    const Case cases[] = {
        {"flag wins", (root / "flag/deep").string(), "/ignored", "/ignored", root / "flag/deep"},
        {"xdg", "", (root / "xdg").string(), "/ignored", root / "xdg/hideseek"},
        {"relative xdg is ignored", "", "relative/xdg", (root / "home").string(), root / "home/.local/share/hideseek"},
        {"home", "", "", (root / "home2").string(), root / "home2/.local/share/hideseek"},
    };
    for (const Case& c : cases) {
        env.Set("XDG_DATA_HOME", c.xdg.empty() ? nullptr : c.xdg.c_str());
        env.Set("HOME", c.home.c_str());
        std::string error;
        const std::string dir = DataDirectory(c.flag, &error);
        EXPECT_EQ(fs::path(dir), c.expected) << c.name << ": " << error;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
    }
}

TEST_F(PathsTest, ADataFolderThatCannotBeMadeIsAnErrorNotACrash) {
    // A regular file occupies the path, so no folder can be created there. The temporary stream
    // closes at the end of this statement, which leaves the file in place for the call below.
    std::ofstream(root / "file") << "x";
    std::string error;
    EXPECT_EQ(DataDirectory((root / "file").string(), &error), "");
    EXPECT_NE(error.find("cannot create the data folder"), std::string::npos) << error;
    // With no flag, XDG path or home left, there is nowhere to put the data, and the message must
    // point to the flag.
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("HOME", nullptr);
    EXPECT_EQ(DataDirectory("", &error), "");
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
}

TEST_F(PathsTest, TheContentFolderNamedByTheEnvironmentMustExist) {
    env.Set("HIDESEEK_CONTENT", root.c_str());
    std::string error;
    EXPECT_EQ(fs::path(FindContentDirectory(&error)), root);
    env.Set("HIDESEEK_CONTENT", (root / "missing").c_str());
    EXPECT_EQ(FindContentDirectory(&error), "");
    EXPECT_NE(error.find("HIDESEEK_CONTENT"), std::string::npos) << error;
}

TEST_F(PathsTest, WithoutTheVariableTheContentFolderIsFoundBesideTheWorkingFolderOrTheExecutable) {
    env.Set("HIDESEEK_CONTENT", nullptr);
    const fs::path cwd = fs::current_path();
    fs::create_directories(root / "content");
    fs::current_path(root);
    std::string error;
    const std::string found = FindContentDirectory(&error);
    // The working folder belongs to the whole process, so it is put back before the check and
    // before the temporary folder is removed.
    fs::current_path(cwd);
    EXPECT_EQ(fs::path(found), root / "content") << error;
}
