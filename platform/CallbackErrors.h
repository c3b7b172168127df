#pragma once
// Callbacks that the system calls (timers, hooks, window procedures) must not let an exception
// through. They hand it here; the windowing layer installs the handler that shows it in the
// standard error box. Without a handler the exception is dropped.

#include <exception>
#include <functional>

namespace platform {

void SetCallbackErrorHandler(std::function<void(const std::exception&)> handler);
void ReportCallbackError(const std::exception& error) noexcept;
// For what escapes and is no std::exception.
void ReportUnknownCallbackError() noexcept;

// Runs a callback body (an event handler, a timer, a hook, a window procedure's work): an
// exception that escapes ends only that body and is reported; nothing crosses into the system.
template <class Body>
void GuardCallback(Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    ReportCallbackError(e);
  } catch (...) {
    ReportUnknownCallbackError();
  }
}

}  // namespace platform
