/*
 * Parses JSON text into a document and hands out cursors that read values from it with checks on
 * type, range and size. ContentReader owns the document and the error list; a JsonCursor is a node
 * pointer, null for a missing value, with a path and a pointer back to the reader. A bad value
 * does not throw: the cursor adds an error to the reader and returns a default, so one pass can
 * report many mistakes. Parse must succeed before root gives a cursor with values, and cursors
 * must not outlive the reader or its document.
 */
#include "engine/content/ContentReader.h"

#include "engine/content/JsonText.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

namespace engine::content {

using nlohmann::json;

namespace {

std::string Describe(const json& v) {
    switch (v.type()) {
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return fmt::format("the string \"{}\"", v.get_ref<const std::string&>());
        case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return fmt::format("the number {}", v.get<double>());
        default: return "null";
    }
}

// Key of a JSON pointer path: '~' and '/' are escaped.
std::string EscapeKey(std::string_view key) {
    // The key a/b~c becomes a~1b~0c, so a slash in a key is not taken for a path separator.
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Depth of the deepest array/object nesting, found without parsing; returns the offset
// where maxDepth is first exceeded, or npos.
size_t FindTooDeep(std::string_view text, int maxDepth) {
    // The scan counts opening brackets less closing ones: with a limit of 2, the text [[[ gives
    // offset 2. Brackets within strings are skipped, as they nest nothing.
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash does not end the string, so an escaped quote stays
            // inside it, while the second backslash of a pair leaves the next quote free to close
            // it.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Both count from 1, and columns count bytes, so a UTF-8 letter of two bytes moves the column by
// two.
std::pair<int, int> LineAndColumn(std::string_view text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; column = 1; }
        else ++column;
    }
    return {line, column};
}

bool ParseHexColour(std::string_view s, Vec4& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float c[4] = {0, 0, 0, 1};
    // Runs three times for 7 characters and four for 9; without an alpha pair c[3] stays 1. The
    // text #ff8000 gives 1, 128/255 (about 0.502) and 0.
    for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
        int v = 0;
        for (int d = 0; d < 2; ++d) {
            char h = s[1 + k * 2 + d];
            int x = (h >= '0' && h <= '9') ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
            if (x < 0) return false;
            v = v * 16 + x;
        }
        c[k] = static_cast<float>(v) / 255.0f;
    }
    out = Vec4(c[0], c[1], c[2], c[3]);
    return true;
}

}  // namespace

std::string ContentError::ToString() const {
    return fmt::format("{}: {}: {}", file, path.empty() ? "/" : path, message);
}

// ---- cursor ----

JsonCursor JsonCursor::operator[](std::string_view key) const {
    std::string childPath = path_ + "/" + EscapeKey(key);
    // A missing parent gives a missing child with no error here, so a long chain of optional
    // members can be followed; a read without a default at its end reports the full path.
    if (!node_) return JsonCursor(reader_, nullptr, std::move(childPath));
    if (!node_->is_object()) {
        Error(fmt::format("expected an object, got {}", Describe(*node_)));
        return JsonCursor(reader_, nullptr, std::move(childPath));
    }
    auto it = node_->find(key);
    // An explicit null counts as absent, so it leads to the default or the missing error just as
    // an absent member would.
    const json* child = (it == node_->end() || it->is_null()) ? nullptr : &*it;
    return JsonCursor(reader_, child, std::move(childPath));
}

JsonCursor JsonCursor::operator[](size_t index) const {
    std::string childPath = path_ + "/" + std::to_string(index);
    if (!node_) return JsonCursor(reader_, nullptr, std::move(childPath));
    if (!node_->is_array()) {
        Error(fmt::format("expected an array, got {}", Describe(*node_)));
        return JsonCursor(reader_, nullptr, std::move(childPath));
    }
    const json* child = index < node_->size() && !(*node_)[index].is_null() ? &(*node_)[index] : nullptr;
    return JsonCursor(reader_, child, std::move(childPath));
}

bool JsonCursor::IsObject() const { return node_ && node_->is_object(); }
bool JsonCursor::IsArray() const { return node_ && node_->is_array(); }
bool JsonCursor::IsNumber() const { return node_ && node_->is_number(); }
bool JsonCursor::IsString() const { return node_ && node_->is_string(); }
bool JsonCursor::IsBool() const { return node_ && node_->is_boolean(); }
size_t JsonCursor::size() const { return node_ && (node_->is_array() || node_->is_object()) ? node_->size() : 0; }

