#include "kestro/server/Faults.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/Strings.h"

namespace kestro {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The first word of text, which loses it and the blanks after it.
std::string_view Word(std::string_view& text) {
  const size_t blank = text.find(' ');
  const std::string_view word = text.substr(0, blank);
  text = blank == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(blank));
  return word;
}

bool ToInt(std::string_view text, int& value) {
  if (text.size() > 7 || !base::IsDigits(text)) return false;
  value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return true;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.append("\r\n");
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

bool ParseFaultRule(std::string_view line, FaultRule& rule, std::string& error) {
  rule = FaultRule();
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    error = "a fault rule needs 'TARGET: ACTION'";
    return false;
  }
  rule.target = std::string(TrimBlanks(line.substr(0, colon)));
  std::string_view rest = TrimBlanks(line.substr(colon + 1));
  if (rule.target.empty()) {
    error = "a fault rule needs a target";
    return false;
  }
  std::string_view action = Word(rest);
  if (action == "after") {
    if (!ToInt(Word(rest), rule.after)) {
      error = "'after' needs a count";
      return false;
    }
    action = Word(rest);
  }
  if (action == "times") {
    if (!ToInt(Word(rest), rule.times)) {
      error = "'times' needs a count";
      return false;
    }
    action = Word(rest);
  }
  if (action == "delay") {
    rule.action = FaultRule::Action::Delay;
    if (!ToInt(rest, rule.delayMs)) {
      error = "'delay' needs milliseconds";
      return false;
    }
  } else if (action == "close") {
    rule.action = FaultRule::Action::Close;
  } else if (action == "close-mid-reply") {
    rule.action = FaultRule::Action::CloseMidReply;
  } else if (action == "reset") {
    rule.action = FaultRule::Action::Reset;
  } else if (action == "no-callback") {
    rule.action = FaultRule::Action::NoCallback;
  } else if (action == "server-error") {
    rule.action = FaultRule::Action::ServerError;
    rule.text = rest.empty() ? "injected fault" : std::string(rest);
  } else if (action == "reply") {
    rule.action = FaultRule::Action::Reply;
    rule.text = Unescape(rest);
  } else if (action == "segment1") {
    rule.action = FaultRule::Action::Segment1;
    rule.text = std::string(rest);
  } else {
    error = "unknown fault action '" + std::string(action) + "'";
    return false;
  }
  return true;
}

std::string FaultPlan::Describe() const {
  std::string out;
  auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ",") + part; };
  if (delayMs > 0) add("delay " + std::to_string(delayMs));
  if (close) add("close");
  if (closeMidReply) add("close-mid-reply");
  if (noCallback) add("no-callback");
  if (reset) add("reset");
  if (serverError) add("server-error");
  if (reply) add("reply");
  if (segment1) add("segment1");
  return out;
}

void Faults::AddRule(std::string_view line) {
  FaultRule rule;
  std::string error;
  if (!ParseFaultRule(line, rule, error)) throw std::invalid_argument(error);
  std::lock_guard lock(mutex_);
  fixed_.push_back(std::move(rule));
}

void Faults::SetControlFile(std::string path) {
  std::lock_guard lock(mutex_);
  controlPath_ = std::move(path);
}

void Faults::ReloadControlFile() {
  if (controlPath_.empty()) return;
  // A rewrite with the same text (a new file put in place) also arms the counters again.
  struct stat info {};
  std::string stamp;
  if (::stat(controlPath_.c_str(), &info) == 0)
    stamp = std::to_string(info.st_ino) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
            std::to_string(info.st_mtim.tv_nsec);
  std::ifstream in(controlPath_, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  std::string text = content.str();
  if (text.size() > 65536) text.resize(65536);  // a control file is a few lines
  text = stamp + "\n" + text;
  if (text == controlContent_) return;
  controlContent_ = text;
  text.erase(0, stamp.size() + 1);
  controlled_.clear();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    FaultRule rule;
    std::string error;
    if (ParseFaultRule(trimmed, rule, error)) controlled_.push_back(std::move(rule));
  }
}

void Faults::Apply(std::vector<FaultRule>& rules, const std::string& target, FaultPlan& plan) {
  for (FaultRule& rule : rules) {
    const bool matches = rule.target == target || (rule.target == "*" && target != "handshake");
    if (!matches || rule.times == 0) continue;
    if (rule.after > 0) {
      --rule.after;
      continue;
    }
    if (rule.times > 0) --rule.times;
    switch (rule.action) {
      case FaultRule::Action::Delay:
        plan.delayMs += rule.delayMs;
        break;
      case FaultRule::Action::Close:
        plan.close = true;
        break;
      case FaultRule::Action::CloseMidReply:
        plan.closeMidReply = true;
        break;
      case FaultRule::Action::Reset:
        plan.reset = true;
        break;
      case FaultRule::Action::NoCallback:
        plan.noCallback = true;
        break;
      case FaultRule::Action::ServerError:
        plan.serverError = rule.text;
        break;
      case FaultRule::Action::Reply:
        plan.reply = rule.text;
        break;
      case FaultRule::Action::Segment1:
        plan.segment1 = rule.text;
        break;
    }
  }
}

FaultPlan Faults::Take(const std::string& target) {
  std::lock_guard lock(mutex_);
  ReloadControlFile();
  FaultPlan plan;
  Apply(fixed_, target, plan);
  Apply(controlled_, target, plan);
  return plan;
}

}  // namespace kestro
