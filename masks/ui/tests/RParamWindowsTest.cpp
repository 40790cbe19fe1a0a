// The R-parameter windows as a window kind, offscreen on a copy of the
// sample project: opening builds the top window and shows the family, a
// second opening only activates it, NC windows in the way and a faulty
// template or top window refuse with their messages and leave nothing open,
// and a connected link without online NC windows asks before reading.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>

#include "link/core/CReceiverProtoWnd.h"
#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/tests/docs/DocFixture.h"
#include "masks/ui/CMDIMdFrameWnd.h"
#include "masks/ui/CMDvw.h"
#include "masks/ui/RParamWindows.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"

namespace masks::ui {
namespace {

class Host : public project::model::WindowHost {
 public:
  Host(project::model::ProjectEnvironment& env, project::model::CProjKonfig& konfig,
       ctrllink::CReceiverProtoWnd& link, QMdiArea& area)
      : x_env(env), x_konfig(konfig), x_link(link), x_area(area) {}
  project::model::ProjectEnvironment& Environment() override { return x_env; }
  project::model::CProjKonfig* ProjectConfig() const override { return &x_konfig; }
  ctrllink::CReceiverProtoWnd* Receiver() const override { return &x_link; }
  QMdiArea* WindowArea() const override { return &x_area; }
  void ShowIntroduction(const std::string& key, bool) override { introductions.push_back(key); }
  void ShowKindHelp(const std::string& key, std::uint32_t context) override {
    help.push_back(key + " " + std::to_string(context));
  }
  void AddFrameCompanion(std::unique_ptr<project::model::FrameCompanion>) override {}
  std::vector<std::string> introductions;
  std::vector<std::string> help;

 private:
  project::model::ProjectEnvironment& x_env;
  project::model::CProjKonfig& x_konfig;
  ctrllink::CReceiverProtoWnd& x_link;
  QMdiArea& x_area;
};

class RParamWindowsTest : public masks::testing::DocFixture {
 protected:
  RParamWindowsTest() {
    area_.resize(1000, 800);
    area_.show();
    EXPECT_EQ(konfig_.ReadProjectFile(), 0);
    EXPECT_EQ(konfig_.SelectController(0), 0);
    EXPECT_EQ(konfig_.GetOrdnername(), "Presse");
    registry_.add(project::model::kKindNc,
                  {[] { return 0; }, [] {}, [] {}, [this] { return ncOpen_; }, [] { return false; }});
  }
  ~RParamWindowsTest() override {
    windows_.CloseRParamWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  CMDvw* view(int number) const {
    CMDDoc* doc = windows_.Document();
    if (!doc) return nullptr;
    for (::CMDvw* v : doc->Views())
      if (v->GetWindowNumber() == number) return dynamic_cast<CMDvw*>(v);
    return nullptr;
  }
  std::string top() const { return folder() + "f1_standard.bin"; }

  QMdiArea area_;
  project::model::SimpleProjectEnvironment env_{temp_.path() + "/Demo/Demo._pr", temp_.path() + "/", "e_"};
  project::model::CProjKonfig konfig_{env_};
  Host host_{env_, konfig_, *link_, area_};
  project::model::WindowKindRegistry registry_;
  RParamWindows windows_{host_, registry_};
  bool ncOpen_ = false;
};

TEST_F(RParamWindowsTest, OpensTheFamilyAndASecondOpeningOnlyActivatesIt) {
  windows_.OpenRParamWindows();
  ASSERT_NE(windows_.Document(), nullptr);
  EXPECT_TRUE(sink_.shown.empty());
  EXPECT_TRUE(std::filesystem::exists(top()));
  CMDvw* first = view(kMainWindow);
  ASSERT_NE(first, nullptr);
  // A button per active axis entry (entries x and 1), each opening its overview.
  EXPECT_NE(first->ControlWidget(1), nullptr);
  EXPECT_NE(first->ControlWidget(2), nullptr);
  EXPECT_EQ(first->ControlWidget(3), nullptr);
  EXPECT_EQ(first->Frame().windowTitle().toStdString(), "R-parameters");
  EXPECT_FALSE(windows_.Document()->IsOutOfStep());
  EXPECT_EQ(host_.introductions, std::vector<std::string>{"rp"});

  // The overview of entry 1 and one of its group windows with edits bound to R-parameters.
  first->OnCmdMsg(2, Notify::BN_CLICKED);
  CMDvw* overview = view(20);
  ASSERT_NE(overview, nullptr);
  overview->OnCmdMsg(1, Notify::BN_CLICKED);
  CMDvw* group = view(201);
  ASSERT_NE(group, nullptr);
  const ControlEintrag* edit = group->FindControl(1);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->kind, ControlKind::Edit);
  EXPECT_EQ(edit->panel, 1);
  EXPECT_EQ(group->GetControlText(1), "0.000");

