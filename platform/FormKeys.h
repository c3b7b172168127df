#pragma once
// What a window offers the keyboard and assistive technology, as data: its controls in tab
// order, each with the role a screen reader announces, the text that names it (the caption,
// or the label before it) and the mnemonic in that text. The Win32 forms take their captions
// from these tables, and the tests hold the real windows to them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Role {
  Label,  // static text; a mnemonic in it moves the focus to the control after it
  Text,   // static text that shows a value (a name, a server, a message)
  Edit,
  PasswordEdit,  // announced as protected: the characters are never read out
  Memo,          // read-only text of several lines
  ComboBox,
  List,
  Button,
  RadioButton,
  GroupBox,
  Progress,
  Picture,
};

struct ControlEntry {
  const char* name;  // the control's name in the code
  Role role;
  const char* text;  // caption, or for a field the label that names it
  bool tabStop;      // reached with Tab
};

// The default and cancel buttons of a window (Return and Escape); the same name twice when
// one button is both.
struct FormKeys {
  const char* form;
  std::span<const ControlEntry> controls;
  const char* defaultButton;
  const char* cancelButton;
};

// The text of the control `name`; empty when the table has none of that name.
const char* TextOf(std::span<const ControlEntry> controls, std::string_view name);

// The mnemonic of a caption, lower case: the character after the first single '&' ("&&" is an
// ampersand); 0 when there is none.
char Mnemonic(std::string_view text);

// The caption without its mnemonic marks, as a screen reader says it.
std::string SpokenText(std::string_view text);

// The mnemonics that more than one control (or menu title) of a window uses, each once, in
// the order they first clash.
std::vector<char> MnemonicClashes(std::span<const ControlEntry> controls,
                                  std::span<const char* const> menuTitles = {});

struct Box {
  int left, top, right, bottom;
};

// True when moving the focus from `from` to `to` goes backwards in reading order (rows top
// to bottom, each row left to right): `to` lies wholly above `from` without lying wholly to
// its right (a column to the right may start higher), or in the same row wholly to its left.
bool StepsBack(const Box& from, const Box& to);

}  // namespace platform
