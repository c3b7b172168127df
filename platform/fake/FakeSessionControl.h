#pragma once
// Records each request to end the session.

#include <vector>

#include "platform/SessionControl.h"

namespace platform::fake {

class FakeSessionControl : public SessionControl {
 public:
  struct Request {
    SessionEnd how;
    bool force;
    bool operator==(const Request&) const = default;
  };
  bool EndSession(SessionEnd how, bool force) override {
    requests.push_back({how, force});
    return true;
  }
  std::vector<Request> requests;
};

}  // namespace platform::fake
