/*
 * Holds a working copy of one point's y and x with the bounds they must meet, and writes it to the
 * document on request. EnterNumber selects a point and reloads copy and x range through LoadPoint;
 * EnterY and EnterX check a single field. Numbers run from 1 to one past the last point, and Apply
 * on that last number becomes an insert. The highest number is read once and then counted along by
 * Insert and Delete, so points changed elsewhere would leave it stale.
 */
#include "curves/core/PointEditor.h"

#include <algorithm>

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveConstants.h"
#include "curves/core/CurveParameterRules.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"

namespace curves {

namespace {

using project::model::Message;
using project::model::textById;

// "<14001>lo<14002>hi", or "<14020>lo<14021>" when lo = hi.
std::string boundsText(double lo, double hi) {
  if (lo == hi)
    return textById(KuText::kOnlyValue) +
           platform::text::format("%10.3lf%s", lo, textById(KuText::kOnlyValueTail).c_str());
  return RangeText(lo, hi, "%10.3lf");
}

void show(const std::string& text) { project::model::showMessage(Message().literal(text)); }

}  // namespace

PointEditor::PointEditor(CKUDoc& doc) : x_doc(doc) {
  const KurvenDaten* c = doc.GetCurrentRecord();
  x_highest = doc.GetPointCount() + 1;
  if (c) {
    x_yMin = c->yMin;
    x_yMax = c->yMax;
    x_xLo = c->xMin;
    x_xHi = c->xMax;
  }
  doc.GetPoint(1, x_y, x_x);
}

void PointEditor::LoadPoint() {
  x_doc.GetPoint(x_number, x_y, x_x);
  x_doc.GetEditRange(x_number, x_xLo, x_xHi);
}

// A refused number shows the range and keeps the old one. The point is reloaded either way, so
// entries not yet applied are lost.
void PointEditor::EnterNumber(long number) {
  x_xAccepted = false;
  if (number >= x_lowest && number <= x_highest &&
      x_doc.GetTotalPoints() <= x_doc.Definition().MaxKurvenPunkte) {
    x_number = static_cast<int>(number);
  } else if (x_lowest != x_highest) {
    show(textById(KuText::kRangeFrom) +
         platform::text::format("%d%s%d", x_lowest, textById(KuText::kRangeTo).c_str(), x_highest));
  } else {
    show(textById(KuText::kOnlyValue) +
         platform::text::format("%d%s", x_lowest, textById(KuText::kOnlyValueTail).c_str()));
  }
  LoadPoint();
}

void PointEditor::EnterY(double y) {
  if (y >= x_yMin && y <= x_yMax) {
    x_y = y;
    return;
  }
  show(boundsText(x_yMin, x_yMax));
}

void PointEditor::EnterX(double x) {
  x_xAccepted = false;
  if (x >= x_xLo && x <= x_xHi) {
    x_x = x;
    x_xAccepted = true;
    return;
  }
  show(boundsText(x_xLo, x_xHi));
}

bool PointEditor::Insert() {
  if (x_doc.GetTotalPoints() >= x_doc.Definition().MaxKurvenPunkte) {
    project::model::showMessage(Message().text(KuText::kPointsFull));
    return false;
  }
  double lo = 0, hi = 0;
  const bool range = x_doc.GetInsertRange(x_number, lo, hi) == 0;
  const bool room = range && hi >= lo;
  if (range && !room) {
    if (x_number == 1)
      hi = lo;
    else
      lo = hi;
  }
  x_xLo = lo;
  x_xHi = hi;
  // Without an accepted x the point goes to the middle of the gap: lo 2 and hi 6 give 2 + 4 * 0.5
  // = 4.
  if (!x_xAccepted) x_x = std::min(std::max(lo + (hi - lo) * 0.5, lo), hi);
  if (room && x_x >= lo && x_x <= hi) {
    x_doc.SetModified(true);
    x_doc.InsertPoint(x_number, x_y, x_x);
    ++x_highest;
    return true;
  }
  std::string text = textById(KuText::kXRefused);
  if (!room) {
    text += textById(KuText::kNoRoom);
    // No point is stored yet at the highest number, so the bounds of the last existing point are
    // fetched instead.
    const int at = x_number == x_highest ? x_number - 1 : x_number;
    x_doc.GetEditRange(at, x_xLo, x_xHi);
  } else {
    text += boundsText(lo, hi);
  }
  show(text);
  return false;
}

bool PointEditor::Delete() {
  if (x_doc.GetPointCount() < 3) {
    project::model::showMessage(Message().text(KuText::kTooFewPoints));
    return false;
  }
  x_doc.SetModified(true);
  --x_highest;
  x_doc.DeletePoint(x_number);
  if (x_number > 1) --x_number;
  x_doc.GetPoint(x_number, x_y, x_x);
  return true;
}

bool PointEditor::Apply(double y, double x) {
  if (y < x_yMin || y > x_yMax) {
    show(textById(KuText::kYRefused) + RangeText(x_yMin, x_yMax, "%10.3lf"));
    return false;
  }
  x_y = y;
  const bool append = x_number == x_highest;
  if (x >= x_xLo && x <= x_xHi) {
    x_x = x;
  } else if (!append) {
    // This refusal does not end the apply: the new y is still stored, together with the x held
    // before. When appending, the x check is left to Insert.
    show(textById(KuText::kXRefused) + RangeText(x_xLo, x_xHi, "%10.3lf"));
  }
  if (append) return Insert();
  x_doc.SetPoint(x_number, x_y, x_x);
  x_doc.SetModified(true);
  x_xAccepted = false;
  return true;
}

}  // namespace curves
