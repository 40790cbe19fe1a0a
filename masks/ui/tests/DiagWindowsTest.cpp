// The diagnostics windows offscreen, against the real link and the
// in-process simulator: opening both windows, live values, positioning with
// the mouse, the commands, and the same windows, lists and places after
// closing all and opening again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include <stdexcept>

#include "link/core/tests/support/LinkFixture.h"
#include "masks/core/CParaListeDlg.h"
#include "masks/core/DiagConstants.h"
#include "masks/core/ParamListFile.h"
#include "masks/core/tests/DiagTestSupport.h"
#include "masks/core/tests/MaskTestSupport.h"
#include "masks/ui/CMDIDgFrameWnd.h"
#include "masks/ui/CProzDoc.h"
#include "masks/ui/CProzVW.h"
#include "masks/ui/DiagWindows.h"
#include "project/model/WindowHost.h"

namespace masks::ui {
namespace {

using namespace masks::diag;
using masks::testing::DiagFolder;
using masks::testing::RecordingSink;
using masks::testing::Ref;

// The widget application comes before the link's fixture asks for a core one.
class WidgetApp : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "masks_ui_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
  }
};
[[maybe_unused]] ::testing::Environment* const g_app = ::testing::AddGlobalTestEnvironment(new WidgetApp);

class FakeHost : public project::model::WindowHost {
 public:
  FakeHost(ctrllink::CReceiverProtoWnd* link, QMdiArea* area) : x_link(link), x_area(area) {}
  project::model::ProjectEnvironment& Environment() override { throw std::logic_error("no environment"); }
  project::model::CProjKonfig* ProjectConfig() const override { return nullptr; }
  ctrllink::CReceiverProtoWnd* Receiver() const override { return x_link; }
  QMdiArea* WindowArea() const override { return x_area; }
  void AddFrameCompanion(std::unique_ptr<project::model::FrameCompanion>) override {}

 private:
  ctrllink::CReceiverProtoWnd* x_link;
  QMdiArea* x_area;
};

class DiagWindowsTest : public ctrllink::testing::LinkFixture {
 protected:
  void SetUp() override {
    link_->SetTextFileLocator([] { return std::string(SUITE_PROG_DIR) + "/d_selvar.txt"; });
    auto& s = sim_.state();
    s.parameters[{0x11, 0x1234}] = 2.5;
    s.parameters[{0x12, 0x1007}] = 1.0;
    s.flagWords[{0x41, 0}] = 0x1;
    // Lists as the list dialog leaves them: entries with their texts, not yet placed.
    ParamListe empty, params, flags;
    params.append(Ref(0x11, 0x1234), {});
    params.append(Ref(0x12, 0x1007), {});
    flags.append(Ref(0x41, 2, 1), {});  // outputs of axis 1, writable
    flags.append(Ref(0x41, 1, 1), {});
    ASSERT_EQ(
        CParaListeDlg(folder.context()).FillDescriptions(empty, params, folder.folder.path(), kDgIni, 1), 0);
    ASSERT_EQ(CParaListeDlg(folder.context()).FillDescriptions(empty, flags, folder.folder.path(), kDgIni, 2),
              0);
    area.resize(900, 700);
    area.show();
  }
  void runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      ctrllink::testing::pump();
      QApplication::processEvents();
      if (!done()) clock_.advance(100);
    }
  }
  CMDIDgFrameWnd* frame(int kind) {
    for (CMDIDgFrameWnd* f : windows.Frames())
      if (f->Kind() == kind) return f;
    return nullptr;
  }

  DiagFolder folder;
  RecordingSink sink;
  QMdiArea area;
  FakeHost host{link_.get(), &area};
  DiagWindows windows{host};
};

TEST_F(DiagWindowsTest, LiveValuesPositioningAndTheSamePlacesAfterReopening) {
  ASSERT_EQ(connect(), 0);
  windows.OpenFor(folder.context(), 3);
  ASSERT_EQ(windows.Frames().size(), 2u);
  CMDIDgFrameWnd* params = frame(kKindParams);
  CMDIDgFrameWnd* flags = frame(kKindFlags);
  ASSERT_TRUE(params && flags);
  EXPECT_EQ(flags->Doc().List().refs[0].number, 1u);  // the I/O list is kept sorted

  runUntil([&] { return params->Doc().Monitor()->ValuesValid() && flags->Doc().Monitor()->ValuesValid(); });
  ASSERT_TRUE(params->Doc().Monitor()->ValuesValid());
  EXPECT_EQ(params->Doc().List().refs[0].value, 2.5);
  EXPECT_TRUE(flags->Doc().Monitor()->FlagSet(0));
  EXPECT_FALSE(params->View().viewport()->grab().isNull());

  // Positioning: the name dragged past the left border stops at 0.
  params->commands().run(DiagCommand::kPositioning);
  ASSERT_TRUE(params->Doc().Positioning());
  const ParaBeschreibung& d = params->Doc().List().descs[0];
  const QPoint name(d.at(kNameX) + 2, d.at(kNameY) + 2);
  QWidget* vp = params->View().viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, name);
  QTest::mouseMove(vp, name + QPoint(-30, 10));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, name + QPoint(-30, 10));
  EXPECT_EQ(d.at(kNameX), 0);
  const int movedY = d.at(kNameY);

  // Automatic arrangement cannot be switched on in positioning mode.
  platform::ui::CommandUi ui;
  params->commands().update(DiagCommand::kAutoArrange, ui);
  EXPECT_FALSE(ui.enabled);

  // A flag with the outputs off: 8217, nothing sent.
  flags->View().setFocus();
  QTest::keyClick(&flags->View(), Qt::Key_Return);
  EXPECT_EQ(sink.ids, std::vector<int>{DiagText::kOutputsOff});

  // Arranging the I/O window while its reads run keeps them reading into the list.
  flags->commands().run(DiagCommand::kAutoArrange);
  const int reads = static_cast<int>(sim_.state().telegrams.size());
  runUntil([&] { return static_cast<int>(sim_.state().telegrams.size()) > reads + 4; });
  EXPECT_TRUE(flags->Doc().Monitor()->FlagSet(0));

  windows.CloseAll(true);
  EXPECT_FALSE(windows.IsOpen());
  EXPECT_TRUE(sink.ids.size() == 1u);

  // Opened again without asking: both windows, same lists, same places.
  windows.OpenFor(folder.context());
  ASSERT_EQ(windows.Frames().size(), 2u);
  const ParaBeschreibung& again = frame(kKindParams)->Doc().List().descs[0];
  EXPECT_EQ(again.at(kNameX), 0);
  EXPECT_EQ(again.at(kNameY), movedY);
  EXPECT_EQ(again.name, "Sollwert");
  windows.CloseAll(false);
}

}  // namespace
}  // namespace masks::ui
