// The show sequence's look-ups through the real broker against kestro-sim on 127.0.0.1: the
// active programs, the user as the default orderer, person pages fetched as the clinician
// types, the patient's name and a patient change.
#include <gtest/gtest.h>

#include "broker/tests/RealNetPorts.h"
#include "kestro/testing/ServerProcess.h"
#include "session/QMPELTOMain.h"
#include "session/tests/MainFormFakes.h"

namespace session {
namespace {

class KestroSimLookupsTest : public ::testing::Test, protected broker::testing::RealNetPorts {
 protected:
  KestroSimLookupsTest() {
    view.orderedBy->combo.OnNeedData = [this](listctrls::TKXComboBox& sender,
                                              const std::string& start, int direction, int at) {
      ++pages;
      form.cboOrderedByNeedData(sender, start, direction, at);
    };
  }

  void Start(const std::string& patient) {
    ASSERT_TRUE(form.FormCreate(
        {"s=" + server.Host(), "p=" + std::to_string(server.Port()), "d=" + patient, "u=1", "x"}));
    form.FormShow();
    ASSERT_TRUE(fakes.dialogs.shown.empty()) << fakes.dialogs.shown.front();
  }

  kestro::testing::ServerProcess server;
  testing::FakeMainPorts fakes{registry};
  testing::FakeMainView view{fakes.log};
  TDM1 dm{process};
  TfrmQMPELTOmain form{view, dm, fakes.Ports()};
  int pages = 0;
};

TEST_F(KestroSimLookupsTest, TheWindowIsFilledFromTheServer) {
  Start("1");
  listctrls::TKXListBox& programs = view.program->list;
  ASSERT_EQ(programs.Count(), 4);  // the demo seed's fifth program is inactive
  for (int i = 0; i < programs.Count(); ++i) {
    EXPECT_GT(programs.EntryNumberAt(i), 0) << programs.Strings(i);
    EXPECT_FALSE(programs.ShownTextAt(i).empty());
  }
  EXPECT_EQ(view.program->combo.ItemIndex(), 0);

  listctrls::TKXComboBox& orderedBy = view.orderedBy->combo;
  ASSERT_GE(orderedBy.ItemIndex(), 0);
  EXPECT_EQ(orderedBy.EntryNumberAt(orderedBy.ItemIndex()), 1);
  EXPECT_EQ(orderedBy.List().ShownTextAt(orderedBy.ItemIndex()), "KESTRO,CLINICIAN");
  EXPECT_FALSE(view.patientName.empty());
  EXPECT_NE(view.patientName, "NONE");
  EXPECT_TRUE(dm.RPCBroker1.Connected());
}

TEST_F(KestroSimLookupsTest, TypingInTheOrdererBoxPagesPersonsFromTheServer) {
  Start("1");
  const int before = pages;
  view.orderedBy->view.SetEditText("");
  for (char c : std::string("mo")) view.orderedBy->view.TypeAndRelease(c);
  EXPECT_EQ(pages, before);  // nothing until the typing pauses
  view.timers.Advance(listctrls::kPauseMilliseconds);
  EXPECT_EQ(pages, before + 1);
  const std::string shown = view.orderedBy->view.text;
  EXPECT_EQ(shown.rfind("MO", 0), 0u) << shown;
  // Each page went through the desktop client's context and back to the program's.
  EXPECT_TRUE(dm.RPCBroker1.CreateContext("QM BROKER1"));
}

TEST_F(KestroSimLookupsTest, APatientChangeShowsTheOtherPatientsName) {
  Start("1");
  const std::string first = view.patientName;
  const uint16_t atom = fakes.desktop.AddAtom("XPT^DAXO^2");
  form.DefaultHandler(form.FPatientEventMsg, fakes.client, atom);
  EXPECT_EQ(form.UserSession->PatientIEN, "2");
  EXPECT_FALSE(view.patientName.empty());
  EXPECT_NE(view.patientName, first);
}

}  // namespace
}  // namespace session
