#include "kestro/dd/Screen.h"

namespace kestro::dd {

namespace {

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}
  bool Take(const std::string& word) {
    if (text_.compare(at_, word.size(), word) != 0) return false;
    at_ += word.size();
    return true;
  }
  bool AtEnd() const { return at_ == text_.size(); }
  bool Number(std::string& out, bool allowSign) {
    const size_t start = at_;
    if (allowSign && at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && ((text_[at_] >= '0' && text_[at_] <= '9') || text_[at_] == '.'))
      ++at_;
    out = text_.substr(start, at_ - start);
    return !out.empty() && out != "-" && out.size() < 16;
  }
  bool Quoted(std::string& out) {
    if (!Take("\"")) return false;
    out.clear();
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c != '"') {
        out += c;
      } else if (at_ < text_.size() && text_[at_] == '"') {
        out += '"';
        ++at_;
      } else {
        return true;
      }
    }
    return false;
  }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

// A number literal compares as its canonical text, as stored numbers are kept.
std::string CanonicalLiteral(const std::string& number) {
  std::string whole = number, part;
  bool negative = false;
  if (!whole.empty() && whole[0] == '-') {
    negative = true;
    whole.erase(0, 1);
  }
  const size_t point = whole.find('.');
  if (point != std::string::npos) {
    part = whole.substr(point + 1);
    whole.resize(point);
  }
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
  if (whole.empty()) whole = "0";
  while (!part.empty() && part.back() == '0') part.pop_back();
  std::string out = whole + (part.empty() ? "" : "." + part);
  return negative && out != "0" ? "-" + out : out;
}

std::string PieceOf(const std::string& text, int piece) {
  size_t start = 0;
  for (int i = 1; i < piece; ++i) {
    start = text.find('^', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  const size_t end = text.find('^', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::optional<Screen> Screen::Parse(const std::string& text, std::string& reason) {
  Reader in(text);
  Screen screen;
  reason = "The screen '" + text + "' is not understood.";
  if (!in.Take("I ")) return std::nullopt;
  do {
    const bool open = in.Take("(");
    Condition c;
    std::string piece;
    if (!in.Take("$P(^(0),U,") || !in.Number(piece, false) || !in.Take(")")) return std::nullopt;
    if (piece.find('.') != std::string::npos || piece.size() > 3) return std::nullopt;
    c.piece = std::stoi(piece);
    if (c.piece < 1 || c.piece > 999) return std::nullopt;
    c.negated = in.Take("'");
    if (!in.Take("=")) return std::nullopt;
    std::string literal;
    if (in.Quoted(literal)) {
      c.literal = literal;
    } else if (in.Number(literal, true)) {
      c.literal = CanonicalLiteral(literal);
    } else {
      return std::nullopt;
    }
    if (open && !in.Take(")")) return std::nullopt;
    screen.conditions_.push_back(std::move(c));
  } while (in.Take("&"));
  if (!in.AtEnd()) return std::nullopt;
  reason.clear();
  return screen;
}

bool Screen::Passes(const std::string& zeroNode) const {
  for (const Condition& c : conditions_) {
    if ((PieceOf(zeroNode, c.piece) == c.literal) == c.negated) return false;
  }
  return true;
}

}  // namespace kestro::dd
