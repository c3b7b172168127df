#pragma once
// The 216 value lines of an interview's results, in the order the interview program writes
// them: each line's label, the field of file 604 that takes it, and what the field accepts.
// The server's data dictionary builds file 604 from this table, and the interview stand-in
// uses it to write answers the server's validator accepts, so it stays free of any database
// and builds on every platform.

#include <string>
#include <vector>

namespace kestro::dd {

enum class FieldType {
  FreeText,        // a text of minLength to maxLength characters, no "^" or control characters
  Number,          // a decimal number from low to high with at most `decimals` fraction digits
  Date,            // a calendar date
  Set,             // one of a set of codes (or its meaning)
  YesNo,           // Y, YES, N or NO; stored as 1 or 0
  Pointer,         // an entry of another file: a backquote and its entry number, or its name
  WordProcessing,  // lines of text
};

const char* TypeName(FieldType type);

struct AnswerField {
  int line = 0;       // 1 to 216: index of the value line in the results file
  std::string field;  // field number in file 604
  std::string label;  // piece 1 of the line
  FieldType type = FieldType::FreeText;
  int minLength = 0;  // free text
  int maxLength = 0;
  double low = 0;  // numbers
  double high = 0;
  int decimals = 0;
  std::string codes;       // sets: "code:MEANING;code:MEANING"
  std::string pointsTo;    // pointers: the file pointed to
  std::string question;    // the question as asked; the field's help
  std::string sample;      // an answer the validator accepts (empty for lines taken from the input)
  bool fromInput = false;  // lines 1 to 8 repeat the value of the input file's line of this field
  bool essential = false;  // a refused value here makes the workstation delete the record
};

// All 216 lines, line 1 first.
const std::vector<AnswerField>& AnswerFields();

// The line of a field number, or null.
const AnswerField* AnswerFieldFor(const std::string& field);

}  // namespace kestro::dd
