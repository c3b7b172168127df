#pragma once
// An ordered list of strings, each with an optional object that the list owns.

#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"

namespace base {

class TStringList {
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> lines);
  TStringList(const TStringList& other);             // copies the strings, not the objects
  TStringList& operator=(const TStringList& other);  // the same
  TStringList(TStringList&&) noexcept = default;
  TStringList& operator=(TStringList&&) noexcept = default;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  // Indexed access; an index outside 0..Count-1 raises EListError
  // "List index out of bounds (%d)" with the index.
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  void SetStrings(int index, std::string value);
  TObject* Objects(int index) const;
  void SetObjects(int index, std::unique_ptr<TObject> object);

  int Add(std::string value);
  int AddObject(std::string value, std::unique_ptr<TObject> object);
  void Insert(int index, std::string value);  // index may equal Count
  void Delete(int index);
  void Clear() { items_.clear(); }
  void Assign(const TStringList& other) { *this = other; }
  void AddStrings(const TStringList& other);

  // Position of the first string equal to value ignoring the case of a to z, or -1.
  int IndexOf(const std::string& value) const;

  // The lines joined, each followed by carriage return and line feed; setting splits at CR LF,
  // LF or CR, and a final line break does not start another line.
  std::string Text() const;
  void SetText(const std::string& text);

  std::vector<std::string> ToVector() const;

 private:
  struct Item {
    std::string text;
    std::unique_ptr<TObject> object;
  };
  void CheckIndex(int index) const;
  std::vector<Item> items_;
};

}  // namespace base
