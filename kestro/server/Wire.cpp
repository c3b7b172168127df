#include "kestro/server/Wire.h"

#include "base/Strings.h"

namespace kestro {
namespace {

// A cursor over the body that refuses to read past its end.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  size_t Left() const { return text_.size() - pos_; }
  bool Take(size_t count, std::string_view& out) {
    if (count > Left()) return false;
    out = text_.substr(pos_, count);
    pos_ += count;
    return true;
  }
  bool Number(size_t digits, size_t& value) {
    std::string_view field;
    if (!Take(digits, field) || !base::IsDigits(field)) return false;
    value = 0;
    for (char c : field) value = value * 10 + static_cast<size_t>(c - '0');
    return true;
  }
  // A length field of `digits` digits followed by that many bytes.
  bool Counted(size_t digits, std::string_view& out) {
    size_t length = 0;
    return Number(digits, length) && Take(length, out);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

bool Fail(std::string& reason, const char* text) {
  reason = text;
  return false;
}

bool ParseVersion(Reader& in, std::string& version, std::string& reason) {
  std::string_view bar, length, text;
  if (!in.Take(1, bar) || bar != "|") return Fail(reason, "version field missing");
  if (!in.Take(1, length)) return Fail(reason, "version length missing");
  const size_t count = static_cast<unsigned char>(length[0]);
  if (count == 0 || !in.Take(count, text)) return Fail(reason, "version length wrong");
  for (char c : text)
    if ((c < '0' || c > '9') && c != '.') return Fail(reason, "version is not a number");
  version = std::string(text);
  return true;
}

bool ParseConnect(std::string_view body, ConnectMessage& out, std::string& reason) {
  static constexpr std::string_view kHead = "TCPconnect^";
  body.remove_prefix(kHead.size());
  std::vector<std::string_view> fields;
  while (!body.empty()) {
    const size_t caret = body.find('^');
    if (caret == std::string_view::npos) return Fail(reason, "connect fields not closed");
    fields.push_back(body.substr(0, caret));
    body.remove_prefix(caret + 1);
  }
  if (fields.size() != 3) return Fail(reason, "connect message needs address, port and host");
  const std::string_view address = fields[0], port = fields[1], host = fields[2];
  if (address.empty() || address.size() > 15) return Fail(reason, "connect address wrong");
  for (char c : address)
    if ((c < '0' || c > '9') && c != '.') return Fail(reason, "connect address wrong");
  if (!base::IsDigits(port) || port.size() > 5) return Fail(reason, "connect port wrong");
  int number = 0;
  for (char c : port) number = number * 10 + (c - '0');
  if (number < 1 || number > 65535) return Fail(reason, "connect port out of range");
  if (host.empty()) return Fail(reason, "connect host name missing");
  for (char c : host)
    if (static_cast<unsigned char>(c) < 32) return Fail(reason, "connect host name wrong");
  out.address = std::string(address);
  out.port = number;
  out.host = std::string(host);
  return true;
}

bool ParseParams(std::string_view section, std::vector<ParamValue>& params, std::string& reason) {
  Reader in(section);
  while (!in.AtEnd()) {
    std::string_view item;
    if (!in.Counted(3, item) || item.empty()) return Fail(reason, "parameter length wrong");
    ParamValue param;
    switch (item[0]) {
      case '0':
        param.kind = ParamValue::Kind::Literal;
        break;
      case '1':
        param.kind = ParamValue::Kind::AltValue;
        break;
      case '2':
        param.kind = ParamValue::Kind::List;
        if (item.substr(1) != ".x") return Fail(reason, "list parameter wrong");
        break;
      default:
        return Fail(reason, "parameter type unknown");
    }
    if (param.kind != ParamValue::Kind::List) param.value = std::string(item.substr(1));
    params.push_back(std::move(param));
  }
  return true;
}

bool ParseLists(Reader& in, std::vector<ParamValue>& params, std::string& reason) {
  for (ParamValue& param : params) {
    if (param.kind != ParamValue::Kind::List) continue;
    for (;;) {
      std::string_view subscript, value;
      if (!in.Counted(3, subscript)) return Fail(reason, "list subscript wrong");
      if (subscript.empty()) break;  // "000" closes the list
      if (!in.Counted(3, value)) return Fail(reason, "list value wrong");
      // The client sends an empty value as the single character 1.
      if (value == "\x01") value = {};
      param.pairs.emplace_back(std::string(subscript), std::string(value));
    }
  }
  return true;
}

bool ParseCall(Reader& in, std::string_view block, CallRequest& out, std::string& reason) {
  static constexpr std::string_view kHeader = "007NQP;;;;";
  if (block.substr(0, kHeader.size()) != kHeader) return Fail(reason, "request header wrong");
  Reader blockIn(block.substr(kHeader.size()));
  std::string_view head;
  if (!blockIn.Counted(5, head) || !blockIn.AtEnd())
    return Fail(reason, "request head length wrong");
  if (head.empty() || (head[0] != '0' && head[0] != '1')) return Fail(reason, "list flag wrong");
  const bool hasList = head[0] == '1';
  const size_t caret = head.find('^');
  if (caret == std::string_view::npos) return Fail(reason, "procedure name not closed");
  const std::string_view name = head.substr(1, caret - 1);
  if (name.empty() || name.size() > kMaxProcedureName) return Fail(reason, "procedure name wrong");
  for (char c : name)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
      return Fail(reason, "procedure name wrong");
  Reader headIn(head.substr(caret + 1));
  std::string_view section;
  if (!headIn.Counted(5, section) || !headIn.AtEnd())
    return Fail(reason, "parameter section length wrong");
  out.procedure = std::string(name);
  if (!ParseParams(section, out.params, reason)) return false;
  bool anyList = false;
  for (const ParamValue& param : out.params) anyList |= param.kind == ParamValue::Kind::List;
  if (anyList != hasList) return Fail(reason, "list flag does not match the parameters");
  if (!ParseLists(in, out.params, reason)) return false;
  if (!in.AtEnd()) return Fail(reason, "bytes after the request");
  return true;
}

}  // namespace

bool ParseTotal(std::string_view digits, size_t& total) {
  if (digits.size() != 5 || !base::IsDigits(digits)) return false;
  total = 0;
  for (char c : digits) total = total * 10 + static_cast<size_t>(c - '0');
  return true;
}

bool ParseMessage(std::string_view body, ParsedMessage& out, std::string& reason) {
  out = ParsedMessage();
  reason.clear();
  if (body.size() > kMaxBody) return Fail(reason, "message too long");
  if (body.find('\0') != std::string_view::npos) return Fail(reason, "message holds a byte 0");
  if (body == "00005#BYE#") {
    out.type = ParsedMessage::Type::Farewell;
    return true;
  }
  Reader in(body);
  std::string version;
  if (!ParseVersion(in, version, reason)) return false;
  std::string_view block;
  if (!in.Counted(5, block)) return Fail(reason, "message length wrong");
  if (block.substr(0, 11) == "TCPconnect^") {
    if (!in.AtEnd()) return Fail(reason, "bytes after the connect message");
    out.type = ParsedMessage::Type::Connect;
    out.connect.version = version;
    return ParseConnect(block, out.connect, reason);
  }
  out.type = ParsedMessage::Type::Call;
  out.call.version = version;
  return ParseCall(in, block, out.call, reason);
}

std::string EncodeReply(std::string_view text, std::string_view segment1,
                        std::string_view segment2) {
  std::string out;
  out.reserve(text.size() + segment1.size() + segment2.size() + 3);
  for (std::string_view segment : {segment1, segment2}) {
    segment = segment.substr(0, 255);
    out.push_back(static_cast<char>(segment.size()));
    out.append(segment);
  }
  const size_t start = out.size();
  out.append(text);
  for (size_t i = start; i < out.size(); ++i)
    if (out[i] == '\0' || out[i] == '\x04') out[i] = ' ';
  out.push_back('\x04');
  return out;
}

std::string EncodeServerError(std::string_view reason) {
  std::string text(1, '\x18');
  text.append(reason);
  return EncodeReply(text);
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.append("\r\n");
    out.append(lines[i]);
  }
  return out;
}

}  // namespace kestro
