/*
 * Checks that the offsets and counts in a TrueType file stay inside its data, so that the glyph
 * reader can follow them without bounds checks of its own. CheckFontTables runs the stages in a
 * fixed order: Tables finds the tables and the glyph count, which the later stages rely on, then
 * come outlines, character map and the two sources of kerning. The first failure stops the run,
 * and its reason becomes the result. Table spans point into the caller's bytes and copy nothing.
 */
#include "engine/ui/FontCheck.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace engine::ui {

namespace {

// A bounded window of the file: reads beyond it fail instead of reading past the data.
struct Span {
    const uint8_t* data = nullptr;
    size_t size = 0;

    // Written with a subtraction because at + n could wrap around for huge values from the file.
    // With size 100, at 96 allows n up to 4.
    bool Has(size_t at, size_t n) const { return at <= size && n <= size - at; }
    // Font files are big-endian. These readers do no checking, so a Has covering the same bytes
    // must come first.
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(data[at] << 8 | data[at + 1]); }
    int16_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at) const { return static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2); }
    // Needs at <= size, otherwise the remaining size wraps around to a huge number.
    Span Sub(size_t at) const { return {data + at, size - at}; }
    Span Sub(size_t at, size_t n) const { return {data + at, n}; }
};

struct Checker {
    Span file;
    Span head, maxp, hhea, hmtx, loca, glyf, cmap, kern, gpos;
    int numGlyphs = 0;
    std::vector<uint32_t> glyphStart;  // numGlyphs + 1 offsets into glyf
    std::vector<uint8_t> glyphState;   // 0 unchecked, 1 being checked, 2 sound
    std::string error;

