#include "broker/ParamEncoding.h"

#include <cstdio>

#include "broker/BrokerError.h"

namespace broker {
namespace {

std::string Len3(size_t n) {
  char text[8];
  std::snprintf(text, sizeof text, "%03zu", n);
  return text;
}

[[noreturn]] void Refuse(const std::string& what) {
  throw MakeBrokerError(what, kErrMessageSize);
}

void CheckText(const std::string& where, const std::string& text, size_t limit) {
  if (text.size() > limit)
    Refuse(where + " is longer than " + std::to_string(limit) + " characters");
  if (text.find('\0') != std::string::npos) Refuse(where + " holds the character 0");
}

// Every check before the first change, so that a refused list is left as it was.
void Check(TParams& params) {
  for (int i = 0; i < params.Count(); ++i) {
    TParamRecord& record = params[i];
    const std::string where = "Param[" + std::to_string(i) + "]";
    if (record.Kind == pkLiteral || record.Kind == pkAltValue) {
      CheckText(where + " value", record.Value, kMaxLiteral);
    } else if (record.Kind == pkList) {
      for (int p = 0; p < record.Mult.Count(); ++p) {
        const std::string& subscript = record.Mult.Subscript(p);
        CheckText(where + " subscript " + subscript.substr(0, 40), subscript, kMaxListText);
        CheckText(where + ".Mult[" + subscript.substr(0, 40) + "] value", record.Mult.Value(p),
                  kMaxListText);
      }
    }
  }
}

}  // namespace

EncodedParams EncodeParams(TParams* params) {
  EncodedParams out;
  if (params == nullptr) return out;
  Check(*params);
  for (int i = 0; i < params->Count(); ++i) {
    TParamRecord& record = (*params)[i];
    switch (record.Kind) {
      case pkUnset:
        break;
      case pkLiteral:
      case pkAltValue:
        out.section +=
            Len3(record.Value.size() + 1) + (record.Kind == pkLiteral ? "0" : "1") + record.Value;
        break;
      case pkList: {
        record.Value = ".x";
        out.section += "0032.x";
        TMult& mult = record.Mult;
        for (int p = 0; p < mult.Count(); ++p) {
          if (mult.Value(p).empty()) mult.SetValue(p, std::string(1, '\1'));
          out.listLines += Len3(mult.Subscript(p).size()) + mult.Subscript(p) +
                           Len3(mult.Value(p).size()) + mult.Value(p);
        }
        out.listLines += "000";
        out.hasList = true;
        break;
      }
    }
  }
  if (out.section.size() > kMaxSection)
    Refuse("parameter section is longer than " + std::to_string(kMaxSection) + " characters");
  return out;
}

}  // namespace broker
