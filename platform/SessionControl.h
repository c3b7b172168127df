#pragma once
// Port: ending the Windows session, with the shutdown privilege enabled for the process first.

namespace platform {

enum class SessionEnd { LogOff, Restart };

class SessionControl {
 public:
  virtual ~SessionControl() = default;
  // Asks for the end of the session; with force, programs are closed without asking to save.
  // False when the system refused.
  virtual bool EndSession(SessionEnd how, bool force) = 0;
};

}  // namespace platform
