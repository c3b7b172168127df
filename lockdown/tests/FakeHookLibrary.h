#pragma once
// A hook library for tests: each way of failing can be chosen, and every call is logged.

#include <string>
#include <vector>

#include "lockdown/HookLibrary.h"

namespace lockdown::testing {

class FakeHookLibrary : public HookLibrary {
 public:
  bool Load(const std::string& fileName) override {
    log.push_back("Load " + fileName);
    loaded = loads;
    return loads;
  }
  bool BindEntryPoints() override {
    log.push_back("Bind");
    return loaded && hasEntryPoints;
  }
  void Free() override {
    log.push_back("Free");
    loaded = false;
  }
  keyhook::THookRec* GetHookRecPointer() override {
    log.emplace_back("GetHookRecPointer");
    return mapsRecord ? &record : nullptr;
  }
  keyhook::HookRecFault RecordFault() override {
    return mapsRecord ? keyhook::HookRecFault::None : fault;
  }
  void StartKeyboardHook() override {
    log.push_back("Start");
    if (record.HookHandle == 0 && acceptsHook) record.HookHandle = 0x4711;
  }
  void StopKeyboardHook() override {
    log.push_back("Stop");
    record.HookHandle = 0;
  }

  bool loads = true;
  bool hasEntryPoints = true;
  bool mapsRecord = true;
  bool acceptsHook = true;
  keyhook::HookRecFault fault = keyhook::HookRecFault::None;  // said when the record is missing
  bool loaded = false;
  keyhook::THookRec record{0xDEAD, 0xBEEF, 0, 33};
  std::vector<std::string> log;
};

}  // namespace lockdown::testing
