#pragma once
// The language question of a companion program, asked before its language
// library is loaded: German, English or Italian. The caption is the
// program's own ("BRIXEL (Sprache, language, lingua)").

#include <QString>

class QWidget;

namespace platform::ui {

// The language letter ('d', 'e' or 'i'); '\0' when the user cancelled.
char AskLanguage(const QString& caption, QWidget* parent = nullptr);

}  // namespace platform::ui
