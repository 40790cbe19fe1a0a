/*
 * Builds a small dialog of four labels and an Ok button, then centres it. The label texts come
 * from constants, the version macro and the program file's modification time. Each label is named
 * "id" plus its control number, and Text uses the same pattern to find it again, so the two must
 * stay in step.
 */
#include "kvxtty/ui/CAboutDlg.h"

#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "kvxtty/ui/KvxttyUiConstants.h"

#ifndef SUITE_VERSION
#define SUITE_VERSION "0.1"
#endif

namespace kvxtty::ui {

namespace {
constexpr const char* kRights = "Alle Rechte vorbehalten.";
constexpr const char* kProductName = "KVX Terminal";
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : ResourceDialog(kAboutDialogId, parent) {
  setWindowTitle(tr("About kvxtty"));
  // A program file last changed on 5 March 2024 shows "05-03-2024", day first.
  const QDate date = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
  const struct {
    std::uint32_t id;
    QString text;
  } lines[] = {
      {kAboutProductId, QString::fromLatin1(kProductName)},
      {kAboutVersionId, QString::fromLatin1(SUITE_VERSION)},
      {kAboutDateId, QString::asprintf("%02d-%02d-%04d", date.day(), date.month(), date.year())},
      {kAboutRightsId, QString::fromUtf8(kRights)},
  };
  auto* layout = new QVBoxLayout(this);
  for (const auto& line : lines) {
    auto* label = new QLabel(line.text, this);
    label->setObjectName(QStringLiteral("id%1").arg(line.id));
    layout->addWidget(label);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  centreOnScreen();
}

// A number that belongs to no label gives a null string.
QString CAboutDlg::Text(std::uint32_t controlId) const {
  const auto* label = findChild<QLabel*>(QStringLiteral("id%1").arg(controlId));
  return label == nullptr ? QString() : label->text();
}

}  // namespace kvxtty::ui
