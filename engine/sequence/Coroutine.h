#pragma once
// The C++20 coroutine library types. The web toolchain's standard library (Emscripten 3.1.6)
// ships them only as std::experimental; its compiler accepts those for co_await.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
