#pragma once
// ParseJsonText: JSON text to a document without exceptions escaping. A syntax error gives
// "not valid JSON: parse error at line L, column C: ..." at the whole document; a number
// that no double can hold (1e999) gives the JSON pointer of that number, so the message
// can name where it is:
//   nlohmann::json doc;
//   if (auto error = engine::content::ParseJsonText(text, doc)) Report(error->path, error->message);
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine::content {

struct JsonTextError {
    std::string path;     // JSON pointer of the bad value, "" for the whole document
    std::string message;  // what was expected and what was found
};

// Nothing on success (out holds the document); otherwise the error (out is left null).
std::optional<JsonTextError> ParseJsonText(std::string_view text, nlohmann::json& out);

}  // namespace engine::content
