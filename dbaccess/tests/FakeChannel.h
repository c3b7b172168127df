#pragma once
// A broker stand-in for the component tests: records each call and answers with the next
// scripted reply.

#include <deque>
#include <stdexcept>

#include "dbaccess/RpcChannel.h"

namespace dbaccess::testing {

class FakeChannel : public RpcChannel {
 public:
  void PrepareForCall() override { ++prepared; }
  const base::TStringList& Call(const RpcCall& call) override {
    calls.push_back(call);
    if (failNext) {
      failNext = false;
      throw std::runtime_error("connection lost");
    }
    results_.Clear();
    if (!replies.empty()) {
      results_ = replies.front();
      replies.pop_front();
    }
    return results_;
  }
  std::string CallForText(const RpcCall& call) override {
    const base::TStringList& lines = Call(call);
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) {
      if (i > 0) text += "\r\n";
      text += lines[i];
    }
    return text;
  }
  const base::TStringList& Results() const override { return results_; }

  void Reply(std::initializer_list<std::string> lines) { replies.emplace_back(lines); }

  // The subscripts and values of list parameter index of the last call.
  std::vector<std::pair<std::string, std::string>> LastList(size_t index = 0) const {
    return calls.back().params.at(index).list;
  }

  std::deque<base::TStringList> replies;
  std::vector<RpcCall> calls;
  int prepared = 0;
  bool failNext = false;

 private:
  base::TStringList results_;
};

using Subs = std::vector<std::pair<std::string, std::string>>;

// The value sent under a subscript, or "-" when it was not sent.
inline std::string Sent(const Subs& list, const std::string& subscript) {
  for (const auto& [sub, value] : list)
    if (sub == subscript) return value;
  return "-";
}

}  // namespace dbaccess::testing
