#pragma once
// Draws the pages of a mask family's listing (built into the document when
// printing is prepared) on a printer or a PDF file: a header, 54 lines in a
// fixed-pitch font and a footer with the date and page number, placed in
// twips from the page's top left.

#include <QString>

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
  // Prints the printer's page range (all pages when it has none).
  void PrintAll(QPrinter& printer);
  void PrintPage(QPainter& painter, int page, double dotsPerInchX, double dotsPerInchY);
  // The page footer's right text ("Page 3").
  QString PageText(int page) const;

 private:
  CMDDoc& x_doc;
};

}  // namespace masks::ui
