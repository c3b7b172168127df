#include "platform/CallbackErrors.h"

#include <stdexcept>

namespace platform {
namespace {

std::function<void(const std::exception&)>& Handler() {
  static std::function<void(const std::exception&)> handler;
  return handler;
}

}  // namespace

void SetCallbackErrorHandler(std::function<void(const std::exception&)> handler) {
  Handler() = std::move(handler);
}

void ReportUnknownCallbackError() noexcept {
  try {
    ReportCallbackError(std::runtime_error("An unexpected error occurred."));
  } catch (...) {
  }
}

void ReportCallbackError(const std::exception& error) noexcept {
  try {
    if (Handler()) Handler()(error);
  } catch (...) {
  }
}

}  // namespace platform
