#pragma once
// Collects field values and files them in one call, as edits or as new entries; deletes
// entries.

#include <functional>
#include <vector>

#include "dbaccess/Access.h"
#include "dbaccess/BoundControl.h"
#include "dbaccess/Set.h"

namespace dbaccess {

enum TFilerFlag { ffLock };
enum TFilerOption { foNotEditable, foProcessProblemList };

// Shows the problem list of bound controls whose required value is missing (not modal).
class ProblemListView {
 public:
  virtual ~ProblemListView() = default;
  virtual void ShowProblems(const std::vector<std::pair<std::string, TQDBoundControl*>>& items) = 0;
  virtual void CloseProblems() = 0;
};

class TQDFiler : public TQDAccess {
 public:
  explicit TQDFiler(std::string name = "QDFiler1");

  base::TStringList Response;
  TSet<TFilerFlag> FilerFlags;
  TSet<TFilerOption> FilerOptions;

  void AddValue(const std::string& file, const std::string& iens, const std::string& field,
                const std::string& value);
  // Sends everything pending in one call; true when the reply carried no error, and when
  // there was nothing to send.
  bool FileValues();
  std::string NewIEN(const std::string& placeholder) const;
  void SpecifyIEN(const std::string& placeholder, const std::string& ien);
  void Clear();
  bool HasPending();
  const std::string& EntryMode() const { return entryMode_; }

  // The call FileValues makes for what is pending now.
  RpcCall BuildCall();

  // Bound controls.
  void RegisterControl(TQDBoundControl* control);
  void UnregisterControl(TQDBoundControl* control);
  void AddChangedControl(TQDBoundControl* control);
  void RemoveChangedControl(TQDBoundControl* control);
  bool FindProblems();
  void AddProblem(TQDBoundControl* control);
  void ShowProblemList();
  const std::vector<std::pair<std::string, TQDBoundControl*>>& ProblemList() const {
    return problems_;
  }

  // The owner's active control, asked to commit its edit before filing; may be empty.
  std::function<TQDBoundControl*()> ActiveControl;
  // The busy cursor during the call; may be empty.
  std::function<void(bool busy)> BusyCursor;
  ProblemListView* ProblemWindow = nullptr;

 private:
  void NoteEntryKind(const std::string& iens);
  void CommitActiveControl();

  std::vector<std::string> responseKeys_;
  std::vector<TQDBoundControl*> registered_;
  std::vector<TQDBoundControl*> changed_;
  std::vector<std::unique_ptr<TQDPVAObj>> pending_;
  std::string entryMode_;
  std::vector<std::pair<std::string, TQDBoundControl*>> problems_;
  base::TStringList ienRequests_;
};

// Deletes one entry; true when the server answered "1".
bool DeleteEntry(RpcChannel* broker, const std::string& file, const std::string& iens);

}  // namespace dbaccess
