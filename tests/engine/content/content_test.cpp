// Content reading: every error names the file, the JSON path and what was expected; all of a
// file's errors are collected; nesting is bounded; folders load in natural order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "TempFolder.h"
#include "engine/content/content.h"

using namespace engine;
using namespace engine::content;

namespace {

// Feeds JSON text and small temporary folders to the content reader and checks the exact wording
// of what it reports. In the string tests a ContentReader parses a text first, then cursors taken
// from its root walk to a value and read it as a type; a bad read adds an error to the reader and
// the walk goes on. The folder tests go through ContentFolder, which lists, reads and loads files
// below a root and gathers their errors in one report. The name below is just a label for the
// string tests, which open no file of that name.
constexpr const char* kFile = "content/levels/level_07.json";

// Turns the collected errors into their printed form, in the order the reader holds them, so that
// tests can compare whole lines.
std::vector<std::string> Lines(const ContentReader& r) {
    std::vector<std::string> out;
    for (const ContentError& e : r.errors()) out.push_back(e.ToString());
    return out;
}

// One bad read: the JSON, the read that must fail on it, and the line it must leave behind. The
// read is a function because each case walks to a different place and asks for a different type.
struct ErrorCase {
    const char* name;
    const char* json;
    std::function<void(JsonCursor)> read;
    std::string expected;  // one of the error lines, without the file name
};
// GoogleTest finds this overload by argument lookup and prints the case name in failure output;
// without it the parameter would show up as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ContentErrorText : public testing::TestWithParam<ErrorCase> {};

TEST_P(ContentErrorText, NamesTheFileThePathAndTheExpectation) {
    ContentReader reader(kFile);
    // The text itself must parse, so that the error checked below can come only from the typed
    // read.
    ASSERT_TRUE(reader.Parse(GetParam().json)) << reader.ErrorReport();
    GetParam().read(reader.root());
    EXPECT_FALSE(reader.ok());
    // Contains lets a case pass when its read leaves further errors too; the expected line must
    // still match in full, file name included.
    EXPECT_THAT(Lines(reader), testing::Contains(std::string(kFile) + ": " + GetParam().expected)) << reader.ErrorReport();
}

// The generator at the end makes each case name part of its test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reads, ContentErrorText,
    testing::Values(
        ErrorCase{"VectorOfTheWrongLength", R"({"walls":[{},{},{},{"size":[1,2]}]})",
                  [](JsonCursor r) { r["walls"][3]["size"].AsVec3(); }, "/walls/3/size: expected 3 numbers, got 2"},
        ErrorCase{"MissingRequiredValue", "{}", [](JsonCursor r) { r["name"].AsString(); }, "/name: missing (expected a string)"},
        ErrorCase{"NullCountsAsMissing", R"({"name":null})", [](JsonCursor r) { r["name"].AsString(); },
                  "/name: missing (expected a string)"},
        ErrorCase{"WrongTypeWithADefault", R"({"duration":"long"})", [](JsonCursor r) { r["duration"].AsFloat(30.0f); },
                  "/duration: expected a number, got the string \"long\""},
        ErrorCase{"NumberOutOfRange", R"({"hiders":9})", [](JsonCursor r) { r["hiders"].AsInt(6, {1, 6}); },
                  "/hiders: expected a whole number in [1, 6], got the number 9"},
        ErrorCase{"FractionWhereAWholeNumberIsNeeded", R"({"n":2.5})", [](JsonCursor r) { r["n"].AsInt(); },
                  "/n: expected a whole number, got the number 2.5"},
        ErrorCase{"WholeNumberBeyond32Bits", R"({"n":3000000000})", [](JsonCursor r) { r["n"].AsInt(); },
                  "/n: expected a 32-bit whole number, got the number 3000000000"},
        ErrorCase{"NameNotInTheList", R"({"mode":"run"})", [](JsonCursor r) { r["mode"].AsEnum({"hide", "seek"}); },
                  "/mode: expected one of \"hide\", \"seek\", got the string \"run\""},
        ErrorCase{"ColourComponentOutOfRange", R"({"fog":[1,0,2]})", [](JsonCursor r) { r["fog"].AsColor(); },
                  "/fog/2: expected a colour component in [0, 1], got the number 2"},
        ErrorCase{"BadHexColour", R"({"fog":"#12345"})", [](JsonCursor r) { r["fog"].AsColor(); },
                  "/fog: expected a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\"), got the string \"#12345\""},
        ErrorCase{"ElementOfAVector", R"({"p":[1,"x",3]})", [](JsonCursor r) { r["p"].AsVec3(); },
                  "/p/1: expected a number, got the string \"x\""},
        ErrorCase{"BoolGivenAsNumber", R"({"trigger":1})", [](JsonCursor r) { r["trigger"].AsBool(false); },
                  "/trigger: expected true or false, got the number 1"},
        ErrorCase{"MisspeltKey", R"({"width":1,"heigth":2})", [](JsonCursor r) { r.ExpectOnlyKeys({"width", "height"}); },
                  "/: unknown member \"heigth\""},
        ErrorCase{"IndexIntoANumber", R"({"walls":5})", [](JsonCursor r) { r["walls"][0]["size"].AsVec3(); },
                  "/walls: expected an array, got the number 5"},
        ErrorCase{"RequiredArrayMissing", R"({})", [](JsonCursor r) { r["walls"].Items(); },
                  "/walls: missing (expected an array)"},
        ErrorCase{"KeysAreEscapedInThePath", R"({"a/b~c":{}})", [](JsonCursor r) { r["a/b~c"]["x"].AsInt(); },
                  "/a~1b~0c/x: missing (expected a whole number)"},
        ErrorCase{"NumberBeyondAFloat", R"({"size":1e300})", [](JsonCursor r) { r["size"].AsFloat(1.0f); },
                  "/size: expected a number a float can hold (at most about 3.4e38 either way), got 1e+300"},
        ErrorCase{"VectorElementBeyondAFloat", R"({"p":[1,-1e39,3]})", [](JsonCursor r) { r["p"].AsVec3(); },
                  "/p/1: expected a number a float can hold (at most about 3.4e38 either way), got -1e+39"},
        ErrorCase{"CallerCheck", R"({"min":5,"max":2})",
                  [](JsonCursor r) { r["max"].Expect(r["max"].AsInt() >= r["min"].AsInt(), "expected at least /min"); },
                  "/max: expected at least /min"}),
    [](const auto& test) { return std::string(test.param.name); });

