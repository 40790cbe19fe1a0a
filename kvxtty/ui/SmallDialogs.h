#pragma once
// Building blocks of the terminal's small dialogs: a labelled edit and the
// OK/Cancel row, each control named by its number.

#include <QString>

#include <cstdint>

class QDialog;
class QLineEdit;
class QVBoxLayout;

namespace kvxtty::ui {

QLineEdit* AddLabelledEdit(QDialog& dialog, QVBoxLayout& layout, std::uint32_t id, const QString& label);
void AddLabel(QDialog& dialog, QVBoxLayout& layout, std::uint32_t id, const QString& text);
void AddOkCancel(QDialog& dialog, QVBoxLayout& layout);
QString Text(int id);  // a text of the terminal's table (offset already added)

}  // namespace kvxtty::ui
