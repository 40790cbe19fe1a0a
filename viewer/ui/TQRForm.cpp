/*
 * Paints the report page of one recording window and sends it to the printer, the preview, a PDF
 * file or an SVG. PaintPage does the layout for every target: it works down from the top with y,
 * places the footer from the bottom and gives the chart the space between. PageScale turns report
 * units and millimetres into device pixels, so the same layout fits each resolution. The targets
 * differ in the painter, the page rectangle and the choice of screen or paper colours. The page
 * layout of the one printer made by Printer also serves the PDF and the SVG.
 */
#include "viewer/ui/TQRForm.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontDatabase>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPageSetupDialog>
#include <QSvgGenerator>

#include <cmath>

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/PrintLegend.h"
#include "viewer/ui/Colours.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"
#include "viewer/ui/ViewerSettings.h"

namespace viewer::ui {
namespace {

// Lengths of the page in the painter's device pixels.
struct PageScale {
  double perUnit;  // one report unit (a pixel at 96 dpi)
  double perMm;
  explicit PageScale(const QPaintDevice& device)
      : perUnit(device.logicalDpiY() / double(kReportUnitsPerInch)), perMm(device.logicalDpiY() / 25.4) {}
  // At 1200 dpi and 96 units per inch perUnit is 12.5, so 3 units give 37.5 and round to 38
  // pixels.
  int units(double n) const { return static_cast<int>(std::lround(n * perUnit)); }
};

// The legend needs the fixed font, because its columns line up by character count.
QFont reportFont(int points, bool fixed) {
  QFont font = fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
  font.setPointSize(points);
  return font;
}

void separator(QPainter& p, const PageScale& s, int left, int right, int y) {
  p.save();
  p.setPen(QPen(Qt::black, s.units(kReportLineWidth)));
  p.drawLine(left, y, right, y);
  p.restore();
}

// A block of wrapped text across the page; returns its height.
int textBand(QPainter& p, const QRect& page, int y, const QString& text, int flags) {
  // The text is measured in a rectangle as high as the page, then drawn in one of just the
  // measured height.
  const QRect bounds =
      p.boundingRect(QRect(page.left(), y, page.width(), page.height()), flags | Qt::TextWordWrap, text);
  p.drawText(QRect(page.left(), y, page.width(), bounds.height()), flags | Qt::TextWordWrap, text);
  return bounds.height();
}

QColor lineColour(const TKurven& set, int curve, bool blackWhite, bool screenColours) {
  // A negative curve marks a heading line, which has no curve to take a colour from.
  if (blackWhite || curve < 0) return Qt::black;
  const TKurve* k = set.Kurve(curve);
  return toQColor(screenColours ? k->Farbe() : k->Druckfarbe());
}

// The legend band; returns its height.
int legendBand(QPainter& p, const PageScale& s, const QRect& page, int y, const TKurven& set, bool blackWhite,
               bool screenColours) {
  const char decimal = QLocale().decimalPoint() == QLatin1String(",") ? ',' : '.';
  const PrintLegend legend = LegendeAufbauen(set, true, decimal);
  const int blockWidth = page.width() / legend.blocks;
  // In black and white each line moves right to make room for its symbol.
  const int shift = blackWhite ? s.units(kReportSymbolRoom) : 0;
  QFont font = reportFont(kReportFontPt, true);
  p.setFont(font);
  for (const PrintLegendLine& line : legend.lines) {
    // Only headings are measured, in the normal size. A single one that is too wide for its block
    // switches the whole legend to the small font, so that all blocks keep the same row height.
    if (line.curve < 0 &&
        p.fontMetrics().horizontalAdvance(platform::ui::fromCp1252(line.text)) + shift > blockWidth)
      font = reportFont(kReportSmallFontPt, true);
  }
  // The metrics must be those of the painter's device; screen metrics would give far too small
  // rows on a printer.
  const int rowHeight = QFontMetrics(font, p.device()).height();
  for (const PrintLegendLine& line : legend.lines) {
    QFont lineFont = font;
    lineFont.setUnderline(line.curve < 0);
    p.setFont(lineFont);
    p.setPen(lineColour(set, line.curve, blackWhite, screenColours));
    // With blocks 1000 pixels wide and rows of 40, block 1 and row 3 start 1000 pixels right of
    // the margin and 120 below y.
    const int left = page.left() + line.block * blockWidth;
    const QRect row(left + shift, y + line.row * rowHeight, blockWidth - shift, rowHeight);
    p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, platform::ui::fromCp1252(line.text));
    // The symbol is centred in the room left of the text; its vertical position is passed before
    // the horizontal one.
    if (blackWhite && line.curve >= 0)
      TZanXYGraph::DrawSymbol(p, line.curve, s.units(kReportSymbolSize), row.center().y(),
                              left + s.units(kReportSymbolRoom) / 2);
  }
  // Blocks stand side by side, so the height counts the rows of the band and not the lines.
  return rowHeight * legend.bandRows;
}

}  // namespace

