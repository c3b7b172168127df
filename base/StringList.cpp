#include "base/StringList.h"

#include "base/Exception.h"
#include "base/Strings.h"

namespace base {

TStringList::TStringList(std::initializer_list<std::string> lines) {
  items_.reserve(lines.size());
  for (const auto& line : lines) items_.push_back({line, nullptr});
}

TStringList::TStringList(const TStringList& other) {
  *this = other;
}

TStringList& TStringList::operator=(const TStringList& other) {
  if (this == &other) return *this;
  std::vector<Item> copy;
  copy.reserve(other.items_.size());
  for (const auto& item : other.items_) copy.push_back({item.text, nullptr});
  items_ = std::move(copy);
  return *this;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(Format("List index out of bounds (%d)", index));
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].text;
}

void TStringList::SetStrings(int index, std::string value) {
  CheckIndex(index);
  items_[static_cast<size_t>(index)].text = std::move(value);
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].object.get();
}

void TStringList::SetObjects(int index, std::unique_ptr<TObject> object) {
  CheckIndex(index);
  items_[static_cast<size_t>(index)].object = std::move(object);
}

int TStringList::Add(std::string value) {
  return AddObject(std::move(value), nullptr);
}

int TStringList::AddObject(std::string value, std::unique_ptr<TObject> object) {
  items_.push_back({std::move(value), std::move(object)});
  return Count() - 1;
}

void TStringList::Insert(int index, std::string value) {
  if (index < 0 || index > Count())
    throw EListError(Format("List index out of bounds (%d)", index));
  items_.insert(items_.begin() + index, Item{std::move(value), nullptr});
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

void TStringList::AddStrings(const TStringList& other) {
  if (this == &other) {
    const TStringList copy(other);
    AddStrings(copy);
    return;
  }
  for (const auto& item : other.items_) items_.push_back({item.text, nullptr});
}

int TStringList::IndexOf(const std::string& value) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(items_[static_cast<size_t>(i)].text, value)) return i;
  }
  return -1;
}

std::string TStringList::Text() const {
  size_t size = 0;
  for (const auto& item : items_) size += item.text.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& item : items_) {
    text += item.text;
    text += "\r\n";
  }
  return text;
}

void TStringList::SetText(const std::string& text) {
  items_.clear();
  size_t start = 0;
  const size_t n = text.size();
  while (start < n) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = n;
    items_.push_back({text.substr(start, end - start), nullptr});
    if (end < n && text[end] == '\r') ++end;
    if (end < n && text[end] == '\n') ++end;
    start = end;
  }
}

std::vector<std::string> TStringList::ToVector() const {
  std::vector<std::string> out;
  out.reserve(items_.size());
  for (const auto& item : items_) out.push_back(item.text);
  return out;
}

}  // namespace base