  std::filesystem::remove(top());
  CMDDoc* doc = windows_.Document();
  windows_.OpenRParamWindows();
  EXPECT_EQ(windows_.Document(), doc);
  EXPECT_FALSE(std::filesystem::exists(top()));  // nothing is built again
  EXPECT_EQ(area_.activeSubWindow(), &first->Frame());

  EXPECT_EQ(windows_.CloseRParamWindows(), 1);
  EXPECT_EQ(windows_.Document(), nullptr);
  EXPECT_EQ(konfig_.GetRpMaskenSatz(), nullptr);
}

// The main frame's F1 reaches a mask window through its frame, which shows
// the family's help at the window's topic.
TEST_F(RParamWindowsTest, F1InAWindowOpensTheFamilysHelp) {
  windows_.OpenRParamWindows();
  CMDvw* first = view(kMainWindow);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Frame().CommandHelp(0));
  ASSERT_EQ(host_.help.size(), 1u);
  EXPECT_EQ(host_.help[0].rfind("rp ", 0), 0u) << host_.help[0];
}

TEST_F(RParamWindowsTest, RefusalsLeaveNothingOpen) {
  struct Case {
    const char* name;
    bool ncOpen;
    bool connected;
    std::function<void(const std::string&)> spoil;
    int message;
  };
  const auto none = [](const std::string&) {};
  const Case cases[] = {
      {"NC windows open, link down", true, false, none, MdText::kRpNcWindowsOffline},
      {"NC windows open and not online", true, true, none, MdText::kRpNcWindowsNotOnline},
      {"top window not written", false, false,
       [](const std::string& f) { std::filesystem::create_directory(f + "f1_standard.bin"); },
       MdText::kRpTopWindowFailed},
      {"template missing", false, false,
       [](const std::string& f) { std::filesystem::remove(f + "rpwin_muster.ini"); },
       MdText::kRpTemplateFailed},
  };
  // Each case spoils the copy a little more: the template goes last.
  for (const Case& c : cases) {
    sink_.shown.clear();
    ncOpen_ = c.ncOpen;
    if (c.connected) {
      ASSERT_EQ(connectSeeded(), 0) << c.name;
    }
    c.spoil(folder());
    windows_.OpenRParamWindows();
    EXPECT_EQ(windows_.Document(), nullptr) << c.name;
    EXPECT_TRUE(area_.subWindowList().isEmpty()) << c.name;
    EXPECT_TRUE(sink_.saw(c.message)) << c.name;
    if (c.connected) {
      link_->Disconnect();
      ctrllink::testing::pump();
    }
  }
}

TEST_F(RParamWindowsTest, ConnectedWithoutOnlineNcWindowsItAsksBeforeReading) {
  ASSERT_EQ(connectSeeded(), 0);
  sink_.answers = {project::model::kAnswerNo};
  windows_.OpenRParamWindows();
  ASSERT_NE(windows_.Document(), nullptr);
  EXPECT_TRUE(sink_.saw(MdText::kReadAtConnect));
  EXPECT_TRUE(windows_.Document()->IsOutOfStep());
  EXPECT_NE(view(kMainWindow), nullptr);
  windows_.CloseRParamWindows();
  link_->Disconnect();
  ctrllink::testing::pump();
}

}  // namespace
}  // namespace masks::ui
