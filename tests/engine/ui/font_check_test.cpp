// Damaged fonts: every table the glyph reader trusts is checked against the file, a bad font
// is refused with the table named, and labels then draw with the packaged font.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include <stb_truetype.h>

#include "TempFolder.h"
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/FontCheck.h"

using namespace engine;
using namespace engine::ui;

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole font into memory, so each caller damages a private copy and the packaged file
// stays as it is. A file that can't be opened gives an empty vector, not an error.
Bytes PackagedFont() {
    std::ifstream in(kDefaultFontPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Font files store numbers high byte first, so the bytes are assembled by hand: 00 01 00 00 reads
// as 65536. Nothing here checks bounds; the caller must keep the whole field inside the vector.
uint32_t U32(const Bytes& b, size_t at) { return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]; }
uint16_t U16(const Bytes& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
// Overwrites bytes in place and never grows the vector, so a patched font keeps its length and all
// its other offsets stay valid.
void Put16(Bytes& b, size_t at, uint16_t v) { b[at] = uint8_t(v >> 8); b[at + 1] = uint8_t(v); }
void Put32(Bytes& b, size_t at, uint32_t v) { Put16(b, at, uint16_t(v >> 16)); Put16(b, at + 2, uint16_t(v)); }

// Offset of the directory record of a table.
size_t Record(const Bytes& b, const char* tag) {
    // The table count sits at byte 4 and the 16-byte records start at byte 12, so the third record
    // is at 12 + 2 * 16 = 44. Within a record the tag comes first, the table's offset at +8 and
    // its length at +12.
    for (size_t i = 0; i < U16(b, 4); ++i)
        if (std::memcmp(&b[12 + i * 16], tag, 4) == 0) return 12 + i * 16;
    // ADD_FAILURE marks the test failed but doesn't stop it, so callers go on with offset 0.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
size_t Table(const Bytes& b, const char* tag) { return U32(b, Record(b, tag) + 8); }

// Offset in the file of the outline of the glyph that draws a character.
size_t GlyphOf(const Bytes& b, int codepoint) {
    stbtt_fontinfo info;
    EXPECT_TRUE(stbtt_InitFont(&info, b.data(), 0));
    const int g = stbtt_FindGlyphIndex(&info, codepoint);
    const size_t loca = Table(b, "loca");
    // The field at head + 50 gives the width of the loca entries: 1 means 32-bit byte offsets.
    // Otherwise the entries are 16-bit and hold half the offset, so a stored 300 means byte 600 of
    // glyf.
    const bool longOffsets = U16(b, Table(b, "head") + 50) == 1;
    return Table(b, "glyf") + (longOffsets ? U32(b, loca + 4 * g) : 2u * U16(b, loca + 2 * g));
}

// The Unicode map the reader picks (the last Unicode record).
size_t UnicodeMap(const Bytes& b) {
    const size_t cmap = Table(b, "cmap");
    size_t chosen = 0;
    for (size_t i = 0; i < U16(b, cmap + 2); ++i) {
        const size_t r = cmap + 4 + i * 8;
        // A later match overwrites an earlier one, which is what makes the last record win.
        // Platform 0 counts with any encoding, platform 3 only with encoding 1 or 10. Subtable
        // offsets are relative to cmap, hence the added base; without a match the result stays 0.
        if (U16(b, r) == 0 || (U16(b, r) == 3 && (U16(b, r + 2) == 1 || U16(b, r + 2) == 10))) chosen = cmap + U32(b, r + 4);
    }
    return chosen;
}

// One way to break a font. The name also becomes the test's name suffix, so it must be unique and
// made of characters valid in an identifier.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* expected;  // part of the reason
};
// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedFont : public testing::TestWithParam<Damage> {};

// Each case breaks one thing. Cutting to 40 bytes leaves the 12-byte header and less than two
// records. In a glyph, +6 is the right edge of its box, and 0x8000 reads as -32768, left of the
// left edge. The contour end points start at +10, so with two contours the last one is at +12. The
// loca case writes a 32-bit entry and so needs a font with long offsets.
INSTANTIATE_TEST_SUITE_P(
    Fonts, DamagedFont,
    testing::Values(
        Damage{"CutShort", [](Bytes& b) { b.resize(40); }, "the table directory runs past the end of the file"},
        Damage{"HugeTableCount", [](Bytes& b) { Put16(b, 4, 0xffff); }, "the table directory runs past the end of the file"},
        Damage{"TableBeyondTheFile", [](Bytes& b) { Put32(b, Record(b, "glyf") + 8, uint32_t(b.size())); },
               "table glyf lies outside the file"},
        Damage{"TableLengthBeyondTheFile", [](Bytes& b) { Put32(b, Record(b, "hmtx") + 12, 0x7fffffff); },
               "table hmtx lies outside the file"},
        Damage{"NoMetricsCount", [](Bytes& b) { Put16(b, Table(b, "hhea") + 34, 0); }, "bad count of horizontal metrics"},
        Damage{"GlyphCountBeyondTheMetrics", [](Bytes& b) { Put16(b, Table(b, "maxp") + 4, 0xffff); }, "shorter than its glyph count"},
        Damage{"GlyphLocationBeyondItsTable",
               [](Bytes& b) { Put32(b, Table(b, "loca") + 4 * 10, 0x7ffffff0); }, "lies outside table glyf"},
        Damage{"InvertedGlyphBox", [](Bytes& b) { Put16(b, GlyphOf(b, 'A') + 6, 0x8000); }, "inverted bounding box"},
        Damage{"ContourPointsBeyondTheGlyph", [](Bytes& b) { Put16(b, GlyphOf(b, 'A') + 10 + 2 * (U16(b, GlyphOf(b, 'A')) - 1), 0xfff0); },
               "run past its data"},
        Damage{"GlyphMadeOfItself",
               [](Bytes& b) {
                   stbtt_fontinfo font;
                   // The font info keeps a pointer into b rather than a copy, so b must not be
                   // resized while it is in use.
                   stbtt_InitFont(&font, b.data(), 0);
                   const size_t g = GlyphOf(b, 0xC4);  // A with diaeresis: made of A and the dots
                   // A negative contour count marks a composite glyph. The assertion returns from
                   // this lambda only; the test body carries on.
                   ASSERT_LT(static_cast<int16_t>(U16(b, g)), 0) << "expected a composite glyph";
                   // The first component follows the 10-byte glyph header: two bytes of flags,
                   // then the component's glyph index at +12. Writing the glyph's own index there
                   // closes the loop.
                   Put16(b, g + 12, uint16_t(stbtt_FindGlyphIndex(&font, 0xC4)));
               },
               "is made of itself"},
        Damage{"UnknownMapFormat", [](Bytes& b) { Put16(b, UnicodeMap(b), 2); }, "a format the reader does not know"},
        Damage{"MapGroupsBeyondTheTable", [](Bytes& b) { Put32(b, UnicodeMap(b) + 12, 0x00ffffff); },
               "map of format 12 runs past the table"},
        Damage{"LocationFormat", [](Bytes& b) { Put16(b, Table(b, "head") + 50, 7); }, "unknown glyph location format"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(DamagedFont, IsRefusedNamingWhatIsWrong) {
    Bytes font = PackagedFont();
    // The undamaged font must pass first, or a later refusal could come from something other than
    // the damage.
    ASSERT_TRUE(CheckFontTables(font.data(), font.size()).empty()) << CheckFontTables(font.data(), font.size());
    GetParam().apply(font);
    const std::string why = CheckFontTables(font.data(), font.size());
    EXPECT_NE(why.find(GetParam().expected), std::string::npos) << why;

    TempFolder temp;
    const std::string path = temp.File("damaged.ttf");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Font::Load reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
    std::string error;
    EXPECT_FALSE(Font::Load(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST_F(UiFixture, ADamagedFontFallsBackToThePackagedOneWithAnError) {
    Bytes font = PackagedFont();
    // Only the directory entry changes: cmap now claims to start 100 bytes past the end of the
    // file.
    Put32(font, Record(font, "cmap") + 8, uint32_t(font.size()) + 100);
    TempFolder temp;
    const std::string path = temp.File("broken.ttf");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));

    // The capture starts before the path is set, so the error is caught whether it is logged at
    // once or when the font is first needed.
    LogCapture log;
    ui.SetFontPath(path);
    CreateText(root, "Label", "LEVEL 1", 60).rectTransform().sizeDelta = {800, 200};
    ui.Layout();
    ui.BuildDrawList();
    EXPECT_FALSE(ui.drawList().vertices.empty());
    ASSERT_NE(ui.defaultFont(), nullptr);
    EXPECT_EQ(ui.defaultFont()->path(), kDefaultFontPath);
    // Exactly one message: laying out and then drawing with the refused font must not report it
    // again.
    EXPECT_EQ(log.Count("table cmap lies outside the file"), 1);
}

}  // namespace
