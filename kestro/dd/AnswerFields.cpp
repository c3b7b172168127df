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

AnswerField Question(int q) {
  const std::string topic = kTopics[(q - 1) % (sizeof kTopics / sizeof kTopics[0])];
  AnswerField f;
  f.line = q + 10;
  f.field = std::to_string(100 + q);
  f.label = "Q" + std::to_string(q);
  switch ((q - 1) % 8) {
    case 0:
      f.type = FieldType::Set;
      f.codes = kFrequency;
      f.question = "In the past 30 days, how often have you had " + topic + "?";
      f.sample = "2";
      break;
    case 1:
      f.type = FieldType::YesNo;
      f.question = "Has " + topic + " been a problem for you this week?";
      f.sample = "Y";
      break;
    case 2:
      f.type = FieldType::Number;
      f.low = 0;
      f.high = 30;
      f.question = "On how many of the past 30 days did you notice " + topic + "?";
      f.sample = "12";
      break;
    case 3:
      f.type = FieldType::Set;
      f.codes = kSeverity;
      f.question = "How much has " + topic + " bothered you?";
      f.sample = "1";
      break;
    case 4:
      f.type = FieldType::YesNo;
      f.question = "Have you talked with anyone about " + topic + "?";
      f.sample = "NO";
      break;
    case 5:
      f.type = FieldType::Number;
      f.low = 0;
      f.high = 10;
      f.decimals = 1;
      f.question = "On a scale from 0 to 10, how strong is " + topic + " today?";
      f.sample = "7.5";
      break;
    case 6:
      f.type = FieldType::FreeText;
      f.minLength = 1;
      f.maxLength = 60;
      f.question = "In a few words, what helps you with " + topic + "?";
      f.sample = "TALKING TO FRIENDS";
      break;
    default:
      f.type = FieldType::Date;
      f.question = "When did you last notice " + topic + "?";
      f.sample = "1/15/2024";
      break;
  }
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
