/*
 * Turns a document's listing into painted pages. Prepare has to run first, since it stores in the
 * document the lines that PrintAll and PrintPage read back. PrintAll settles the page range and
 * picks the device, either the printer itself or a PDF writer over a memory buffer. Both go
 * through PrintPages, which opens one painter and calls PrintPage for each page. Positions are
 * kept in twips and scaled by the device's resolution.
 */
#include "masks/ui/MaskPrinter.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <ctime>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MaskPrintListing.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/fs/Fs.h"
#include "platform/ui/UiText.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"

namespace masks::ui {

using namespace view;

namespace {

QFont listingFont(double dotsPerInchY) {
  QFont font;
  font.setFamilies({"DejaVu Sans Mono", "Liberation Mono", "Monospace"});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setWeight(QFont::Normal);
  // Twips become device pixels, rounded to the nearest: at 600 dpi, 220 * 600 / 1440 is 91.67, so
  // 92. The minimum of 1 is there because Qt does not accept a pixel size of zero.
  font.setPixelSize(std::max(1, static_cast<int>(kPrintFontTwips * dotsPerInchY / kTwipsPerInch + 0.5)));
  return font;
}

}  // namespace

int MaskPrinter::Prepare() {
  std::vector<std::string> lines = BuildPrintListing(x_doc);
  // Counted before the lines are moved into the document, as the local vector no longer has a
  // dependable size after that.
  const int pages = ListingPageCount(lines.size());
  x_doc.SetPrintLines(std::move(lines));
  return pages;
}

QString MaskPrinter::PageText(int page) const {
  return platform::ui::resString(MdText::kPageText) + QString(" %1").arg(page);
}

bool MaskPrinter::PrintAll(QPrinter& printer) {
  const int pages = ListingPageCount(x_doc.PrintLines() ? x_doc.PrintLines()->size() : 0);
  // Qt reports 0 for a range that is not set. A range of 3 to 10 over 5 pages prints 3 to 5.
  const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
  const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
  const QString file = printer.outputFileName();
  if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
    PrintPages(printer, first, last);
    return true;
  }
  // The PDF engine writing into the file itself would leave an empty or cut
  // file on a full disk and never say so.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer has a scope of its own so that the PDF is finished before the buffer's bytes are
    // read.
    QPdfWriter pdf(&buffer);
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setTitle(printer.docName());
    pdf.setCreator(printer.creator());
    PrintPages(pdf, first, last);
  }
  const QByteArray& bytes = buffer.data();
  const int err = platform::fs::writeAtomic(QFile::encodeName(file).toStdString(),
                                            std::string_view(bytes.constData(), bytes.size()));
  if (err == 0) return true;
  project::model::Message m;
  m.text(MdText::kPrintFileFailed, {platform::ui::toCp1252(file)}).literal("\n");
  // A recognised error gives the id of its text; for 0 the message carries the raw error number
  // instead.
  if (const int cause = project::model::FileErrorCause(err))
    m.text(cause);
  else
    m.text(MdText::kPrintSystemError, {err});
  m.icon = project::model::MessageIcon::Stop;
  project::model::showMessage(m);
  return false;
}

void MaskPrinter::PrintPages(QPagedPaintDevice& device, int first, int last) {
  QPainter painter(&device);
  if (!painter.isActive()) return;
  for (int page = first; page <= last; ++page) {
    // A new painter already stands on the first page, so a break comes only before the later ones.
    if (page > first) device.newPage();
    PrintPage(painter, page, device.logicalDpiX(), device.logicalDpiY());
  }
}

void MaskPrinter::PrintPage(QPainter& painter, int page, double dpiX, double dpiY) {
  x_doc.SetCurrentPage(page);
  const auto at = [dpiX, dpiY](int x, int y) {
    return QPointF(x * dpiX / kTwipsPerInch, y * dpiY / kTwipsPerInch);
  };
  const QFont font = listingFont(dpiY);
  const QFont previous = painter.font();
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetricsF metrics(font, painter.device());
  const double lineHeight = metrics.height() + metrics.leading();
  const auto textOut = [&](QPointF topLeft, const QString& text) {
    // drawText takes the baseline, so the ascent is added to the top edge the callers give.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
  };
  textOut(at(0, 0), platform::ui::fromCp1252(ListingHeader(x_doc)));
  const std::vector<std::string> empty;
  // Without a prepared listing the page still gets its header and footer, around no lines.
  const auto lines = ListingPage(x_doc.PrintLines() ? *x_doc.PrintLines() : empty, page);
  QPointF p = at(kPrintLeftTwips, kPrintTopTwips);
  for (const std::string& line : lines) {
    textOut(p, platform::ui::fromCp1252(line));
    p.ry() += lineHeight;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const QPointF footer = at(0, kPrintFooterTwips);
  textOut(footer, QString::fromLatin1(ListingDate(local).c_str()));
  const QString pageText = PageText(page);
  // Right-aligned by taking the text's width off the right edge, which at 600 dpi lies at 10000 *
  // 600 / 1440 = 4166.67 pixels.
  textOut(QPointF(at(kPrintRightTwips, 0).x() - metrics.horizontalAdvance(pageText), footer.y()), pageText);
  painter.setFont(previous);
}

}  // namespace masks::ui