// Mixes good, bad and absent values in one file, to show that a failed read neither stops later
// ones nor spoils the values already read.
TEST(ContentReader, CollectsEveryErrorOfAFileAndStillReadsTheGoodValues) {
    ContentReader reader(kFile);
    ASSERT_TRUE(reader.Parse(R"({
        "duration": 45,
        "fog": "#ff000080",
        "walls": [ {"position": [0, 0, 0], "size": [1, 2, 3]},
                   {"position": [0, 0], "size": [1, 2, 3]},
                   {"position": [0, 0, 0], "size": "big"} ],
        "hiders": 0
    })"));
    JsonCursor root = reader.root();
    EXPECT_EQ(root["duration"].AsFloat(30.0f, {1, 600}), 45.0f);
    Vec4 fog = root["fog"].AsColor();
    // The last hex pair is the alpha: 80 is 128, and 128 / 255 is about 0.502. The tolerance
    // allows for float rounding.
    EXPECT_NEAR(fog.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(fog.r, 1.0f);
    std::vector<Vec3> sizes;
    for (JsonCursor wall : root["walls"].Items()) {
        // The result is dropped on purpose. The read is there to make the reader record that wall
        // 1 has a position of two numbers.
        wall["position"].AsVec3();
        // The default Vec3(1) stands in for wall 2, whose size is a string, so the list keeps one
        // entry per wall.
        sizes.push_back(wall["size"].AsVec3(Vec3(1.0f)));
    }
    EXPECT_EQ(root["hiders"].AsInt(6, {1, 6}), 6) << "a bad value gives the default";
    EXPECT_EQ(root["seekerSpeed"].AsFloat(3.5f), 3.5f) << "a missing optional value is no error";

    // Comparing the full list also proves that the duration, the colour and the absent seekerSpeed
    // left no error. The order is that of the reads: hiders comes last because it is read after
    // the walls.
    EXPECT_EQ(Lines(reader), (std::vector<std::string>{
                                 std::string(kFile) + ": /walls/1/position: expected 3 numbers, got 2",
                                 std::string(kFile) + ": /walls/2/size: expected 3 numbers, got the string \"big\"",
                                 std::string(kFile) + ": /hiders: expected a whole number in [1, 6], got the number 0",
                             }));
    EXPECT_EQ(sizes[0], Vec3(1, 2, 3));
    EXPECT_EQ(sizes[2], Vec3(1.0f));
}

TEST(ContentReader, RepeatedReadsOfOneBadValueReportItOnce) {
    ContentReader reader(kFile);
    ASSERT_TRUE(reader.Parse(R"({"walls": 3})"));
    // Five different indexes, but each fails at the same place: /walls is the number 3, not an
    // array. The error belongs to /walls and is kept once.
    for (int i = 0; i < 5; ++i) reader.root()["walls"][static_cast<size_t>(i)].AsVec3(Vec3(0.0f));
    EXPECT_EQ(reader.errors().size(), 1u) << reader.ErrorReport();
}

// Builds arrays inside each other: a depth of 3 gives [[[]]].
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ContentReader, RefusesFilesNestedTooDeeplyBeforeParsing) {
    ContentReader deep(kFile);
    // The depth limit has to act before the parser sees the text, so this must come back as an
    // ordinary error.
    EXPECT_FALSE(deep.Parse(Nested(200000)));  // would exhaust the stack of a recursive walk
    EXPECT_FALSE(deep.parsed());
    ASSERT_EQ(deep.errors().size(), 1u);
    // The 65th opening bracket is the first one beyond 64 levels, hence column 65. The check stops
    // there, with one error rather than one per extra level.
    EXPECT_EQ(deep.errors()[0].ToString(), std::string(kFile) + ": /: nested deeper than 64 levels (line 1, column 65)");
    // After a failed parse the root can still be asked for; it reads as absent.
    EXPECT_FALSE(deep.root().IsPresent());

    ContentReader limit(kFile);
    // Exactly 64 levels is still allowed, which pins the limit from the other side.
    EXPECT_TRUE(limit.Parse(Nested(64))) << limit.ErrorReport();

    ContentReader inString(kFile);
    // The 500 brackets would break the limit if they counted. The escaped quote after them must
    // not end the string, so the braces behind it are text as well.
    EXPECT_TRUE(inString.Parse("{\"text\": \"" + std::string(500, '[') + "\\\"{{{\"}")) << "brackets inside strings do not count";
}

