#pragma once
// Utils::EnumUtils: count, values and parsing of an enumeration by its names.
//
// C++ keeps no names of enumeration values, so an enumeration that EnumUtils should know lists
// its values once, next to its declaration and in its namespace, in declaration order:
//   enum class GameParam : int32_t { Speed = 0, AngleLerpFactor = 1 };
//   UTILS_ENUM_NAMES(GameParam, Speed, AngleLerpFactor)
// Then:
//   EnumUtils::GetCount<GameParam>()            -> 2 (0 for a type that is no enumeration)
//   EnumUtils::GetValues<GameParam>()           -> {Speed, AngleLerpFactor}
//   EnumUtils::Parse<GameParam>("AngleLerpFactor") or Parse<GameParam>("1")
//                                               -> AngleLerpFactor; unknown -> std::invalid_argument
//   EnumUtils::TryParse<GameParam>("7", out)    -> false and GameParam{} when 7 is no value
//   EnumUtils::GetName(GameParam::Speed)        -> "Speed" (the number for an undefined value)
// Explicit values are kept (the list names the enumerators, the values come from them).
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Utils {

template <class E>
struct EnumTable {
    std::vector<E> values;
    std::vector<std::string> names;

    // names is the stringised list "A, B = 3, C" (anything after '=' is ignored).
    EnumTable(std::vector<E> v, std::string_view list) : values(std::move(v)) {
        size_t start = 0;
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            std::string_view item = list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            if (size_t eq = item.find('='); eq != std::string_view::npos) item = item.substr(0, eq);
            while (!item.empty() && (item.front() == ' ' || item.front() == '\n' || item.front() == '\t')) item.remove_prefix(1);
            while (!item.empty() && (item.back() == ' ' || item.back() == '\n' || item.back() == '\t')) item.remove_suffix(1);
            if (!item.empty()) names.emplace_back(item);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
};

namespace detail {
template <class E, class = void>
struct HasEnumTable : std::false_type {};
template <class E>
struct HasEnumTable<E, std::void_t<decltype(EnumTableOf(E{}))>> : std::true_type {};
}  // namespace detail

struct EnumUtils {
    // Number of values of E, worked out once per type; 0 when E is not an enumeration.
    template <class E>
    static int GetCount() {
        if constexpr (!std::is_enum_v<E>) {
            return 0;
        } else {
            static const int count = static_cast<int>(Table<E>().values.size());
            return count;
        }
    }

    // Every value of E in declaration order.
    template <class E>
    static const std::vector<E>& GetValues() { return Table<E>().values; }

    // The name of a defined value, or its number as text.
    template <class E>
    static std::string GetName(E value) {
        const auto& t = Table<E>();
        for (size_t i = 0; i < t.values.size(); ++i)
            if (t.values[i] == value) return t.names[i];
        return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
    }

    // The value whose name or number equals the text (surrounding spaces ignored); a text that
    // names no value throws std::invalid_argument.
    template <class E>
    static E Parse(std::string_view text) {
        E out{};
        if (!TryParse<E>(text, out))
            throw std::invalid_argument("Requested value '" + std::string(text) + "' was not found.");
        return out;
    }

    // False and E{} unless the text names, or the number is, a defined value of E.
    template <class E>
    static bool TryParse(std::string_view text, E& result) {
        result = E{};
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        const auto& t = Table<E>();
        for (size_t i = 0; i < t.values.size(); ++i)
            if (t.names[i] == text) { result = t.values[i]; return true; }
        long long number = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
        return TryParse<E>(number, result);
    }
    template <class E, class N, class = std::enable_if_t<std::is_integral_v<N>>>
    static bool TryParse(N number, E& result) {
        result = E{};
        for (E v : Table<E>().values)
            if (static_cast<long long>(static_cast<std::underlying_type_t<E>>(v)) == static_cast<long long>(number)) {
                result = v;
                return true;
            }
        return false;
    }

    // True when the value is one E declares.
    template <class E>
    static bool IsDefined(E value) {
        for (E v : Table<E>().values)
            if (v == value) return true;
        return false;
    }

private:
    template <class E>
    static const EnumTable<E>& Table() {
        static_assert(detail::HasEnumTable<E>::value,
                      "list the enumeration's values with UTILS_ENUM_NAMES next to its declaration");
        return EnumTableOf(E{});
    }
};

}  // namespace Utils

// Lists the enumerators of Enum (declaration order) for EnumUtils. Put it in the enumeration's
// namespace, right after the declaration.
#define UTILS_ENUM_NAMES(Enum, ...)                                                         \
    inline const ::Utils::EnumTable<Enum>& EnumTableOf(Enum) {                              \
        using enum Enum;                                                                    \
        static const ::Utils::EnumTable<Enum> table(std::vector<Enum>{__VA_ARGS__}, #__VA_ARGS__); \
        return table;                                                                       \
    }
