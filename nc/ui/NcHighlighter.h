#pragma once
// The NC editor's colours: comments, keywords and labels of each line as the
// line colouring gives them, applied as formats of the layout, so colouring
// never touches the text, its undo or its modified mark.

#include <QSyntaxHighlighter>

#include "nc/core/NcLineColouring.h"
#include "nc/core/NcSettingsFile.h"

namespace nc::ui {

class NcHighlighter : public QSyntaxHighlighter {
 public:
  NcHighlighter(QTextDocument* document, const NcEditorSettings& settings);
  // Colouring on or off; off leaves every character in the default colour.
  void SetColouring(bool on);
  bool colouring() const { return x_on; }

 protected:
  void highlightBlock(const QString& text) override;

 private:
  NcKeywordSet x_keywords;
  bool x_labels;
  QTextCharFormat x_default, x_comment, x_key;
  bool x_on = true;
  std::vector<ColourRange> x_ranges;
};

}  // namespace nc::ui