TQRForm::TQRForm(TKurvanaForm& main) : main_(main) {}

QPrinter& TQRForm::Printer() {
  // The same object is returned from then on, so choices made in the page setup or print dialog
  // hold for later output.
  if (printer_) return *printer_;
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                  QMarginsF(kReportMarginMm, kReportMarginMm, kReportMarginMm, kReportMarginMm),
                  QPageLayout::Millimeter));
  printer_->setDocName(Txt(kTxtVoranzeige));
  return *printer_;
}

bool TQRForm::SchwarzWeiss(TXYForm& window, bool screenColours) {
  TZanXYGraph& chart = window.Chart();
  return screenColours ? chart.DisplaySeriesBlackWhite() : chart.PrintSeriesBlackWhite;
}

void TQRForm::PaintPage(QPainter& p, const QRect& page, TXYForm& window, bool screenColours) {
  const PageScale s(*p.device());
  // Edits still in the memo must reach the recording before its description is read below.
  main_.CommitDescription();
  const TKurven& set = window.Chart().Kurven();
  const bool blackWhite = SchwarzWeiss(window, screenColours);
  p.save();
  p.setPen(Qt::black);
  p.setFont(reportFont(kReportFontPt, false));
  int y = page.top();
  y += textBand(p, page, y, platform::ui::fromCp1252(set.Dateiname), Qt::AlignHCenter);
  // y moves inside the call, so the line is drawn at the new position. If the text ends at 100 and
  // a line is 4 pixels wide, the line lies at 104 and the next band starts at 112.
  separator(p, s, page.left(), page.right(), y += s.units(kReportLineWidth));
  y += s.units(2 * kReportLineWidth);
  if (!set.Beschreibung().empty()) {
    QStringList lines;
    for (const std::string& line : set.Beschreibung()) lines << platform::ui::fromCp1252(line);
    y += textBand(p, page, y, lines.join(QLatin1Char('\n')), Qt::AlignLeft);
    separator(p, s, page.left(), page.right(), y += s.units(kReportLineWidth));
    y += s.units(2 * kReportLineWidth);
  }
  y += legendBand(p, s, page, y, set, blackWhite, screenColours);
  // The footer: a line, then date and time on the right.
  p.setPen(Qt::black);
  // legendBand leaves its own font on the painter, and the footer height is measured with the font
  // set here.
  p.setFont(reportFont(kReportFontPt, false));
  const int footerHeight = p.fontMetrics().height() + s.units(2 * kReportLineWidth);
  const int footerTop = page.bottom() - footerHeight;
  separator(p, s, page.left(), page.right(), footerTop + s.units(kReportLineWidth));
  p.drawText(
      QRect(page.left(), footerTop + s.units(2 * kReportLineWidth), page.width(), p.fontMetrics().height()),
      Qt::AlignRight, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
  // The chart fills what is left.
  const int chartBottom = footerTop - static_cast<int>(std::lround(kReportChartGapMm * s.perMm));
  const bool bitmap = main_.Settings().ReadOption(kOptPrintAsBitmap.name).value_or(false);
  const int trim = bitmap ? 0 : s.units(kReportMetafileTrim);
  // A long description or legend can use up the page. With y at 900 and chartBottom at 850 the
  // height becomes 0, and the page is printed without a chart.
  const QRect chartRect(page.left(), y, page.width(), std::max(0, chartBottom - y - trim));
  if (chartRect.height() > 0) {
    // The bitmap is made at report units and stretched: a width of 2500 pixels at 12.5 per unit is
    // drawn with 250 / 1.25 = 200 pixels.
    if (bitmap)
      p.drawImage(chartRect, window.Chart().DrawToBitmap(chartRect.size() / s.perUnit, !screenColours));
    else
      window.Chart().DrawToPainter(p, chartRect, !screenColours);
  }
  p.restore();
}

void TQRForm::printOn(QPrinter& printer, TXYForm& window) {
  QPainter painter(&printer);
  // A printer that cannot be started ends the job here without a message.
  if (!painter.isActive()) return;
  // The painter's origin is the corner of the printable area, not of the sheet, so a rectangle
  // starting at (472, 472) is moved to (0, 0).
  PaintPage(painter,
            printer.pageLayout()
                .paintRectPixels(printer.resolution())
                .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()),
            window, false);
}

