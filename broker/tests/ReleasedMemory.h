#pragma once
// Watches the memory the program gives back to the heap: while a watch is on, every released
// block is searched for the watched texts. A text still found there was freed without being
// wiped. The program's operator new and delete are replaced for this, so link this file only
// into a test program of its own.

#include <string_view>
#include <vector>

namespace broker::testing {

class ReleasedMemoryWatch {
 public:
  // Texts of at least 16 characters, so that no string keeps them inside itself.
  explicit ReleasedMemoryWatch(std::vector<std::string_view> texts);
  ~ReleasedMemoryWatch();
  ReleasedMemoryWatch(const ReleasedMemoryWatch&) = delete;
  ReleasedMemoryWatch& operator=(const ReleasedMemoryWatch&) = delete;

  // Ends the watch; what was seen stays readable.
  void Stop();
  // How many released blocks held each text, in the order given.
  std::vector<int> Sightings() const;

 private:
  std::vector<std::string_view> texts_;
};

}  // namespace broker::testing
