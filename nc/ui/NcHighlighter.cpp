/*
 * Colours one text block at a time: colourLine turns the line into ranges, and each range gets the
 * format of its role, built once from the settings.
 */
#include "nc/ui/NcHighlighter.h"

#include "platform/ui/UiText.h"
#include "platform/ui/StoredColour.h"

namespace nc::ui {

namespace {

QColor toColor(NcColour c) { return platform::ui::storedColour(c); }

}  // namespace

NcHighlighter::NcHighlighter(QTextDocument* document, const NcEditorSettings& settings)
    : QSyntaxHighlighter(document), x_keywords(settings.keywords), x_labels(settings.labelHilite) {
  x_default.setForeground(toColor(settings.defaultColour));
  x_comment.setForeground(toColor(settings.commentColour));
  x_key.setForeground(toColor(settings.keyColour));
}

void NcHighlighter::SetColouring(bool on) {
  if (x_on == on) return;
  x_on = on;
  rehighlight();
}

void NcHighlighter::highlightBlock(const QString& text) {
  // Returning without setFormat leaves the block uncoloured, because Qt drops its earlier formats
  // before this call.
  if (!x_on) return;
  // Only the first kColourLineChars characters are coloured. Code page 1252 has one byte per
  // character, so the ranges serve directly as positions in text.
  const std::string line = platform::ui::toCp1252(text.left(static_cast<int>(kColourLineChars)));
  x_ranges.clear();
  colourLine(line, x_keywords, x_labels, 0, x_ranges);
  for (const ColourRange& r : x_ranges) {
    const QTextCharFormat& f = r.role == ColourRole::Comment ? x_comment
                               : r.role == ColourRole::Key   ? x_key
                                                             : x_default;
    setFormat(static_cast<int>(r.start), static_cast<int>(r.length), f);
  }
}

}  // namespace nc::ui
