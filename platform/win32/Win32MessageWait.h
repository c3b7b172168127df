#pragma once
// The window thread's waits: for objects to be signalled, handling the thread's messages all
// the while, so that no window of the thread stops answering however long the wait lasts.

#include <windows.h>

namespace platform::win32 {

// What a wait does with keyboard and mouse input. Sent messages, painting, timers and posted
// messages are handled either way.
enum class WaitInput {
  Held,     // left in the queue for after the wait: nothing the user does runs in the middle
  Handled,  // handled as it comes (for long waits while the main window takes no input)
};

inline constexpr int kWaitTimedOut = -1;
inline constexpr int kWaitFailed = -2;

// Waits until one of the count handles is signalled (its index), the time is up (kWaitTimedOut;
// a negative timeoutMs never runs out) or the wait fails (kWaitFailed). With no handles it
// handles messages until the time is up. A quit message that comes meanwhile is posted again
// when the wait ends, for the message loop.
int WaitHandlingMessages(const HANDLE* handles, DWORD count, int timeoutMs, WaitInput input);

// Handles the messages waiting now, as a wait does, when none were handled for a while: work
// that finds what it waits for ready at once calls it, so a run of such waits keeps the
// windows answering too.
void HandleMessagesNow(WaitInput input);

}  // namespace platform::win32
