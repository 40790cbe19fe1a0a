// Kurvana: opens, shows, compares, computes and saves recordings. A later
// start hands its files to the running program on the user's session bus.
#include <QApplication>
#include <QStringList>

#include <clocale>

#include "platform/ui/Application.h"
#include "platform/ui/ToolkitTranslations.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/SingleInstance.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/ViewerSettings.h"

namespace {

class KurvanaApp : public platform::ui::Application {
 public:
  KurvanaApp(QStringList args, viewer::ui::SingleInstance& instance)
      : args_(std::move(args)), instance_(instance) {}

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
    form_->AskAssociations();
    form_->show();
    form_->OpenArguments(args_);
    return true;
  }

  int ExitInstance() override {
    form_.reset();
    return 0;
  }

 private:
  QStringList args_;
  viewer::ui::SingleInstance& instance_;
  std::unique_ptr<viewer::ui::TKurvanaForm> form_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  // Recording files use '.' whatever the user's locale says.
  std::setlocale(LC_NUMERIC, "C");
  const QStringList args = QCoreApplication::arguments().mid(1);
  // A later start hands its files over and ends here.
  viewer::ui::SingleInstance instance;
  if (viewer::ui::ViewerSettings().Option(viewer::ui::kOptOnlyOneInstance) && !instance.start(args)) return 0;
  KurvanaApp app(args, instance);
  return app.run();
}
