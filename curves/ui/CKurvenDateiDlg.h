#pragma once
// The curve file dialog: open or save, titled with texts 16054 and 16055,
// filtered by text 16057 (a list "text|pattern|...|" turned into the
// dialog's own filter form). Tests answer it through a hook.

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace curves::ui {

// "Curves (*.kuv)|*.kuv|All (*.*)|*.*||" -> "Curves (*.kuv);;All (*)".
QString convertFilter(const QString& filter);

// The chosen path, empty on Cancel.
QString askCurveFile(bool open, const QString& folder, QWidget* parent);

using CurveFileHook = std::function<QString(bool open, const QString& folder)>;
void setCurveFileHook(CurveFileHook hook);

}  // namespace curves::ui
