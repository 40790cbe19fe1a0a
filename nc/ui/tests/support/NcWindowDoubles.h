#pragma once
// What the NC windows need of the shell, for tests and benchmarks: a message
// sink that records the texts shown, a communication host without a link, a
// project environment whose NC communication window is a real one, and a
// window host over a project and a window area.

#include <QMdiArea>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcKommHost.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/WindowHost.h"

namespace nc::testing {

// Records the ids and the text arguments of every message shown and answers No.
class RecordingSink : public project::model::MessageSink {
 public:
  int show(const project::model::Message& m) override {
    for (int id : m.ids()) shown.push_back(id);
    captions.push_back(m.caption);
    for (const auto& part : m.parts)
      for (const auto& arg : part.args)
        if (const auto* text = std::get_if<std::string>(&arg)) args.push_back(*text);
    return project::model::kAnswerNo;
  }
  std::string text(int id) override { return "text " + std::to_string(id); }
  std::vector<int> shown;
  std::vector<std::string> captions;  // one per message
  std::vector<std::string> args;
};

// A communication host without a link, progress or archive settings.
class QuietCommHost : public NcKommHost {
 public:
  explicit QuietCommHost(project::model::CProjKonfig& project) : x_project(project) {}
  const project::model::CProjKonfig& Project() const override { return x_project; }
  project::model::CArchivEinstellungen* ArchiveSettings() override { return nullptr; }
  int GetIdentItem(const std::string&, std::string&) const override { return -1; }
  NcLink* Link() override { return nullptr; }
  void RequestWindowsClose(int) override {}
  int ChooseTransfer(const std::string&, bool) override { return 0; }
  void ShowProgress(const std::string&) override {}
  void SetProgressText(const std::string&) override {}
  void CloseProgress() override {}
  bool EditProperties(NcProperties&) override { return false; }

 private:
  project::model::CProjKonfig& x_project;
};

// A project environment whose NC communication window is a real one over
// `commHost` (a quiet one or tarvos32's), with the compiler module when
// `withCompiler` is set.
class NcProjectEnvironment : public project::model::SimpleProjectEnvironment {
 public:
  using SimpleProjectEnvironment::SimpleProjectEnvironment;
  std::unique_ptr<project::model::NcCommWindow> CreateNcCommWindow() override {
    auto window = std::make_unique<CNcKommWnd>(*commHost);
    if (withCompiler) window->CreateCompiler([](int, const std::string&) {});
    return window;
  }
  NcKommHost* commHost = nullptr;
  bool withCompiler = false;
};

// A window host over a project and a window area, without a link or
// companions; tests derive from it for what they watch.
class WindowHostStub : public project::model::WindowHost {
 public:
  WindowHostStub(project::model::ProjectEnvironment& env, project::model::CProjKonfig& project,
                 QMdiArea& area)
      : x_env(env), x_project(project), x_area(area) {}
  project::model::ProjectEnvironment& Environment() override { return x_env; }
  project::model::CProjKonfig* ProjectConfig() const override { return &x_project; }
  ctrllink::CReceiverProtoWnd* Receiver() const override { return nullptr; }
  QMdiArea* WindowArea() const override { return &x_area; }
  void AddFrameCompanion(std::unique_ptr<project::model::FrameCompanion>) override {}

 private:
  project::model::ProjectEnvironment& x_env;
  project::model::CProjKonfig& x_project;
  QMdiArea& x_area;
};

}  // namespace nc::testing
