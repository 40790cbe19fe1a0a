/*
 * Lays out a dialog whose content is fixed once the constructor has run. A framed panel takes the
 * labels, the picture and the memo, and the closing button sits below it. The picture is painted
 * in memory on construction, so no image file has to be found. Only the version label is kept as a
 * member, because VersionText reads the text back from it.
 */
#include "viewer/ui/TAboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "viewer/core/ViewerVersion.h"
#include "viewer/ui/KurvanaTexts.h"

namespace viewer::ui {
namespace {

constexpr int kPictureSidePx = 96;

// The program's picture: two recorded curves over a grid.
QPixmap programPicture() {
  QPixmap pixmap(kPictureSidePx, kPictureSidePx);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DashLine));
  // Lines fall at 16, 32, 48, 64 and 80; starting at 16 and stopping before 96 keeps them off the
  // edges.
  for (int i = 16; i < kPictureSidePx; i += 16) {
    p.drawLine(i, 0, i, kPictureSidePx);
    p.drawLine(0, i, kPictureSidePx, i);
  }
  QPainterPath a(QPointF(0, 70)), b(QPointF(0, 40));
  for (int x = 0; x <= kPictureSidePx; x += 4) {
    // Rises quickly and then flattens: y is 70 at x = 0, 50 at x = 12 and about 34 at x = 96 (y
    // grows downwards).
    a.lineTo(x, 70 - 40 * (1 - 1.0 / (1 + x / 12.0)));
    // A square wave that changes level every 16 pixels: y is 26 for x = 0 to 12, then 54 for x =
    // 16 to 28. The points are 4 pixels apart, so its edges slope slightly.
    b.lineTo(x, 40 + ((x / 16) % 2 ? 14 : -14));
  }
  p.setPen(QPen(Qt::red, 2));
  p.drawPath(a);
  p.setPen(QPen(Qt::blue, 2));
  p.drawPath(b);
  return pixmap;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(Txt(kTxtInfo));
  auto* layout = new QVBoxLayout(this);
  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* inner = new QVBoxLayout(panel);
  auto* name = new QLabel(QStringLiteral("Kurvana"), panel);
  name->setObjectName(QStringLiteral("Produktname"));
  QFont big = name->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  name->setFont(big);
  inner->addWidget(name, 0, Qt::AlignHCenter);
  version_ = new QLabel(QString::fromStdString(VersionLabelText(FileVersionHigh, FileVersionLow)), panel);
  version_->setObjectName(QStringLiteral("VersionLabel"));
  inner->addWidget(version_, 0, Qt::AlignHCenter);
  inner->addWidget(new QLabel(Txt(kTxtRechte), panel), 0, Qt::AlignHCenter);
  auto* image = new QLabel(panel);
  image->setObjectName(QStringLiteral("Image1"));
  image->setPixmap(programPicture());
  inner->addWidget(image, 0, Qt::AlignHCenter);
  auto* memo = new QPlainTextEdit(panel);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setReadOnly(true);
  // Read-only text could still take the focus and be selected; disabling the memo rules out both.
  memo->setEnabled(false);
  memo->setPlainText(Txt(kTxtProgrammZeile1) + '\n' + Txt(kTxtProgrammZeile2) + '\n' + Txt(kTxtKontakt));
  memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 8);
  inner->addWidget(memo);
  layout->addWidget(panel);
  auto* ok = new QPushButton(Txt(kTxtSchliessenKnopf), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

QString TAboutBox::VersionText() const { return version_->text(); }

}  // namespace viewer::ui
