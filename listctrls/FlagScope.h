#pragma once
// Sets a flag for the length of a block and puts back what it was however the block ends: the
// list's "a data request is running" and the combo box's "the change comes from itself".

namespace listctrls {

class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = before_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool before_;
};

}  // namespace listctrls