void JsonCursor::Error(std::string_view message) const {
    if (reader_) reader_->AddError(path_, std::string(message));
}

bool JsonCursor::Expect(bool condition, std::string_view message) const {
    if (!condition) Error(message);
    return condition;
}

bool JsonCursor::Required(const char* expected) const {
    if (node_) return true;
    Error(fmt::format("missing (expected {})", expected));
    return false;
}

double JsonCursor::AsDouble() const {
    if (!Required("a number")) return 0.0;
    // The value is known to be present, so this 0.0 is only the result for a wrong type.
    return AsDouble(0.0);
}

double JsonCursor::AsDouble(double def) const {
    if (!node_) return def;
    if (!node_->is_number()) {
        Error(fmt::format("expected a number, got {}", Describe(*node_)));
        return def;
    }
    return node_->get<double>();
}

double JsonCursor::AsDouble(Range range) const {
    // A missing value yields the lower bound, which keeps the result in range for callers that go
    // on after an error.
    if (!Required(fmt::format("a number in [{}, {}]", range.min, range.max).c_str())) return range.min;
    return AsDouble(range.min, range);
}

double JsonCursor::AsDouble(double def, Range range) const {
    if (!node_) return def;
    if (!node_->is_number()) {
        Error(fmt::format("expected a number in [{}, {}], got {}", range.min, range.max, Describe(*node_)));
        return def;
    }
    double v = node_->get<double>();
    // Values out of range are replaced by the default, not clamped: with a default of 5 in [0,
    // 10], 12 gives 5 and an error. The default itself is not checked.
    if (v < range.min || v > range.max) {
        Error(fmt::format("expected a number in [{}, {}], got {}", range.min, range.max, v));
        return def;
    }
    return v;
}

constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr const char* kFloatExpected = "expected a number a float can hold (at most about 3.4e38 either way)";

float JsonCursor::Narrow(double v, double def) const {
    // 1e39 is a valid double but no float can hold it, and such a cast is undefined in C++, so it
    // is stopped here and def returned.
    if (v >= -kFloatMax && v <= kFloatMax) return static_cast<float>(v);
    Error(fmt::format("{}, got {}", kFloatExpected, v));
    return static_cast<float>(def);
}

float JsonCursor::AsFloat() const { return Required("a number") ? AsFloat(0.0f) : 0.0f; }
float JsonCursor::AsFloat(float def) const { return Narrow(AsDouble(def), def); }

int JsonCursor::AsInt() const {
    if (!Required("a whole number")) return 0;
    return AsInt(0);
}

int JsonCursor::AsInt(int def) const {
    return AsInt(def, Range{static_cast<double>(std::numeric_limits<int>::min()),
                            static_cast<double>(std::numeric_limits<int>::max())});
}

int JsonCursor::AsInt(Range range) const {
    if (!Required(fmt::format("a whole number in [{}, {}]", range.min, range.max).c_str()))
        return static_cast<int>(range.min);
    return AsInt(static_cast<int>(range.min), range);
}

int JsonCursor::AsInt(int def, Range range) const {
    if (!node_) return def;
    // A float without a fraction counts as whole: 3.0 is read as 3, while 3.5 is an error.
    const bool whole = node_->is_number_integer() ||
                       (node_->is_number_float() && std::floor(node_->get<double>()) == node_->get<double>());
    const bool fullRange = range.min <= std::numeric_limits<int>::min() && range.max >= std::numeric_limits<int>::max();
    const std::string expected =
        fullRange ? std::string("a whole number") : fmt::format("a whole number in [{}, {}]", range.min, range.max);
    if (!whole) {
        Error(fmt::format("expected {}, got {}", expected, Describe(*node_)));
        return def;
    }
    double v = node_->get<double>();
    // The int limits are tested besides the range, since a range may be wider than int and the
    // cast below needs a value that fits. With no range given, 3000000000 is reported as not being
    // a 32-bit whole number.
    if (v < range.min || v > range.max || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        Error(fmt::format("expected {}, got {}", fullRange ? "a 32-bit whole number" : expected, Describe(*node_)));
        return def;
    }
    return static_cast<int>(v);
}