TEST(ContentReader, InvalidJsonGivesTheLineAndColumn) {
    ContentReader reader(kFile);
    // The value of b is absent, so the parser fails at the closing brace on the third line.
    EXPECT_FALSE(reader.Parse("{\n  \"a\": 1,\n  \"b\": }"));
    ASSERT_EQ(reader.errors().size(), 1u);
    const std::string line = reader.errors()[0].ToString();
    // rfind with position 0 matches only at the start of the line, so this is a prefix test. The
    // column number and the parser's own wording after it are left open.
    EXPECT_EQ(line.rfind(std::string(kFile) + ": /: not valid JSON: parse error at line 3, column", 0), 0u) << line;
}

// These numbers are well-formed JSON but lie beyond a double's largest value, about 1.8e308. Parse
// itself refuses them, before any typed read, and still names the path.
TEST(ContentReader, ANumberBeyondADoubleIsAnErrorAtItsPath) {
    // The paths cover a bare number at the root, object members, array elements and an escaped
    // key. In the fourth text the number is element 2 of element 1 of element 1, so its path is
    // /1/1/2.
    const std::pair<const char*, const char*> cases[] = {
        {"1e999", "/"},
        {R"({"duration": 1e999})", "/duration"},
        {R"({"walls": [{"size": [1, 2, -1e400]}]})", "/walls/0/size/2"},
        {R"([[1, 2], [3, [4, 5, 1E999]]])", "/1/1/2"},
        {R"({"a/b": {"c": [0, 9e9999]}})", "/a~1b/c/1"},
    };
    for (auto [json, path] : cases) {
        ContentReader reader(kFile);
        EXPECT_FALSE(reader.Parse(json)) << json;
        EXPECT_FALSE(reader.parsed());
        ASSERT_EQ(reader.errors().size(), 1u) << json;
        const std::string line = reader.errors()[0].ToString();
        EXPECT_EQ(line.rfind(std::string(kFile) + ": " + path + ": expected a number a double can hold", 0), 0u) << line;
    }
}