    // Keeps the first reason only, and returns false so that a check can fail and leave in one
    // statement.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    bool Tables() {
        if (!file.Has(0, 12)) return Fail("shorter than a font header");
        const uint32_t version = file.U32(0);
        if (version != 0x00010000 && version != 0x74727565) return Fail("not a TrueType font (outline tables missing)");
        const int count = file.U16(4);
        // Directory records are 16 bytes each and follow the 12-byte header.
        if (!file.Has(12, size_t(count) * 16)) return Fail("the table directory runs past the end of the file");
        struct Wanted { const char* tag; Span* span; bool required; };
        const Wanted wanted[] = {{"head", &head, true}, {"maxp", &maxp, true}, {"hhea", &hhea, true},
                                 {"hmtx", &hmtx, true}, {"loca", &loca, true}, {"glyf", &glyf, true},
                                 {"cmap", &cmap, true}, {"kern", &kern, false}, {"GPOS", &gpos, false}};
        // The first record with a matching tag is used. An optional table that is absent keeps a
        // null data pointer, which KerningPairs and Positioning take as nothing to check.
        for (const Wanted& w : wanted) {
            bool found = false;
            for (int i = 0; i < count && !found; ++i) {
                const size_t record = 12 + size_t(i) * 16;
                if (std::string_view(reinterpret_cast<const char*>(file.data + record), 4) != w.tag) continue;
                const uint32_t offset = file.U32(record + 8), length = file.U32(record + 12);
                if (!file.Has(offset, length)) return Fail(std::string("table ") + w.tag + " lies outside the file");
                *w.span = file.Sub(offset, length);
                found = true;
            }
            if (!found && w.required) return Fail(std::string("table ") + w.tag + " is missing");
        }
        // These minimum lengths cover the fixed fields read below and in Locations, which then
        // need no further tests.
        if (!head.Has(0, 54)) return Fail("table head is too short");
        if (!maxp.Has(0, 6)) return Fail("table maxp is too short");
        if (!hhea.Has(0, 36)) return Fail("table hhea is too short");
        numGlyphs = maxp.U16(4);
        if (numGlyphs == 0) return Fail("table maxp counts no glyphs");
        // Font scales sizes by ascent minus descent, so a difference of zero would mean a division
        // by zero there.
        if (hhea.S16(4) - hhea.S16(6) <= 0) return Fail("table hhea: the ascent is not above the descent");
        const int longMetrics = hhea.U16(34);
        if (longMetrics < 1 || longMetrics > numGlyphs) return Fail("table hhea: bad count of horizontal metrics");
        // The first longMetrics glyphs take 4 bytes each and the others 2, as they reuse the last
        // advance. 100 glyphs with 90 long entries need 360 + 20 = 380 bytes.
        if (!hmtx.Has(0, size_t(longMetrics) * 4 + size_t(numGlyphs - longMetrics) * 2))
            return Fail("table hmtx is shorter than its glyph count");
        return true;
    }

    bool Locations() {
        const int format = head.S16(50);
        if (format != 0 && format != 1) return Fail("table head: unknown glyph location format");
        const size_t entry = format == 0 ? 2 : 4;
        // There is one entry more than there are glyphs, since a glyph's length is the next offset
        // minus its own.
        if (!loca.Has(0, (size_t(numGlyphs) + 1) * entry)) return Fail("table loca is shorter than its glyph count");
        glyphStart.resize(size_t(numGlyphs) + 1);
        for (size_t i = 0; i <= size_t(numGlyphs); ++i) {
            // The short format stores half the offset: an entry of 300 means byte 600.
            glyphStart[i] = format == 0 ? uint32_t(loca.U16(i * 2)) * 2 : loca.U32(i * 4);
            // An offset equal to the table size is allowed; it marks the end of the last glyph.
            // Together with the rising order tested next, this keeps the length subtraction in
            // Glyph from wrapping.
            if (glyphStart[i] > glyf.size) return Fail("table loca: glyph " + std::to_string(i) + " lies outside table glyf");
            if (i > 0 && glyphStart[i] < glyphStart[i - 1]) return Fail("table loca: glyph offsets go backwards");
        }
        glyphState.assign(size_t(numGlyphs), 0);
        for (int g = 0; g < numGlyphs; ++g)
            if (!Glyph(g, 0)) return false;
        return true;
    }

    // One glyph's outline, and the glyphs a composite one is made of.
    bool Glyph(int g, int depth) {
        // A glyph used as a component by many others is checked once.
        if (glyphState[size_t(g)] == 2) return true;
        // State 1 means this glyph is still being checked further up the call chain, so its
        // components lead back to it. The depth limit bounds the recursion for long chains that
        // have no loop.
        if (glyphState[size_t(g)] == 1 || depth > 16) return Fail("table glyf: glyph " + std::to_string(g) + " is made of itself");
        const std::string name = "table glyf: glyph " + std::to_string(g);
        const size_t start = glyphStart[size_t(g)], length = glyphStart[size_t(g) + 1] - start;
        // No data is legal and means no outline, as for a space.
        if (length == 0) {
            glyphState[size_t(g)] = 2;
            return true;
        }
        const Span s = glyf.Sub(start, length);
        if (!s.Has(0, 10)) return Fail(name + " is shorter than its header");
        if (s.S16(2) > s.S16(6) || s.S16(4) > s.S16(8)) return Fail(name + " has an inverted bounding box");
        glyphState[size_t(g)] = 1;
        // A negative contour count marks a glyph composed of other glyphs.
        const int contours = s.S16(0);
        bool sound = contours >= 0 ? SimpleGlyph(s, contours, name) : CompositeGlyph(s, name, depth);
        if (!sound) return false;
        glyphState[size_t(g)] = 2;
        return true;
    }

    bool SimpleGlyph(const Span& s, int contours, const std::string& name) {
        if (contours == 0) return true;
        size_t at = 10;
        // Two bytes per contour end, plus two for the instruction length that is read after them.
        if (!s.Has(at, size_t(contours) * 2 + 2)) return Fail(name + ": contour ends run past its data");
        int previous = -1;
        for (int c = 0; c < contours; ++c) {
            const int end = s.U16(at + size_t(c) * 2);
            // Ends must strictly rise, so the last one gives the point count: ends 3 and 7 mean 8
            // points.
            if (end <= previous) return Fail(name + ": contour ends go backwards");
            previous = end;
        }
        const size_t points = size_t(previous) + 1;
        at += size_t(contours) * 2;
        // This can step past the data. There is at least one point, so the flag loop runs and its
        // first Has catches that.
        at += 2 + s.U16(at);  // instructions
        size_t xBytes = 0, yBytes = 0;
        for (size_t p = 0; p < points;) {
            if (!s.Has(at, 1)) return Fail(name + ": point flags run past its data");
            const uint8_t flags = s.data[at++];
            size_t repeat = 1;
            // Bit 8 says that the next byte holds how many further points share these flags.
            if (flags & 8) {
                if (!s.Has(at, 1)) return Fail(name + ": point flags run past its data");
                repeat += s.data[at++];
            }
            if (repeat > points - p) return Fail(name + ": point flags repeat past the last point");
            // A coordinate takes one byte if its short bit is set, none if it repeats the previous
            // value, otherwise two. Flags 2 and 8 with a repeat byte of 3 cover 4 points: 4 bytes
            // of x and 8 of y.
            xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
            yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
            p += repeat;
        }
        if (!s.Has(at, xBytes + yBytes)) return Fail(name + ": point coordinates run past its data");
        return true;
    }

    bool CompositeGlyph(const Span& s, const std::string& name, int depth) {
        size_t at = 10;
        for (;;) {
            if (!s.Has(at, 4)) return Fail(name + ": a component runs past its data");
            const uint16_t flags = s.U16(at);
            const int component = s.U16(at + 2);
            // Record sizes vary with the flags: 0x29 means 4 + 4 for the arguments and 2 for a
            // scale, so the first record ends at byte 20.
            at += 4 + ((flags & 1) ? 4 : 2);                                         // arguments
            at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;  // transform
            // Tested after the optional parts are added, so the whole record is covered. As at
            // grows with each component, the loop cannot outrun the data.
            if (!s.Has(0, at)) return Fail(name + ": a component runs past its data");
            if (component >= numGlyphs) return Fail(name + ": a component names a glyph the font lacks");
            if (!Glyph(component, depth + 1)) return false;
            if (!(flags & 0x20)) return true;  // no more components
        }
    }

    // The character map the reader picks (the last Unicode one), in a format it reads.
    bool CharacterMap() {
        if (!cmap.Has(0, 4)) return Fail("table cmap is too short");
        const int count = cmap.U16(2);
        if (!cmap.Has(4, size_t(count) * 8)) return Fail("table cmap: its records run past the table");
        // Signed and 64 bits wide, so that -1 can mean "none" beside any 32-bit offset.
        int64_t chosen = -1;
        for (int i = 0; i < count; ++i) {
            const size_t record = 4 + size_t(i) * 8;
            const int platform = cmap.U16(record), encoding = cmap.U16(record + 2);
            // No break on a match: a later Unicode record replaces an earlier one, and the map
            // checked has to be the one the reader will use.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) chosen = cmap.U32(record + 4);
        }
        if (chosen < 0) return Fail("table cmap has no Unicode map");
        if (!cmap.Has(size_t(chosen), 2)) return Fail("table cmap: the Unicode map lies outside the table");
        const Span m = cmap.Sub(size_t(chosen));
        switch (m.U16(0)) {
            case 0:
                if (!m.Has(0, 6) || m.U16(2) < 6 || !m.Has(0, m.U16(2))) return Fail("table cmap: map of format 0 runs past the table");
                return true;
            case 6:
                if (!m.Has(0, 10) || !m.Has(10, size_t(m.U16(8)) * 2)) return Fail("table cmap: map of format 6 runs past the table");
                return true;
            case 4: return Format4(m);
            case 12:
            case 13:
                // Groups are 12 bytes each. Has runs first, so size - 16 cannot wrap, and dividing
                // the room avoids multiplying an untested 32-bit count.
                if (!m.Has(0, 16) || m.U32(12) > (m.size - 16) / 12) return Fail("table cmap: map of format 12 runs past the table");
                return true;
            default: return Fail("table cmap: the Unicode map has a format the reader does not know");
        }
    }

    bool Format4(const Span& m) {
        if (!m.Has(0, 14)) return Fail("table cmap: map of format 4 is too short");
        // The header stores twice the segment count.
        const size_t segments = m.U16(6) / 2;
        // Four arrays of two bytes per segment, plus two bytes of padding after the first.
        if (segments == 0 || !m.Has(14, segments * 8 + 2)) return Fail("table cmap: map of format 4 runs past the table");
        // The binary search trusts these three; they follow from the segment count.
        size_t range = 1, selector = 0;
        while (range * 2 <= segments) {
            range *= 2;
            ++selector;
        }
        // For 39 segments range is 32 and selector 5, so the header must hold 64, 5 and 78 - 64 =
        // 14.
        if (m.U16(8) != range * 2 || m.U16(10) != selector || m.U16(12) != segments * 2 - range * 2)
            return Fail("table cmap: map of format 4 has a bad search header");
        // The deltas lie between starts and rangeOffsets and need no check of their own. With 39
        // segments the arrays begin at 14, 94 and 250.
        const size_t ends = 14, starts = ends + segments * 2 + 2, rangeOffsets = starts + segments * 4;
        for (size_t i = 0; i < segments; ++i) {
            const int first = m.U16(starts + i * 2), last = m.U16(ends + i * 2);
            const size_t offset = m.U16(rangeOffsets + i * 2);
            // With offset 0 the glyph comes from the delta alone, and no glyph array is read.
            if (offset == 0 || first > last) continue;
            // The offset counts from its own slot, not from the start of the map. A segment from
            // 65 to 90 needs 26 entries, 52 bytes.
            if (!m.Has(rangeOffsets + i * 2 + offset, size_t(last - first + 1) * 2))
                return Fail("table cmap: map of format 4 points past the table");
        }
        return true;
    }

    bool KerningPairs() {
        if (!kern.data) return true;
        if (!kern.Has(0, 12)) return Fail("table kern is too short");
        // Only a first subtable of the kind the reader uses is tested. Its pairs start at byte 18
        // and take 6 bytes each, so 100 pairs need 618 bytes in all.
        if (kern.U16(2) >= 1 && kern.U16(8) == 1 && !kern.Has(18, size_t(kern.U16(10)) * 6))
            return Fail("table kern: its pairs run past the table");
        return true;
    }

    // The pair adjustments the reader uses for kerning.
    bool Positioning() {
        if (!gpos.data) return true;
        if (!gpos.Has(0, 10)) return Fail("table GPOS is too short");
        if (gpos.U16(0) != 1 || gpos.U16(2) != 0) return true;  // a version the reader skips
        const size_t list = gpos.U16(8);
        if (!gpos.Has(list, 2) || !gpos.Has(list + 2, size_t(gpos.U16(list)) * 2)) return Fail("table GPOS: lookups run past the table");
        for (size_t i = 0; i < gpos.U16(list); ++i) {
            // Offsets are relative to the enclosing structure: lookups to the list, subtables to
            // their lookup, and pair sets to their subtable.
            const size_t lookup = list + gpos.U16(list + 2 + i * 2);
            if (!gpos.Has(lookup, 6)) return Fail("table GPOS: a lookup runs past the table");
            // Other lookup types hold no pair adjustments, so their contents are not checked.
            if (gpos.U16(lookup) != 2) continue;
            const size_t subtables = gpos.U16(lookup + 4);
            if (!gpos.Has(lookup + 6, subtables * 2)) return Fail("table GPOS: a lookup runs past the table");
            for (size_t k = 0; k < subtables; ++k)
                if (!PairSubtable(lookup + gpos.U16(lookup + 6 + k * 2))) return false;
        }
        return true;
    }

    bool PairSubtable(size_t table) {
        const std::string bad = "table GPOS: a pair adjustment runs past the table";
        // 16 bytes reach the end of format 2's fixed fields, so the fields read below need no
        // separate tests.
        if (!gpos.Has(table, 16)) return Fail(bad);
        const int format = gpos.U16(table);
        const size_t coverage = table + gpos.U16(table + 2);
        size_t covered = 0;  // coverage indices the table can give
        // Coverage comes before the value formats, so it is checked even for a subtable that is
        // then skipped.
        if (!Coverage(coverage, covered)) return Fail(bad);
        if (gpos.U16(table + 4) != 4 || gpos.U16(table + 6) != 0) return true;  // value formats the reader skips
        if (format == 1) {
            const size_t sets = gpos.U16(table + 8);
            // The reader looks a covered glyph's pair set up before it compares with the count.
            if (covered > sets || !gpos.Has(table + 10, sets * 2)) return Fail(bad);
            for (size_t s = 0; s < sets; ++s) {
                const size_t set = table + gpos.U16(table + 10 + s * 2);
                if (!gpos.Has(set, 2) || !gpos.Has(set + 2, size_t(gpos.U16(set)) * 4)) return Fail(bad);
            }
        } else if (format == 2) {
            if (!ClassDef(table + gpos.U16(table + 8)) || !ClassDef(table + gpos.U16(table + 10))) return Fail(bad);
            // One 2-byte value for each combination of first and second class: 10 by 12 classes
            // need 240 bytes after the header.
            if (!gpos.Has(table + 16, size_t(gpos.U16(table + 12)) * gpos.U16(table + 14) * 2)) return Fail(bad);
        }
        return true;
    }

    // Sets covered to one more than the highest index the table can return, which PairSubtable
    // compares with its number of pair sets. An unknown format leaves it as it was and passes.
    bool Coverage(size_t at, size_t& covered) {
        if (!gpos.Has(at, 4)) return false;
        const size_t count = gpos.U16(at + 2);
        if (gpos.U16(at) == 1) {
            covered = count;
            return gpos.Has(at + 4, count * 2);
        }
        if (gpos.U16(at) == 2) {
            if (!gpos.Has(at + 4, count * 6)) return false;
            for (size_t r = 0; r < count; ++r) {
                const size_t record = at + 4 + r * 6;
                const int first = gpos.U16(record), last = gpos.U16(record + 2);
                // Indices run on from the range's start index: glyphs 10 to 14 starting at index
                // 20 reach 24, so covered becomes 25. Reversed ranges match no glyph and are
                // ignored.
                if (last >= first) covered = std::max(covered, size_t(gpos.U16(record + 4)) + size_t(last - first) + 1);
            }
        }
        return true;
    }

    bool ClassDef(size_t at) {
        if (!gpos.Has(at, 4)) return false;
        // Format 1 lists a 2-byte class for each glyph in a run, while format 2 stores 6-byte
        // ranges. As in Coverage, an unknown format passes.
        if (gpos.U16(at) == 1) return gpos.Has(at, 6) && gpos.Has(at + 6, size_t(gpos.U16(at + 4)) * 2);
        if (gpos.U16(at) == 2) return gpos.Has(at + 4, size_t(gpos.U16(at + 2)) * 6);
        return true;
    }
};

}  // namespace

// Returns an empty string when all stages pass, otherwise the first reason. The bytes are needed
// only during the call.
std::string CheckFontTables(const uint8_t* data, size_t size) {
    Checker c;
    c.file = {data, size};
    if (c.Tables() && c.Locations() && c.CharacterMap() && c.KerningPairs() && c.Positioning()) return {};
    return c.error;
}

}  // namespace engine::ui
