/*
 * Looks a text up by its number, first in the loaded English library, then in the built-in German
 * list. One static pointer holds the language: null means German. SelectLanguage() sets it, and
 * Txt() reads it anew at each call, so strings fetched earlier keep their old language.
 */
#include "viewer/ui/KurvanaTexts.h"

#include <memory>

#include "platform/res/ResourceLibrary.h"
#include "platform/ui/UiText.h"
#include "viewer/ui/KurvanaConstants.h"

namespace viewer::ui {
namespace {

std::unique_ptr<platform::res::ResourceLibrary>& english() {
  static std::unique_ptr<platform::res::ResourceLibrary> library;
  return library;
}

// Expands the text list into one case per entry; a number outside the list gives an empty text.
const char* german(TextId id) {
  switch (id) {
#define KURVANA_TEXT_CASE(name, number, text) \
  case name:                                  \
    return text;
    KURVANA_TEXTS(KURVANA_TEXT_CASE)
#undef KURVANA_TEXT_CASE
  }
  return "";
}

}  // namespace

QString Txt(TextId id) {
  if (const auto& library = english()) {
    // The library's texts are in code page 1252 and the built-in ones in UTF-8, so the two need
    // different conversions.
    if (const auto text = library->string(id)) return platform::ui::fromCp1252(*text);
  }
  return QString::fromUtf8(german(id));
}

bool SelectLanguage(const QString& code) {
  // Dropped before anything is loaded, so a failed load leaves German and not the previous
  // library.
  english().reset();
  if (code != QLatin1String(kLanguageEnglish)) return true;
  auto library = std::make_unique<platform::res::ResourceLibrary>();
  if (!library->load(kEnglishTextLibrary)) return false;
  english() = std::move(library);
  return true;
}

}  // namespace viewer::ui
