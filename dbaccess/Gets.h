#pragma once
// Reads chosen fields of one entry.

#include <vector>

#include "dbaccess/Access.h"
#include "dbaccess/BoundControl.h"
#include "dbaccess/FileQuery.h"
#include "dbaccess/Set.h"

namespace dbaccess {

enum TGetsFlag { gfExternal, gfInternal };
enum TGetsOption { goDDHelp };

class TQDGets : public TQDFileQuery {
 public:
  explicit TQDGets(std::string name = "QDGets1");

  TSet<TGetsFlag> GetsFlags{gfExternal, gfInternal};
  TSet<TGetsOption> GetsOptions;

  const base::TStringList& Fields() const { return fields_; }
  TQDFieldObj* GetField(const std::string& fieldNumber) const;
  void AddField(const std::string& fieldNumber);
  void RemoveField(const std::string& fieldNumber);

  void GetData();
  void GetAndFill();

  RpcCall BuildCall();
  // Empties Fields and reads the data section of a reply into it.
  void ReadReply(const base::TStringList& lines);

  // Bound controls (not owned), in order of registration.
  void RegisterControl(TQDBoundControl* control, const std::string& fieldNumber);
  void UnregisterControl(TQDBoundControl* control, const std::string& fieldNumber);
  void FillControls();
  void FillControlsWith(const std::string& iens, const std::string& internalValue,
                        const std::string& externalValue);
  void ClearControls() { FillControlsWith("", "", ""); }
  void SetControlsIENS(const std::string& iens);
  void ResetControls(const std::string& iens);
  void BindHelp(const base::TStringList& lines);

 protected:
  std::vector<Required> RequiredProperties() const override {
    return {{&FileNumber, " File Number"}, {&iens_, " Record Number (IENS)"}};
  }

 private:
  void ParseData(const base::TStringList& lines);
  base::TStringList fields_;
  std::vector<TQDBoundControl*> controls_;
};

}  // namespace dbaccess
