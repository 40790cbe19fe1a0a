#pragma once
// Draws the pages of a mask family's listing (built into the document when
// printing is prepared) on a printer or a PDF file: a header, 54 lines in a
// fixed-pitch font and a footer with the date and page number, placed in
// twips from the page's top left.

#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace masks {
class CMDDoc;
}

namespace masks::ui {

class MaskPrinter {
 public:
  explicit MaskPrinter(CMDDoc& doc) : x_doc(doc) {}

  // Builds the listing into the document; the number of pages.
  int Prepare();
  // Prints the printer's page range (all pages when it has none). A PDF
  // file is drawn in memory and written atomically: when it cannot be
  // written, a message names the file and the reason, no file is left
  // behind (an older file of that name stays whole) and the result is false.
  bool PrintAll(QPrinter& printer);
  void PrintPage(QPainter& painter, int page, double dotsPerInchX, double dotsPerInchY);
  // The page footer's right text ("Page 3").
  QString PageText(int page) const;

 private:
  void PrintPages(QPagedPaintDevice& device, int first, int last);

  CMDDoc& x_doc;
};

}  // namespace masks::ui
