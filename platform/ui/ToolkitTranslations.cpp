/*
 * Turns a language letter into a locale name and installs Qt's translator for such a name.
 */
#include "platform/ui/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform::ui {

bool loadToolkitTranslations(const QString& locale, QObject* owner) {
  auto* translator = new QTranslator(owner);
  if (!translator->load("qtbase_" + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Deleted at once; otherwise each failed load would leave an idle translator with the owner.
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

QString toolkitLocale(char languageLetter) {
  switch (languageLetter) {
    case 'd':
      return QStringLiteral("de");
    case 'i':
      return QStringLiteral("it");
    default:
      return QStringLiteral("en");
  }
}

}  // namespace platform::ui
