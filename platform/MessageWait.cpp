#include "platform/MessageWait.h"

namespace platform {
namespace {

thread_local int waits = 0;

}  // namespace

bool InMessageWait() {
  return waits > 0;
}

MessageWaitScope::MessageWaitScope() {
  ++waits;
}

MessageWaitScope::~MessageWaitScope() {
  --waits;
}

}  // namespace platform