bool JsonCursor::AsBool() const { return Required("true or false") && AsBool(false); }

bool JsonCursor::AsBool(bool def) const {
    if (!node_) return def;
    if (!node_->is_boolean()) {
        Error(fmt::format("expected true or false, got {}", Describe(*node_)));
        return def;
    }
    return node_->get<bool>();
}

std::string JsonCursor::AsString() const {
    if (!Required("a string")) return {};
    return AsString(std::string());
}

std::string JsonCursor::AsString(std::string def) const {
    if (!node_) return def;
    if (!node_->is_string()) {
        Error(fmt::format("expected a string, got {}", Describe(*node_)));
        return def;
    }
    return node_->get<std::string>();
}

// Callers must check node_ first, as it is used here without a test. A false return may leave out
// partly filled, so callers then drop it and return their default.
template <int N>
bool JsonCursor::Numbers(float* out, const char* expected) const {
    if (!node_->is_array()) {
        Error(fmt::format("expected {}, got {}", expected, Describe(*node_)));
        return false;
    }
    if (node_->size() != N) {
        Error(fmt::format("expected {}, got {}", expected, node_->size()));
        return false;
    }
    // The loop goes on after a bad element, so each bad one gets an error at its own index.
    bool good = true;
    for (int i = 0; i < N; ++i) {
        const json& e = (*node_)[i];
        // A null element also ends up here: indexing gives a cursor without a node, but Error
        // needs only its path.
        if (!e.is_number()) {
            (*this)[static_cast<size_t>(i)].Error(fmt::format("expected a number, got {}", Describe(e)));
            good = false;
        } else if (std::abs(e.get<double>()) > kFloatMax) {
            (*this)[static_cast<size_t>(i)].Error(fmt::format("{}, got {}", kFloatExpected, e.get<double>()));
            good = false;
        } else {
            out[i] = e.get<float>();
        }
    }
    return good;
}

Vec2 JsonCursor::AsVec2() const { return Required("2 numbers") ? AsVec2(Vec2(0.0f)) : Vec2(0.0f); }
Vec2 JsonCursor::AsVec2(const Vec2& def) const {
    float v[2];
    // v is not initialised and is read only when Numbers has filled all of it.
    return node_ && Numbers<2>(v, "2 numbers") ? Vec2(v[0], v[1]) : def;
}

Vec3 JsonCursor::AsVec3() const { return Required("3 numbers") ? AsVec3(Vec3(0.0f)) : Vec3(0.0f); }
Vec3 JsonCursor::AsVec3(const Vec3& def) const {
    float v[3];
    return node_ && Numbers<3>(v, "3 numbers") ? Vec3(v[0], v[1], v[2]) : def;
}

static constexpr const char* kColourExpected = "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")";

Vec4 JsonCursor::AsColor() const { return Required(kColourExpected) ? AsColor(Vec4(0, 0, 0, 1)) : Vec4(0, 0, 0, 1); }

Vec4 JsonCursor::AsColor(const Vec4& def) const {
    if (!node_) return def;
    if (node_->is_string()) {
        Vec4 c;
        if (ParseHexColour(node_->get_ref<const std::string&>(), c)) return c;
    } else if (node_->is_array() && (node_->size() == 3 || node_->size() == 4)) {
        // Alpha starts at 1, so three components give an opaque colour.
        Vec4 c(0, 0, 0, 1);
        bool good = true;
        for (size_t i = 0; i < node_->size(); ++i) {
            const json& e = (*node_)[i];
            if (!e.is_number() || e.get<double>() < 0.0 || e.get<double>() > 1.0) {
                (*this)[i].Error(fmt::format("expected a colour component in [0, 1], got {}", Describe(e)));
                good = false;
            } else {
                c[static_cast<int>(i)] = e.get<float>();
            }
        }
        // Returns with the errors of single components already added, so the general one below is
        // not put on top.
        return good ? c : def;
    }
    Error(fmt::format("expected {}, got {}", kColourExpected,
                      node_->is_array() ? fmt::format("{} numbers", node_->size()) : Describe(*node_)));
    return def;
}

int JsonCursor::AsEnum(std::initializer_list<std::string_view> names) const {
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    if (!Required(("one of " + list).c_str())) return 0;
    return AsEnum(names, 0);
}

