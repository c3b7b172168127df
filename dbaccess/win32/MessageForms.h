#pragma once
// The components' windows: an error report, a help display and the data problem list.

#include <string>
#include <vector>

#include "dbaccess/Access.h"
#include "dbaccess/Filer.h"
#include "ui/DesignLayout.h"
#include "ui/Window.h"

namespace dbaccess::win32 {

// One error of a reply, modal; its Help button shows each help item in turn.
class TFrmDisplayError : public ui::Form {
 public:
  TFrmDisplayError(const TQDErrorObj& error, bool helpVisible, const HelpObjects& help);
  int Run() { return ShowModal(); }
  void LayOut(const ui::Dpi& dpi) override { design_.Apply(dpi); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  const HelpObjects& help_;
  ui::DesignLayout design_;
};

// One help item, modal.
class TFrmDisplayHelp : public ui::Form {
 public:
  explicit TFrmDisplayHelp(const TQDHelpObj& help);
  int Run() { return ShowModal(); }
  void LayOut(const ui::Dpi& dpi) override { design_.Apply(dpi); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  ui::DesignLayout design_;
};

// The bound controls whose required value is missing; not modal.
class TfrmDataProblemList : public ui::Form, public ProblemListView {
 public:
  TfrmDataProblemList();
  void ShowProblems(const std::vector<std::pair<std::string, TQDBoundControl*>>& items) override;
  void CloseProblems() override { Hide(); }
  void LayOut(const ui::Dpi& dpi) override { design_.Apply(dpi); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Pick(int index);
  ui::DesignLayout design_;
  HWND list_ = nullptr;
  std::vector<std::pair<std::string, TQDBoundControl*>> items_;
};

// The program-wide MessageWindows: each display creates its window and frees it afterwards.
class Win32MessageWindows : public MessageWindows {
 public:
  void ShowError(const TQDErrorObj& error, bool helpVisible, const HelpObjects& help) override;
  void ShowHelp(const TQDHelpObj& help) override;
};

}  // namespace dbaccess::win32
