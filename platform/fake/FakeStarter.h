#pragma once
// Shell starts for tests: records each request; a file can be made to fail with an error, and
// a test can act at the moment a program "runs".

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