int JsonCursor::AsEnum(std::initializer_list<std::string_view> names, int def) const {
    if (!node_) return def;
    if (node_->is_string()) {
        int i = 0;
        for (std::string_view n : names) {
            // The result is the position in names, so their order must match the meaning the
            // caller gives to 0, 1, 2 and on. Letter case counts.
            if (node_->get_ref<const std::string&>() == n) return i;
            ++i;
        }
    }
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    Error(fmt::format("expected one of {}, got {}", list, Describe(*node_)));
    return def;
}

std::vector<JsonCursor> JsonCursor::Items() const {
    if (!Required("an array")) return {};
    return ItemsOrEmpty();
}

std::vector<JsonCursor> JsonCursor::ItemsOrEmpty() const {
    std::vector<JsonCursor> out;
    if (!node_) return out;
    if (!node_->is_array()) {
        Error(fmt::format("expected an array, got {}", Describe(*node_)));
        return out;
    }
    out.reserve(node_->size());
    // A null element still gives a cursor, with no node, so positions in the result match those in
    // the array.
    for (size_t i = 0; i < node_->size(); ++i) out.push_back((*this)[i]);
    return out;
}

std::vector<std::pair<std::string, JsonCursor>> JsonCursor::Members() const {
    std::vector<std::pair<std::string, JsonCursor>> out;
    if (!Required("an object")) return out;
    if (!node_->is_object()) {
        Error(fmt::format("expected an object, got {}", Describe(*node_)));
        return out;
    }
    // The json type keeps members sorted by key, so they come in that order and not the file's.
    // Going through operator[] gives each cursor its escaped path and treats null as missing.
    for (auto it = node_->begin(); it != node_->end(); ++it) out.emplace_back(it.key(), (*this)[it.key()]);
    return out;
}

void JsonCursor::ExpectOnlyKeys(std::initializer_list<std::string_view> known) const {
    // Anything but an object passes without an error, as this looks only for misspelt or extra
    // members.
    if (!node_ || !node_->is_object()) return;
    for (auto it = node_->begin(); it != node_->end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found |= (k == it.key());
        if (!found) Error(fmt::format("unknown member \"{}\"", it.key()));
    }
}

// ---- reader ----

ContentReader::ContentReader(std::string fileName, int maxDepth) : fileName_(std::move(fileName)), maxDepth_(maxDepth) {}
ContentReader::~ContentReader() = default;
// Cursors hold the address of the reader that made them, so they must be fetched again from root
// after a move.
ContentReader::ContentReader(ContentReader&&) noexcept = default;
ContentReader& ContentReader::operator=(ContentReader&&) noexcept = default;

bool ContentReader::Parse(std::string_view text) {
    // The old document goes first, so a failed parse leaves none behind; cursors into it become
    // invalid. Errors of earlier parses stay in the list.
    document_.reset();
    // The depth is checked on the raw text, so input nested too deeply is turned away before the
    // parser sees it.
    if (size_t at = FindTooDeep(text, maxDepth_); at != std::string_view::npos) {
        auto [line, column] = LineAndColumn(text, at);
        AddError("", fmt::format("nested deeper than {} levels (line {}, column {})", maxDepth_, line, column));
        return false;
    }
    json doc;
    if (auto error = ParseJsonText(text, doc)) {
        AddError(error->path, std::move(error->message));
        return false;
    }
    document_ = std::make_unique<json>(std::move(doc));
    return true;
}

bool ContentReader::ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AddError("", "cannot read the file (" + path + ")");
        document_.reset();
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str());
}

// A document that is just null acts as a missing root, so reads with defaults still work on it.
JsonCursor ContentReader::root() { return JsonCursor(this, document_ && !document_->is_null() ? document_.get() : nullptr, ""); }

std::string ContentReader::ErrorReport() const {
    std::string out;
    for (const ContentError& e : errors_) {
        if (!out.empty()) out += '\n';
        out += e.ToString();
    }
    return out;
}

void ContentReader::AddError(const std::string& path, std::string message) {
    // A value may be read more than once; the same message at the same path is kept once.
    for (const ContentError& e : errors_)
        if (e.path == path && e.message == message) return;
    errors_.push_back({fileName_, path, std::move(message)});
}

}  // namespace engine::content
