// Kurvana: opens, shows, compares, computes and saves recordings. A later
// start hands its files to the running program on the user's session bus.
#include <QApplication>
#include <QStringList>

#include <clocale>
#include <cstdio>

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
    QApplication::setWindowIcon(form_->windowIcon());
    instance_.setFilesHandler([this](const QStringList& files) {
      form_->ShowToUser();
      form_->OpenArguments(files);
    });
    server_ = std::make_unique<viewer::ui::KurvanaComServer>(*form_, QDBusConnection::sessionBus());
    if (instance_.ownsName()) server_->registerOnBus();
    if (automation_) {
      // Started by the bus for a client: minimised, and no questions.
      form_->StartForAutomation();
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

// Registering writes files and tells a running session bus: it needs no
// display, and a setup script runs it where there is none. It says on
// standard output what it did.
int registration(int argc, char* argv[], viewer::ui::StartMode mode) {
  QCoreApplication core(argc, argv);
  using viewer::ui::AutomationRegistration;
  const bool registering = mode == viewer::ui::StartMode::Register;
  const bool done = registering ? AutomationRegistration::Register(QCoreApplication::applicationFilePath())
                                : AutomationRegistration::Unregister();
  const QString file = AutomationRegistration::ServiceFilePath();
  if (!done) {
    std::fprintf(stderr, "Kurvana: %s failed (service file %s).\n",
                 registering ? "registering" : "unregistering", qPrintable(file));
    return 1;
  }
  std::printf("Kurvana: service file %s %s.\n%s\n", qPrintable(file), registering ? "written" : "removed",
              qPrintable(AutomationRegistration::ReloadSessionBus()));
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  using viewer::ui::AutomationRegistration;
  QStringList raw;
  for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  const viewer::ui::StartMode mode = AutomationRegistration::ParseSwitches(raw);
  if (mode == viewer::ui::StartMode::Register || mode == viewer::ui::StartMode::Unregister)
    return registration(argc, argv, mode);
  QApplication qt(argc, argv);
  // Recording files use '.' whatever the user's locale says.
  std::setlocale(LC_NUMERIC, "C");
  // The arguments without the toolkit's own options.
  QStringList args = QCoreApplication::arguments().mid(1);
  AutomationRegistration::ParseSwitches(args);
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
