#pragma once
// A window thread that waits (for a server's reply, for a program to end) keeps handling its
// window messages, so that its windows paint, answer other programs and follow the desktop.
// Whatever those messages start runs in the middle of the work that waits. Each such wait
// counts itself here for as long as it lasts, so that work can tell it would interrupt
// another and wait or refuse instead; the rules are with the work itself.

namespace platform {

// True while this thread is inside a wait that handles window messages.
bool InMessageWait();

// Marks a wait that handles window messages while it lives. Tests hold one to play a message
// that arrives during a wait.
class MessageWaitScope {
 public:
  MessageWaitScope();
  ~MessageWaitScope();
  MessageWaitScope(const MessageWaitScope&) = delete;
  MessageWaitScope& operator=(const MessageWaitScope&) = delete;
};

}  // namespace platform
