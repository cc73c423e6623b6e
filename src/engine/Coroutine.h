#pragma once
// The one place that picks the coroutine header, so an older C++ library can be served later.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Veldane::Engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Veldane::Engine::coro
#else
#include <experimental/coroutine>
namespace Veldane::Engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Veldane::Engine::coro
#endif
