#pragma once
// The rules of the point editor, apart from its widgets: it walks through
// the points of the current curve by number and changes, inserts or deletes
// them in the document at once. Refusals are shown as messages; the
// document changes only on a successful insert, delete or apply.

namespace curves {

class CKUDoc;

class PointEditor {
 public:
  // Opens on point 1 with the curve's limits as bounds.
  explicit PointEditor(CKUDoc& doc);

  // Focus leaving the fields.
  void EnterNumber(long number);
  void EnterY(double y);
  void EnterX(double x);
  // The buttons; true when the document changed.
  bool Insert();
  bool Delete();
  bool Apply(double y, double x);

  int Number() const { return x_number; }
  double Y() const { return x_y; }
  double X() const { return x_x; }
  int Highest() const { return x_highest; }
  double XLower() const { return x_xLo; }
  double XUpper() const { return x_xHi; }
  bool XAccepted() const { return x_xAccepted; }

 private:
  void LoadPoint();

  CKUDoc& x_doc;
  int x_number = 1;
  double x_y = 0.0;
  double x_x = 0.0;
  int x_lowest = 1;
  int x_highest = 1;
  double x_yMin = 0.0;
  double x_yMax = 0.0;
  double x_xLo = 0.0;
  double x_xHi = 0.0;
  bool x_xAccepted = false;
};

}  // namespace curves
