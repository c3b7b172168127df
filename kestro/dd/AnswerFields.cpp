#include "kestro/dd/AnswerFields.h"

namespace kestro::dd {

const char* TypeName(FieldType type) {
  switch (type) {
    case FieldType::FreeText:
      return "FREE TEXT";
    case FieldType::Number:
      return "NUMERIC";
    case FieldType::Date:
      return "DATE";
    case FieldType::Set:
      return "SET OF CODES";
    case FieldType::YesNo:
      return "YES/NO";
    case FieldType::Pointer:
      return "POINTER";
    case FieldType::WordProcessing:
      return "WORD-PROCESSING";
  }
  return "";
}

namespace {

constexpr const char* kFrequency = "0:NEVER;1:RARELY;2:SOMETIMES;3:OFTEN;4:ALWAYS";
constexpr const char* kSeverity = "0:NONE;1:MILD;2:MODERATE;3:SEVERE";

// What the questions are about; the interview asks about each in several ways.
constexpr const char* kTopics[] = {
    "trouble sleeping",
    "feeling nervous",
    "drinking alcohol",
    "using tobacco",
    "feeling down",
    "losing interest in things",
    "conflicts at home",
    "trouble at work",
    "missing appointments",
    "physical pain",
    "headaches",
    "feeling alone",
    "worrying too much",
    "trouble concentrating",
    "feeling irritable",
    "changes in appetite",
    "using medication",
    "feeling hopeless",
    "nightmares",
    "avoiding people",
    "feeling tired",
    "problems with money",
    "feeling watched",
    "racing thoughts",
    "feeling guilty",
    "exercising",
};

// The eight ways a question is asked, in turn: its type and limits, the words around the
// topic, and an answer the validator takes.
struct QuestionShape {
  FieldType type;
  const char* codes;
  double low, high;
  int decimals;
  int minLength, maxLength;
  const char* before;
  const char* after;
  const char* sample;
};
constexpr QuestionShape kShapes[] = {
    {FieldType::Set, kFrequency, 0, 0, 0, 0, 0, "In the past 30 days, how often have you had ", "?",
     "2"},
    {FieldType::YesNo, "", 0, 0, 0, 0, 0, "Has ", " been a problem for you this week?", "Y"},
    {FieldType::Number, "", 0, 30, 0, 0, 0, "On how many of the past 30 days did you notice ", "?",
     "12"},
    {FieldType::Set, kSeverity, 0, 0, 0, 0, 0, "How much has ", " bothered you?", "1"},
    {FieldType::YesNo, "", 0, 0, 0, 0, 0, "Have you talked with anyone about ", "?", "NO"},
    {FieldType::Number, "", 0, 10, 1, 0, 0, "On a scale from 0 to 10, how strong is ", " today?",
     "7.5"},
    {FieldType::FreeText, "", 0, 0, 0, 1, 60, "In a few words, what helps you with ", "?",
     "TALKING TO FRIENDS"},
    {FieldType::Date, "", 0, 0, 0, 0, 0, "When did you last notice ", "?", "1/15/2024"},
};

AnswerField Question(int q) {
  const std::string topic = kTopics[(q - 1) % (sizeof kTopics / sizeof kTopics[0])];
  const QuestionShape& shape = kShapes[(q - 1) % (sizeof kShapes / sizeof kShapes[0])];
  AnswerField f;
  f.line = q + 10;
  f.field = std::to_string(100 + q);
  f.label = "Q" + std::to_string(q);
  f.type = shape.type;
  f.codes = shape.codes;
  f.low = shape.low;
  f.high = shape.high;
  f.decimals = shape.decimals;
  f.minLength = shape.minLength;
  f.maxLength = shape.maxLength;
  f.question = shape.before + topic + shape.after;
  f.sample = shape.sample;
  return f;
}

std::vector<AnswerField> Build() {
  std::vector<AnswerField> table;
  auto add = [&](std::string field, std::string label, FieldType type, std::string question) {
    AnswerField f;
    f.line = static_cast<int>(table.size()) + 1;
    f.field = std::move(field);
    f.label = std::move(label);
    f.type = type;
    f.question = std::move(question);
    table.push_back(std::move(f));
    return &table.back();
  };
  // Lines 1 to 8 repeat the input file; the first seven are essential to the record.
  add(".02", "NAME", FieldType::Pointer, "The patient who took the interview.")->pointsTo = "2";
  add(".05", "INTDATE", FieldType::Date, "The date of the interview.");
  add(".81", "INTRCODE", FieldType::Pointer, "The staff member who prepared the interview.")
      ->pointsTo = "200";
  add(".09", "ORDEREDBY", FieldType::Pointer, "The person who ordered the interview.")->pointsTo =
      "200";
  add("2", "PROGRAM", FieldType::Pointer, "The treatment program the interview belongs to.")
      ->pointsTo = "604.26";
  add(".04", "CLASS", FieldType::Set, "How the interview was given.")->codes =
      "1:INPATIENT;2:OUTPATIENT;3:RESIDENTIAL;4:SELF-ADMINISTERED;5:TELEPHONE";
  add(".07", "CONTACT", FieldType::Set, "The kind of contact the interview was part of.")->codes =
      "1:FIRST CONTACT;2:FOLLOW-UP;3:ROUTINE;4:DISCHARGE";
  add(".11", "SPECIAL", FieldType::YesNo, "Whether the interview was given under special terms.");
  for (int i = 0; i < 8; ++i) {
    table[i].fromInput = true;
    table[i].essential = i < 7;
  }
  AnswerField* start = add(".16", "STARTTIME", FieldType::Number,
                           "The time of day the patient began, as HHMM (0 to 2359).");
  start->high = 2359;
  start->sample = "930";
  AnswerField* end = add(".17", "ENDTIME", FieldType::Number,
                         "The time of day the patient finished, as HHMM (0 to 2359).");
  end->high = 2359;
  end->sample = "1015";
  for (int q = 1; table.size() < 216; ++q) table.push_back(Question(q));
  return table;
}

}  // namespace

const std::vector<AnswerField>& AnswerFields() {
  static const std::vector<AnswerField> table = Build();
  return table;
}

const AnswerField* AnswerFieldFor(const std::string& field) {
  for (const AnswerField& f : AnswerFields())
    if (f.field == field) return &f;
  return nullptr;
}

}  // namespace kestro::dd
