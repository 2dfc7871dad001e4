#pragma once
// ContentReader and JsonCursor: reading one JSON content file with validation. Every typed
// read that fails records an error naming the file, the JSON path and what was expected
//   content/levels/level_07.json: /walls/3/size: expected 3 numbers, got 2
// and gives a default, so a loader reads the whole file, collecting every error, and fails
// at the end when reader.ok() is false.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/MathUtil.h"

namespace engine::content {

struct ContentError {
    std::string file;     // as shown to people, e.g. "content/levels/level_07.json"
    std::string path;     // JSON pointer of the value, "" for the whole document
    std::string message;  // what was expected (and what was found)
    // "file: path: message" (the path shown as "/" for the whole document).
    std::string ToString() const;
};

// Inclusive bounds for numeric reads.
struct Range {
    double min;
    double max;
};

class ContentReader;

// A position in a parsed document: a value (or the place where a missing one would be) and
// its path. Cheap to copy; valid while its reader lives. Reads never throw.
class JsonCursor {
public:
    // Member and element access. On a value of another type this records one error
    // ("expected an object, got ...") and gives a missing cursor.
    JsonCursor operator[](std::string_view key) const;
    JsonCursor operator[](size_t index) const;

    bool IsPresent() const { return node_ != nullptr; }  // present and not null
    bool IsObject() const;
    bool IsArray() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsBool() const;
    // Elements of an array or members of an object; 0 otherwise.
    size_t size() const;
    const std::string& path() const { return path_; }

    // Required reads: a missing or mistyped value records an error and gives a zero value.
    // With a default: a missing (or null) value gives the default silently; a mistyped one
    // records an error and gives the default.
    double AsDouble() const;
    double AsDouble(double def) const;
    double AsDouble(Range range) const;
    double AsDouble(double def, Range range) const;
    // A number beyond what a float holds (about 3.4e38 either way) is an error too.
    float AsFloat() const;
    float AsFloat(float def) const;
    float AsFloat(Range range) const { return Narrow(AsDouble(range), range.min); }
    float AsFloat(float def, Range range) const { return Narrow(AsDouble(def, range), def); }
    int AsInt() const;                    // a whole number in the 32-bit range
    int AsInt(int def) const;
    int AsInt(Range range) const;
    int AsInt(int def, Range range) const;
    bool AsBool() const;
    bool AsBool(bool def) const;
    std::string AsString() const;
    std::string AsString(std::string def) const;
    // Arrays of exactly N numbers.
    Vec2 AsVec2() const;
    Vec2 AsVec2(const Vec2& def) const;
    Vec3 AsVec3() const;
    Vec3 AsVec3(const Vec3& def) const;
    // A colour: [r, g, b] or [r, g, b, a] with components in [0, 1], or "#rrggbb" / "#rrggbbaa".
    Vec4 AsColor() const;
    Vec4 AsColor(const Vec4& def) const;
    // A string that must be one of the names; gives its index (0 when it is not).
    int AsEnum(std::initializer_list<std::string_view> names) const;
    int AsEnum(std::initializer_list<std::string_view> names, int def) const;

    // Elements of a required array (error and empty when missing or not an array), or of an
    // optional one (empty when missing).
    std::vector<JsonCursor> Items() const;
    std::vector<JsonCursor> ItemsOrEmpty() const;
    // Members of a required object, by key name.
    std::vector<std::pair<std::string, JsonCursor>> Members() const;

    // Records an error for each member of this object not in known (catches misspelt keys).
    void ExpectOnlyKeys(std::initializer_list<std::string_view> known) const;
    // Records message at this path when condition is false; returns condition.
    bool Expect(bool condition, std::string_view message) const;
    // Records an error at this path.
    void Error(std::string_view message) const;

private:
    friend class ContentReader;
    JsonCursor(ContentReader* reader, const nlohmann::json* node, std::string path)
        : reader_(reader), node_(node), path_(std::move(path)) {}
    bool Required(const char* expected) const;  // records "missing (expected ...)"
    float Narrow(double v, double def) const;    // v as a float, or def with an error
    template <int N>
    bool Numbers(float* out, const char* expected) const;

    ContentReader* reader_ = nullptr;
    const nlohmann::json* node_ = nullptr;
    std::string path_;
};

// One content file: its text parsed with a bound on nesting, its errors, and a cursor at
// its root. Movable, not copyable.
class ContentReader {
public:
    // Files nested deeper than this are refused before they are parsed.
    static constexpr int kDefaultMaxDepth = 64;

    // fileName is how errors name the file.
    explicit ContentReader(std::string fileName, int maxDepth = kDefaultMaxDepth);
    ~ContentReader();
    ContentReader(ContentReader&&) noexcept;
    ContentReader& operator=(ContentReader&&) noexcept;

    // Parses the text; false (with an error giving the line and column, or the depth) when it
    // is not JSON or is nested too deeply. The root is missing after a failed parse.
    bool Parse(std::string_view text);
    // Reads and parses a file from disk; an unreadable file is an error too.
    bool ParseFile(const std::string& path);

    JsonCursor root();
    const std::string& fileName() const { return fileName_; }
    bool parsed() const { return document_ != nullptr; }

    bool ok() const { return errors_.empty(); }
    const std::vector<ContentError>& errors() const { return errors_; }
    // Every error on its own line.
    std::string ErrorReport() const;
    // Records an error (an identical one is recorded once).
    void AddError(const std::string& path, std::string message);

private:
    std::string fileName_;
    int maxDepth_;
    std::unique_ptr<nlohmann::json> document_;
    std::vector<ContentError> errors_;
};

}  // namespace engine::content
