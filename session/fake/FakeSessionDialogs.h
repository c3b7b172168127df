#pragma once
// Message boxes for tests: every box shown is recorded with its kind and text; Yes/No
// questions take their answers from a queue (Yes when it is empty).

#include <deque>
#include <string>
#include <vector>

#include "session/SessionDialogs.h"

namespace session::fake {

class FakeSessionDialogs : public SessionDialogs {
 public:
  enum class Kind { Message, Error, Warning, WarningYesNo, Exception };
  struct Shown {
    Kind kind;
    std::string text;
  };

  void ShowMessage(const std::string& text) override { shown.push_back({Kind::Message, text}); }
  void ErrorDialog(const std::string& text) override { shown.push_back({Kind::Error, text}); }
  void Warning(const std::string& text) override { shown.push_back({Kind::Warning, text}); }
  bool WarningYesNo(const std::string& text) override {
    shown.push_back({Kind::WarningYesNo, text});
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowException(const std::exception& error) override {
    shown.push_back({Kind::Exception, error.what()});
  }

  // The texts shown, in order, of every kind.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Shown& s : shown) texts.push_back(s.text);
    return texts;
  }

  std::vector<Shown> shown;
  std::deque<bool> answers;  // answers to WarningYesNo, in order
};

}  // namespace session::fake
