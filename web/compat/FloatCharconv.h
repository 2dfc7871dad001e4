#pragma once
// Included into every C++ file of the browser build (cmake/Web.cmake). The standard library of
// Emscripten 3.1.6 (libc++ 13) has std::to_chars and std::from_chars for integers only; these
// give the floating-point forms the game uses the same results through the C library:
// shortest text that reads back to the same value, and a strict parse of decimal text.
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

namespace hideseek_web {
template <class T>
inline from_chars_result ParseFloating(const char* first, const char* last, T& value) {
    // from_chars takes no leading white space, no '+', no hex and no "inf" or "nan" words.
    const char* p = first;
    if (p < last && *p == '-') ++p;
    bool digits = false;
    while (p < last && *p >= '0' && *p <= '9') ++p, digits = true;
    if (p < last && *p == '.') {
        ++p;
        while (p < last && *p >= '0' && *p <= '9') ++p, digits = true;
    }
    if (!digits) return {first, errc::invalid_argument};
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '-' || *q == '+')) ++q;
        if (q < last && *q >= '0' && *q <= '9') {
            while (q < last && *q >= '0' && *q <= '9') ++q;
            p = q;
        }
    }
    const string text(first, p);
    errno = 0;
    const long double v = strtold(text.c_str(), nullptr);
    value = static_cast<T>(v);
    if (errno == ERANGE) return {p, errc::result_out_of_range};
    return {p, errc()};
}

template <class T>
inline to_chars_result FormatFloating(char* first, char* last, T value) {
    char buf[64];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (static_cast<T>(strtod(buf, nullptr)) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}
}  // namespace hideseek_web

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return hideseek_web::ParseFloating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return hideseek_web::ParseFloating(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return hideseek_web::FormatFloating(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return hideseek_web::FormatFloating(first, last, value);
}

}  // namespace std

#endif
#endif
