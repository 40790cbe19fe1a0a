#pragma once
// The printed report of a recording window: one A4 page in landscape with
// the file name as title, the description, a legend of all curves in fixed
// columns and the chart filling the rest, a footer with date and time. The
// same page goes to the printer, the preview, a PDF file and, drawn with
// the screen's colours and without the cursor, the clipboard as SVG.

#include <QByteArray>
#include <QPrinter>
#include <QRect>
#include <QString>

#include <memory>

class QPainter;

namespace viewer::ui {

class TKurvanaForm;
class TXYForm;

class TQRForm {
 public:
  explicit TQRForm(TKurvanaForm& main);

  // Made at its first use: making a printer asks the print system for its
  // default printer, which the start of the program does not wait for.
  QPrinter& Printer();
  // The page of the window inside the page rectangle of the painter's
  // device; screen colours for the clipboard, paper colours otherwise.
  void PaintPage(QPainter& painter, const QRect& page, TXYForm& window, bool screenColours);
  // Black and white with symbols: the chart's switch for screen or paper.
  static bool SchwarzWeiss(TXYForm& window, bool screenColours);

  void Print(TXYForm& window);
  void Preview(TXYForm& window);
  void PageSetup();
  // The page as a PDF file (the printer's settings, A4 landscape).
  bool PrintToPdf(TXYForm& window, const QString& path);
  // The page with screen colours and without the cursor, as SVG.
  QByteArray PageSvg(TXYForm& window);

 private:
  void printOn(QPrinter& printer, TXYForm& window);

  TKurvanaForm& main_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace viewer::ui
