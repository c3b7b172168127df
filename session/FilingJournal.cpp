#include "session/FilingJournal.h"

#include <cstdio>
#include <vector>

#include "session/Crc32.h"

namespace session {
namespace {

constexpr const char* kFirstLine = "QM_PELTO FILING JOURNAL 1";

const char* StepName(FilingStep step) {
  switch (step) {
    case FilingStep::Asked:
      return "ASKED";
    case FilingStep::Created:
      return "CREATED";
    case FilingStep::Sent:
      return "SENT";
    case FilingStep::Refused:
      return "REFUSED";
  }
  return "";
}

bool Plain(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  return true;
}

bool Digits(std::string_view text, std::size_t most) {
  if (text.empty() || text.size() > most) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool HexDigits(std::string_view text) {
  if (text.size() != 8) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

AnswersPrint PrintOf(std::string_view answers) {
  return AnswersPrint{answers.size(), ~UpdateCRC32(0xFFFFFFFFu, answers.data(),
                                                   static_cast<long long>(answers.size()))};
}

std::string FilingJournal::Text() const {
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(answers.crc));
  return std::string(kFirstLine) + "\r\nSERVER=" + server +
         "\r\nANSWERS=" + std::to_string(answers.size) + "," + crc + "\r\nRECORD=" + record +
         "\r\nSTEP=" + StepName(step) + "\r\n";
}

std::optional<FilingJournal> FilingJournal::Read(std::string_view bytes, std::string& refusal) {
  refusal.clear();
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) {
      refusal = "it does not end with a line break";
      return std::nullopt;
    }
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  if (lines.size() != 5 || lines[0] != kFirstLine) {
    refusal = "it is not a filing journal of this program";
    return std::nullopt;
  }
  const char* const keys[] = {"SERVER=", "ANSWERS=", "RECORD=", "STEP="};
  std::string_view values[4];
  for (int i = 0; i < 4; ++i) {
    const std::string_view line = lines[static_cast<std::size_t>(i) + 1];
    const std::string_view key = keys[i];
    if (line.substr(0, key.size()) != key || !Plain(line)) {
      refusal = "line " + std::to_string(i + 2) + " is not " + std::string(key) + "...";
      return std::nullopt;
    }
    values[i] = line.substr(key.size());
  }
  FilingJournal journal;
  journal.server = std::string(values[0]);
  const std::size_t comma = values[1].find(',');
  if (journal.server.empty() || comma == std::string_view::npos ||
      !Digits(values[1].substr(0, comma), 9) || !HexDigits(values[1].substr(comma + 1))) {
    refusal = "its server or answers are not readable";
    return std::nullopt;
  }
  journal.answers.size = std::stoul(std::string(values[1].substr(0, comma)));
  journal.answers.crc =
      static_cast<uint32_t>(std::stoul(std::string(values[1].substr(comma + 1)), nullptr, 16));
  journal.record = std::string(values[2]);
  bool known = false;
  for (const FilingStep step :
       {FilingStep::Asked, FilingStep::Created, FilingStep::Sent, FilingStep::Refused}) {
    if (values[3] == StepName(step)) {
      journal.step = step;
      known = true;
    }
  }
  if (!known) {
    refusal = "its step is not readable";
    return std::nullopt;
  }
  // Only a record that was asked for and never answered has no number.
  if (journal.step == FilingStep::Asked ? !journal.record.empty() : !Digits(journal.record, 15)) {
    refusal = "its record number is not readable";
    return std::nullopt;
  }
  return journal;
}

}  // namespace session
