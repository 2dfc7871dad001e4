#include "engine/content/JsonText.h"

#include <vector>

#include <nlohmann/json.hpp>

namespace engine::content {

namespace {

using nlohmann::json;

// Follows the parser through the document to learn the JSON pointer of the value it fails on.
// Runs only after a failed parse, so the good path parses once.
class PathFinder {
public:
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const std::string&) { return Value(); }
    bool string(std::string&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) {
        Value();
        frames_.push_back({false, 0, {}});
        return true;
    }
    bool key(std::string& k) {
        frames_.back().key = k;
        return true;
    }
    bool end_object() { return End(); }
    bool start_array(std::size_t) {
        Value();
        frames_.push_back({true, 0, {}});
        return true;
    }
    bool end_array() { return End(); }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception&) {
        token_ = token;
        path_.clear();
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            // Enclosing arrays have counted the element being read; the innermost one has not.
            if (f.array) path_ += "/" + std::to_string(i + 1 == frames_.size() ? f.next : f.next - 1);
            else path_ += "/" + Escape(f.key);
        }
        return false;
    }

    const std::string& path() const { return path_; }
    const std::string& token() const { return token_; }

private:
    struct Frame {
        bool array;
        size_t next;      // elements of an array seen so far
        std::string key;  // member of an object being read
    };
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
        return true;
    }
    bool End() {
        frames_.pop_back();
        return true;
    }
    static std::string Escape(const std::string& key) {
        std::string out;
        for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        return out;
    }
    std::vector<Frame> frames_;
    std::string path_, token_;
};

}  // namespace

std::optional<JsonTextError> ParseJsonText(std::string_view text, json& out) {
    out = nullptr;
    try {
        out = json::parse(text.begin(), text.end());
        return std::nullopt;
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error"
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        return JsonTextError{"", "not valid JSON: " + what};
    } catch (const json::exception&) {
        // A number beyond the range of a double: find where it is.
        PathFinder finder;
        json::sax_parse(text.begin(), text.end(), &finder);
        return JsonTextError{finder.path(), "expected a number a double can hold (at most about 1.8e308 either way), got " +
                                                finder.token()};
    }
}

}  // namespace engine::content
