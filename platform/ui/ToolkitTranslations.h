#pragma once
// Qt's own texts (standard buttons, the file dialog) in the program's
// language, so that a German box does not offer "Yes" and "No".

#include <QString>

class QObject;

namespace platform::ui {

// `locale` "de", "en" or "it"; the translator belongs to `owner`. False when
// the system has no translation for it (Qt's English texts stay).
bool loadToolkitTranslations(const QString& locale, QObject* owner);
// The toolkit's locale of a language letter of the suite ('d', 'e', 'i');
// English for any other.
QString toolkitLocale(char languageLetter);

}  // namespace platform::ui
