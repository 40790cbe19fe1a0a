// Kurvana: opens, shows, compares, computes and saves recordings. A later
// start hands its files to the running program on the user's session bus.
#include <QApplication>
#include <QStringList>

#include <clocale>

#include "platform/ui/Application.h"
#include "platform/ui/ToolkitTranslations.h"
#include "viewer/ui/AutomationRegistration.h"
#include "viewer/ui/KurvanaComServer.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/SingleInstance.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/ViewerSettings.h"

namespace {

class KurvanaApp : public platform::ui::Application {
 public:
  KurvanaApp(QStringList args, viewer::ui::SingleInstance& instance, bool automation)
      : args_(std::move(args)), instance_(instance), automation_(automation) {}

  bool InitInstance() override {
    const QString program = QCoreApplication::applicationFilePath();
    const QString language = viewer::ui::ViewerSettings::Language(program);
    viewer::ui::SelectLanguage(language);
    platform::ui::loadToolkitTranslations(
        language == QLatin1String(viewer::ui::kLanguageEnglish) ? "en" : "de", this);
    form_ = std::make_unique<viewer::ui::TKurvanaForm>(program);
    instance_.setFilesHandler([this](const QStringList& files) {
      if (form_->isMinimized()) form_->showNormal();
      form_->raise();
      form_->activateWindow();
      form_->OpenArguments(files);
    });
    server_ = std::make_unique<viewer::ui::KurvanaComServer>(*form_, QDBusConnection::sessionBus());
    if (instance_.ownsName()) server_->registerOnBus();
    if (automation_) {
      // Started by the bus for a client: minimised, and no questions.
      form_->SetStartedForAutomation(true);
      form_->showMinimized();
      return true;
    }
    form_->AskAssociations();
    form_->show();
    form_->OpenArguments(args_);
    return true;
  }

  int ExitInstance() override {
    server_.reset();
    form_.reset();
    return 0;
  }

 private:
  QStringList args_;
  viewer::ui::SingleInstance& instance_;
  bool automation_;
  std::unique_ptr<viewer::ui::TKurvanaForm> form_;
  std::unique_ptr<viewer::ui::KurvanaComServer> server_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  // Recording files use '.' whatever the user's locale says.
  std::setlocale(LC_NUMERIC, "C");
  QStringList args = QCoreApplication::arguments().mid(1);
  using viewer::ui::AutomationRegistration;
  const viewer::ui::StartMode mode = AutomationRegistration::ParseSwitches(args);
  if (mode == viewer::ui::StartMode::Register)
    return AutomationRegistration::Register(QCoreApplication::applicationFilePath()) ? 0 : 1;
  if (mode == viewer::ui::StartMode::Unregister) return AutomationRegistration::Unregister() ? 0 : 1;
  // A later start hands its files over and ends here; without that option
  // the program still serves clients when the name is free.
  viewer::ui::SingleInstance instance;
  if (viewer::ui::ViewerSettings().Option(viewer::ui::kOptOnlyOneInstance)) {
    if (!instance.start(args)) return 0;
  } else {
    instance.claimName();
  }
  KurvanaApp app(args, instance, mode == viewer::ui::StartMode::Automation);
  return app.run();
}
