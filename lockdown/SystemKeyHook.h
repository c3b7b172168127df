#pragma once
// Port: the low-level keyboard hook that keeps the system's shortcuts from the patient (see
// SystemKeys.h for what it swallows). It runs on a thread of its own; the system removes such
// a hook without a word when its thread is slow to answer, so the lock-down asks after it on
// every tick and installs it again.

#include "keyhook/HookRec.h"

namespace lockdown {

class SystemKeyHook {
 public:
  virtual ~SystemKeyHook() = default;
  // Starts the hook's thread and installs the hook; the releases it swallows are added to the
  // record's count. False when the system refused the hook (the thread stays, to try again).
  virtual bool Start(keyhook::THookRec& record) = 0;
  // Whether the hook is still installed as far as the last check could tell.
  virtual bool Installed() = 0;
  // Installs the hook afresh; false when the system refused.
  virtual bool Reinstall() = 0;
  // Removes the hook and ends its thread.
  virtual void Stop() = 0;
};

}  // namespace lockdown
