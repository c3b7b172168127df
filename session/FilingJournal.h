#pragma once
// The journal of one filing: a few lines beside the answers file that say how far the filing
// of those answers got on the server, so that a run that was cut short is completed by the
// next start exactly once. It is written aside and moved over the old one before each step
// that changes the server.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace session {

inline constexpr const char* kJournalFileName = "KestroInput.journal";

// How far the filing got; each step is recorded before the server is asked to take it.
enum class FilingStep {
  Asked,    // a new record was asked for; its number is not known yet
  Created,  // the record exists on the server, nothing filed into it yet
  Sent,     // the filing call is on its way (or was answered)
  Refused,  // the record is to be deleted and the answers set aside
};

// What identifies the answers file a journal belongs to.
struct AnswersPrint {
  std::size_t size = 0;
  uint32_t crc = 0;
  friend bool operator==(const AnswersPrint&, const AnswersPrint&) = default;
};
AnswersPrint PrintOf(std::string_view answers);

struct FilingJournal {
  std::string server;  // line 0 of the answers: the server the record was created on
  AnswersPrint answers;
  std::string record;  // the record's entry number, as the server gave it; empty when Asked
  FilingStep step = FilingStep::Created;

  // The journal's bytes; Read gives back what Text wrote.
  std::string Text() const;
  // The journal in these bytes, or why they are not one (empty when they are).
  static std::optional<FilingJournal> Read(std::string_view bytes, std::string& refusal);
};

// Far above the few lines a journal holds.
inline constexpr std::size_t kMaxJournalBytes = 4096;

}  // namespace session
