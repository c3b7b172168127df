#pragma once

namespace base {

// The common root of objects that a list or an owner holds polymorphically.
class TObject {
 public:
  virtual ~TObject() = default;
};

}  // namespace base
