// Synonyms: items marked by their characters, hidden at no height when asked.

#include "listctrls/ListBox.h"

#include "base/Exception.h"

namespace listctrls {

void TKXListBox::SetHideSynonyms(bool value) {
  if (value == hideSynonyms_) return;
  if (value) {
    if (!longList_) throw base::Exception("Hide Synonyms only allowed on Long Lists");
    if (synonymChars_.empty()) synonymChars_ = "<>";
    style_ = TListBoxStyle::lbOwnerDrawVariable;
    hideSynonyms_ = true;
    Remeasure();
  } else {
    SetStyle(TListBoxStyle::lbStandard);
  }
}

void TKXListBox::SetSynonymChars(const std::string& chars) {
  synonymChars_ = chars;
  if (chars.empty()) {
    SetHideSynonyms(false);
  } else if (hideSynonyms_) {
    SetHideSynonyms(false);
    SetHideSynonyms(true);
  }
}

bool TKXListBox::IsSynonym(const std::string& text) const {
  if (!hideSynonyms_ || synonymChars_.empty()) return false;
  bool result = true;
  for (char c : synonymChars_)
    if (text.find(c) == std::string::npos) result = false;
  if (OnSynonymCheck) OnSynonymCheck(text, result);
  return result;
}

int TKXListBox::MeasureItem(const std::string& shown) const {
  if (hideSynonyms_ && IsSynonym(shown)) return 0;
  return native_.ItemHeight();
}

}  // namespace listctrls
