#pragma once
// Shell starts for tests: records each request; a file can be made to fail with an error, and
// a test can act at the moment a program "runs".

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/InstanceLock.h"
#include "platform/Starter.h"

namespace platform::fake {

class FakeStarter : public Starter {
 public:
  int Start(const StartRequest& request) override {
    requests.push_back(request);
    auto it = errors.find(request.file);
    if (it != errors.end()) return it->second;
    if (whileRunning) whileRunning(request);
    return 0;
  }
  // A kept start that does not wait "runs" at once; one to be waited on runs in the wait.
  int StartKept(const StartRequest& request, StartedRef& started) override {
    requests.push_back(request);
    auto it = errors.find(request.file);
    if (it != errors.end()) return it->second;
    started = kept.size() + 1;
    kept.push_back(request);
    if (!request.wait && whileRunning) whileRunning(request);
    return 0;
  }
  // The first program ends, unless endsFirst names the second for this wait (taken from the
  // front, one per wait).
  int WaitFirstEnded(StartedRef first, StartedRef second) override {
    waits.push_back({first, second});
    if (first != 0 && whileRunning) whileRunning(kept[first - 1]);
    if (!endsFirst.empty()) {
      const int ended = endsFirst.front();
      endsFirst.pop_front();
      return ended;
    }
    return first == 0 && second != 0 ? 1 : 0;
  }
  void Release(StartedRef started) override { released.push_back(started); }
  // The request of a kept start.
  const StartRequest& Kept(StartedRef started) const { return kept.at(started - 1); }

  std::deque<int> endsFirst;
  std::vector<std::pair<StartedRef, StartedRef>> waits;
  std::vector<StartedRef> released;
  std::vector<StartRequest> kept;
  std::map<std::string, int> errors;  // file -> the shell's error number
  std::vector<StartRequest> requests;
  std::function<void(const StartRequest&)> whileRunning;
};

class FakeInstanceLock : public InstanceLock {
 public:
  bool Acquire(const std::string& name) override {
    names.push_back(name);
    return !heldElsewhere;
  }
  bool heldElsewhere = false;
  std::vector<std::string> names;
};

}  // namespace platform::fake
