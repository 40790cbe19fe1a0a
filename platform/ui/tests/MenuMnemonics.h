#pragma once
// Alt+letter opens a menu entry only when the letter is the entry's own in
// its menu; where two entries share it, the key merely moves between them.
// For tests of every program's menus.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <string>
#include <vector>

namespace platform::ui::test {

// The letter behind the single '&' of a menu text ('\0' when there is none).
inline QChar mnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1].toUpper();
    ++i;  // "&&" is a plain ampersand
  }
  return QChar();
}

namespace detail {
inline void checkMenu(const QString& name, const QList<QAction*>& actions, std::vector<std::string>& faults) {
  std::map<QChar, QString> taken;
  for (QAction* action : actions) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QChar letter = mnemonicOf(action->text());
    if (letter.isNull())
      faults.push_back((name + ": \"" + action->text() + "\" has no letter").toStdString());
    else if (const auto [it, fresh] = taken.emplace(letter, action->text()); !fresh)
      faults.push_back(
          (name + ": \"" + it->second + "\" and \"" + action->text() + "\" share " + letter).toStdString());
    if (QMenu* sub = action->menu()) checkMenu(name + " > " + action->text(), sub->actions(), faults);
  }
}
}  // namespace detail

// Every visible entry of the bar and of its menus, sub-menus included: one
// without a letter, and two of one menu that share a letter, each as a line.
inline std::vector<std::string> mnemonicFaults(const QMenuBar& bar) {
  std::vector<std::string> faults;
  detail::checkMenu("menu bar", bar.actions(), faults);
  return faults;
}

}  // namespace platform::ui::test