// A folder laid out as the game's content folder, in a fresh temporary place.
struct ContentFiles : testing::Test {
    // Must stay above root: members are initialised in the order they are declared, and root is
    // built from this folder.
    TempFolder base;
    // The last part of this path, content, is also how the file names in the expected errors
    // begin.
    std::filesystem::path root = base / "content";
    void SetUp() override { std::filesystem::create_directories(root / "levels"); }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // can be read straight after.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

// One folder holds two good files, one with a bad value, one that does not parse and one that is
// not JSON.
TEST_F(ContentFiles, LoadFolderReadsInNaturalOrderAndReportsEveryFilesErrors) {
    Write("levels/level_10.json", R"({"duration": 30})");
    Write("levels/level_2.json", R"({"duration": "x"})");
    Write("levels/level_1.json", R"({"duration": 20})");
    Write("levels/level_3.json", R"({"duration": )");
    Write("levels/notes.txt", "ignored");
    ContentFolder content(root);
    // Plain string order would put level_10 before level_2; here the numbers are compared as
    // numbers. The .txt file is left out.
    EXPECT_EQ(content.List("levels"), (std::vector<std::string>{"levels/level_1.json", "levels/level_2.json",
                                                                "levels/level_3.json", "levels/level_10.json"}));
    std::vector<float> durations;
    LoadReport report = content.LoadFolder("levels", [&](ContentReader& file) {
        // The default -1 marks the file whose duration is a string, so the list shows which files
        // reached the callback.
        durations.push_back(file.root()["duration"].AsFloat(-1.0f));
    });
    // The unparsable file counts here, although the callback sees only three of the four.
    EXPECT_EQ(report.files, 4);
    EXPECT_EQ(durations, (std::vector<float>{20.0f, -1.0f, 30.0f})) << "the unparsable file is not handed on";
    // One error comes from a read inside the callback, the other from parsing; both land in the
    // same report, in file order.
    ASSERT_EQ(report.errors.size(), 2u) << report.ToString();
    EXPECT_EQ(report.errors[0].ToString(), "content/levels/level_2.json: /duration: expected a number, got the string \"x\"");
    EXPECT_EQ(report.errors[1].file, "content/levels/level_3.json");
    EXPECT_FALSE(report.ok());
}

TEST_F(ContentFiles, EntriesThatAreNoFilesAreReportedNotSkipped) {
    Write("levels/level_1.json", R"({"duration": 20})");
    // A folder whose name ends in .json, so that the name alone would pass for a level.
    std::filesystem::create_directories(root / "levels" / "level_2.json");
    // The first argument is the target, which is not created, so level_3.json is a link that leads
    // nowhere.
    std::filesystem::create_symlink(root / "levels" / "gone.json", root / "levels" / "level_3.json");
    ContentFolder content(root);
    EXPECT_EQ(content.List("levels"), (std::vector<std::string>{"levels/level_1.json"}));
    // No callback is given, so the load just reads and checks the files.
    LoadReport report = content.LoadFolder("levels", nullptr);
    // Only the real file counts; the other two entries appear as errors alone.
    EXPECT_EQ(report.files, 1);
    ASSERT_EQ(report.errors.size(), 2u) << report.ToString();
    EXPECT_EQ(report.errors[0].ToString(), "content/levels/level_2.json: /: cannot read it: it is a folder, not a file");
    EXPECT_EQ(report.errors[1].ToString(), "content/levels/level_3.json: /: cannot read it: it is a broken link, not a file");
}

TEST_F(ContentFiles, AMissingFileIsAnErrorNamingIt) {
    ContentFolder content(root);
    // Read hands back a reader that carries the error, so the caller checks it just as after a bad
    // parse.
    ContentReader r = content.Read("levels/level_99.json");
    EXPECT_FALSE(r.parsed());
    ASSERT_EQ(r.errors().size(), 1u);
    EXPECT_EQ(r.errors()[0].file, "content/levels/level_99.json");
    EXPECT_NE(r.errors()[0].message.find("cannot read"), std::string::npos);
    // A folder that does not exist lists as empty.
    EXPECT_TRUE(content.List("skins").empty());
}

}  // namespace
