#pragma once
// The language question of a companion program, asked before its language
// library is loaded: the prompt in German, English and Italian and a list
// of the three languages, the first selected. The caption is the program's
// own ("BRIXEL (Sprache, language, lingua)").

#include <QString>

class QWidget;

namespace platform::ui {

// The language letter of the chosen entry ('d', 'e' or 'i'); closing the
// dialog keeps the entry selected then (at first 'd').
char AskLanguage(const QString& caption, QWidget* parent = nullptr);

}  // namespace platform::ui