void TQRForm::Print(TXYForm& window) {
  QPrintDialog dialog(&Printer(), &main_);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  printOn(Printer(), window);
}

void TQRForm::Preview(TXYForm& window) {
  QPrintPreviewDialog preview(&Printer(), &main_);
  preview.setWindowTitle(Txt(kTxtVoranzeige));
  // The dialog asks for the page whenever it refreshes, and each time it is painted anew. The
  // window is held by reference and must outlive the dialog.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [this, &window](QPrinter* printer) { printOn(*printer, window); });
  platform::ui::execModal(preview);
}

void TQRForm::PageSetup() {
  QPageSetupDialog dialog(&Printer(), &main_);
  platform::ui::execModal(dialog);
}

bool TQRForm::PrintToPdf(TXYForm& window, const QString& path) {
  // A printer of its own keeps the PDF format and file name out of the shared one; only the page
  // layout is taken over.
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(path);
  pdf.setPageLayout(Printer().pageLayout());
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  const QRect paint = pdf.pageLayout().paintRectPixels(pdf.resolution());
  PaintPage(painter, paint.translated(-paint.topLeft()), window, false);
  // Ending the painter completes the file, so its result counts towards success.
  return painter.end();
}

QByteArray TQRForm::PageSvg(TXYForm& window) {
  TZanXYGraph& chart = window.Chart();
  // The cursor is part of the chart's own drawing, so its switches are turned off for the page and
  // put back afterwards.
  const bool line = chart.CursorLine;
  const bool cross = chart.CursorCross;
  chart.CursorLine = false;
  chart.CursorCross = false;
  const QPageLayout layout = Printer().pageLayout();
  const QSize pageSize = layout.fullRectPixels(kReportUnitsPerInch).size();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  // At this resolution perUnit is 1, so one report unit is one unit of the SVG.
  svg.setResolution(kReportUnitsPerInch);
  svg.setSize(pageSize);
  svg.setViewBox(QRect(QPoint(0, 0), pageSize));
  {
    // The painter must end before the buffer is read, because the generator completes its output
    // only then.
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), pageSize), Qt::white);
    // The SVG shows the whole sheet, so the rectangle keeps its margins here and is not moved to
    // the origin.
    PaintPage(painter, layout.paintRectPixels(kReportUnitsPerInch), window, true);
  }
  chart.CursorLine = line;
  chart.CursorCross = cross;
  return buffer.data();
}

}  // namespace viewer::ui
