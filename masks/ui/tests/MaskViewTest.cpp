// The mask windows offscreen on the sample controller "Presse" with the real
// link and the in-process simulator: controls at their rectangles with their
// values, conditions after value changes, the mask's own focus order, entry
// with Enter, Escape and leaving a field, caption marks, the list windows,
// the printed listing and the copy text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPrinter>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MaskPrintListing.h"
#include "masks/core/tests/docs/DocFixture.h"
#include "masks/ui/CMDIMdFrameWnd.h"
#include "masks/ui/CMDvw.h"
#include "masks/ui/CMaskButton.h"
#include "masks/ui/CMaskEdit.h"
#include "masks/ui/MaskPrinter.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/fs/tests/FailureTools.h"
#include "platform/testing/FileBytes.h"
#include "project/model/ModelConstants.h"

// The font configuration the toolkit reads once keeps its parse buffers for
// the whole process; that is the library's, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace masks::ui {
namespace {

// The widget application comes before the link's fixture asks for a core one.
class WidgetApp : public ::testing::Environment {
 public:
  // QApplication keeps references to argc and argv, so they are static and stay valid as long as
  // the application object. An application that already exists is used as it is.
  void SetUp() override {
    static int argc = 1;
    static char name[] = "masks_view_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
  }
};
// The initializer registers the environment before main() runs the tests, and the framework takes
// ownership of it. The variable itself is not needed afterwards.
[[maybe_unused]] ::testing::Environment* const g_app = ::testing::AddGlobalTestEnvironment(new WidgetApp);

// Reads in binary mode so that line ends and PDF bytes arrive unchanged. A file that cannot be
// opened gives an empty string, which the comparisons in the tests then report.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Joins the document fixture with real widgets: the document asks docUi_ for a frame, the frame is
// placed in area_, and the helpers find views and controls by the numbers of the window
// definitions.
class MaskViewTest : public masks::testing::DocFixture {
 protected:
  // The area is shown and made active before any document opens, because the focus tests need an
  // active window. The check is an EXPECT since a fatal assertion cannot return from a
  // constructor.
  MaskViewTest() {
    area_.resize(1000, 800);
    area_.show();
    area_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&area_));
    docUi_.createFrame = [this](CMDDoc& doc, int) {
      auto* frame = new CMDIMdFrameWnd(doc, nullptr, ids::kMdMenu);
      frame->Place(&area_);
      return true;
    };
  }
  // The document is closed while area_ still exists. Widgets released with deleteLater() are then
  // deleted at once, because no event loop runs here that would do it later.
  ~MaskViewTest() override {
    close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Gives null when no document is open or the window is not open, which the tests also use to
  // show that a window is closed. The document lists views by the global base type, hence the cast
  // to the widget class of this namespace.
  CMDvw* view(int number) const {
    if (!doc_) return nullptr;
    for (::CMDvw* v : doc_->Views())
      if (v->GetWindowNumber() == number) return dynamic_cast<CMDvw*>(v);
    return nullptr;
  }
  // The control of a parameter in a view.
  int idOf(CMDvw& v, int number, int panel, ControlKind kind) const {
    // One parameter can have several controls, so number, panel and kind must all match; the first
    // match wins and -1 means there is none.
    for (const ControlEintrag& c : *doc_->GetFensterliste()->GetFensterWert(v.GetWindowNumber()))
      if (c.param == number && c.panel == panel && c.kind == kind) return c.id;
    return -1;
  }
  // Null when the control is missing or is another kind of widget, so a test asserts the result
  // before relying on it.
  CMaskEdit* edit(CMDvw& v, int number, int panel) const {
    return qobject_cast<CMaskEdit*>(v.ControlWidget(idOf(v, number, panel, ControlKind::Edit)));
  }
  // The widget that holds the focus for a control (a button's inner button).
  static QWidget* focusOf(QWidget* w) { return w && w->focusProxy() ? w->focusProxy() : w; }
  // Handling one event can post another, so the queue is worked through several times; the fixed
  // count keeps a steady stream of events from hanging the test.
  static void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // The value as the document formats it. Comparing a field with this text avoids fixing the
  // number of decimals in the tests.
  std::string docValue(int number, int panel) const {
    std::string text;
    doc_->GetValueText(number, panel, text);
    return text;
  }

  QMdiArea area_;
};

TEST_F(MaskViewTest, ControlsSitAtTheirRectanglesAndShowTheirValues) {
  ASSERT_NE(openService(), nullptr);
  CMDvw* top = view(kMainWindow);
  ASSERT_NE(top, nullptr);
  CMaskEdit* first = edit(*top, 1, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->geometry(), QRect(QPoint(220, 10), QSize(110, 22)));
  EXPECT_EQ(first->text().toStdString(), docValue(1, 0));
  // The mask removes the vertical flags, which alignment() returns in the same value.
  EXPECT_EQ(edit(*top, 2, 0)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  auto* combo = qobject_cast<QComboBox*>(top->ControlWidget(idOf(*top, 100, 0, ControlKind::ComboBox)));
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  EXPECT_EQ(combo->count(), 2);

  // Number kinds and an unknown parameter, added to window 2 before it opens.
  auto& controls = *doc_->GetFensterliste()->GetFensterWert(2);
  // A copy, not a reference: the push_back calls below may move the vector's elements.
  ControlEintrag model = controls.back();
  struct Added {
    ControlKind kind;
    int param;
    int panel;
    const char* shown;
  };
  // The hexadecimal field shows 15 as eight digits and the binary field shows 1 as 32 digits in
  // groups of eight. A value that cannot be shown gives an empty field, an unknown parameter three
  // stars.
  const Added added[] = {{ControlKind::HexEdit, 205, 0, "0x0000000F"},
                         {ControlKind::BinEdit, 2, 0, "00000000 00000000 00000000 00000001"},
                         {ControlKind::HexEdit, 21, 1, ""},  // -5: outside what the field shows
                         {ControlKind::Edit, 999, 0, "***"}};
  int id = 900;
  for (const Added& a : added) {
    ControlEintrag c = model;
    c.kind = a.kind;
    c.param = a.param;
    c.panel = a.panel;
    c.id = id++;
    // Conditions and events copied from the model entry could hide the new control or make it
    // react, so both are emptied.
    c.visibility.clear();
    c.events.clear();
    // Puts the fields 30 apart so they do not overlap: id 900 spans 200 to 220 and id 903 spans
    // 290 to 310.
    c.rect = {10, 200 + 30 * (id - 900), 300, 220 + 30 * (id - 900)};
    controls.push_back(c);
  }
  // A picture that does not decode leaves only its own control out.
  ControlEintrag broken = model;
  broken.kind = ControlKind::Bitmap;
  broken.id = 950;
  broken.visibility.clear();
  broken.picture = std::make_unique<CImageBuf>();
  broken.picture->setBytes(std::string("\xFF\xD8\xFF\xE0 not a picture"), "broken.jpg");
  controls.push_back(std::move(broken));
  // The window is opened only now, after its control list is complete, so that its widgets are
  // made from the added entries too.
  doc_->OpenWindow(2);
  CMDvw* second = view(2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ControlWidget(950), nullptr);
  // Entries that belong to no parameter carry -1 as number and panel, so the picture is found with
  // these values.
  EXPECT_NE(top->ControlWidget(idOf(*top, -1, -1, ControlKind::Bitmap)), nullptr);  // the press picture
  for (int i = 0; i < 4; ++i) {
    auto* e = qobject_cast<QLineEdit*>(second->ControlWidget(900 + i));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text().toStdString(), added[i].shown) << i;
  }
}

// Our frames and fonts are wider than those the sample's windows were sized
// for: every control stands whole in its window as it opens, and a label
// has the height its wrapped text needs.
TEST_F(MaskViewTest, EveryControlOfTheSampleStandsWholeInItsWindow) {
  for (const bool service : {false, true}) {
    docUi_.configAnswer = 0;
    ASSERT_NE(service ? openService() : open(), nullptr);
    for (const auto& window : doc_->GetFensterliste()->windows()) {
      // A window may already be open after the document has opened; only the others are opened
      // here.
      if (!view(window->number)) doc_->OpenWindow(window->number);
      CMDvw* v = view(window->number);
      ASSERT_NE(v, nullptr) << window->number;
      for (const ControlEintrag& c : window->controls) {
        QWidget* w = v->ControlWidget(c.id);
        // Controls without a widget or hidden by their condition take no space and are not
        // measured.
        if (!w || w->isHidden()) continue;
        // A widget's own position is relative to its parent, so it is mapped to the viewport
        // before the two rectangles are compared.
        const QRect shown(w->mapTo(v->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(v->viewport()->rect().contains(shown))
            << service << " window " << window->number << " control " << c.id;
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap()) {
          EXPECT_LE(label->heightForWidth(label->width()), label->height())
              << service << " window " << window->number << ": " << label->text().toStdString();
        }
      }
    }
    // The next pass opens the document again at the other level and must not find the windows of
    // this one.
    close();
  }
}

TEST_F(MaskViewTest, FieldsFollowTheirVisibilityAndCheckConditions) {
  ASSERT_NE(openService(), nullptr);
  doc_->OpenWindow(12);
  doc_->OpenWindow(11);
  CMDvw* limits = view(12);
  CMDvw* control = view(11);
  ASSERT_NE(limits, nullptr);
  ASSERT_NE(control, nullptr);
  QWidget* guarded = limits->ControlWidget(idOf(*limits, 61, 1, ControlKind::Edit));
  auto* check = qobject_cast<CMaskButton*>(control->ControlWidget(idOf(*control, 6, 1, ControlKind::Button)));
  ASSERT_NE(guarded, nullptr);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->GetKind(), CMaskButton::Kind::Check);
  // Going from 1 to 0 and back shows that the field is hidden and also comes back, and that the
  // check mark follows in both directions.
  for (int on : {1, 0, 1}) {
    // Parameter 69 controls whether the field of parameter 61 is shown; parameter 6 is the value
    // of the check box itself.
    ASSERT_EQ(doc_->SetValue(nullptr, 69, 1, CVariant::number(on)), 0);
    ASSERT_EQ(doc_->SetValue(nullptr, 6, 1, CVariant::number(on)), 0);
    // Conditions and values are applied to the widgets by the refresh, so it comes between setting
    // the values and looking at the controls.
    limits->RefreshControls();
    control->RefreshControls();
    EXPECT_EQ(!guarded->isHidden(), on == 1);
    EXPECT_EQ(check->GetCheck(), on == 1);
  }
  // Clicking the check box runs its steps: the value flips and the window follows.
  check->setFocus();
  // The click goes to the inner button, which is the widget that handles the mouse. The loop left
  // the value at 1, so one click must give 0.
  QTest::mouseClick(check->Inner(), Qt::LeftButton);
  settle();
  EXPECT_EQ(docValue(6, 1).substr(0, 1), "0");
  EXPECT_FALSE(check->GetCheck());
}

TEST_F(MaskViewTest, TabAndShiftTabWrapAndTheFocusRuleOfButtons) {
  ASSERT_NE(openService(), nullptr);
  CMDvw* top = view(kMainWindow);
  ASSERT_NE(top, nullptr);
  std::vector<int> order;
  // The expected focus order is the order of the definitions, without labels and pictures, which
  // take no focus.
  for (const ControlEintrag& c : *doc_->GetFensterliste()->GetFensterWert(kMainWindow))
    if (c.kind != ControlKind::Static && c.kind != ControlKind::Bitmap) order.push_back(c.id);
  ASSERT_GE(order.size(), 3u);
  top->ControlWidget(order.back())->setFocus();
  // A step forward from the last control wraps to the first. With the backward flag set, a step
  // from the first wraps to the last.
  top->FocusStep(order.back());
  // A button passes its focus to an inner widget, so the expected widget is looked up through
  // focusOf().
  EXPECT_EQ(QApplication::focusWidget(), focusOf(top->ControlWidget(order.front())));
  top->SetBackward(true);
  top->FocusStep(order.front());
  EXPECT_EQ(QApplication::focusWidget(), focusOf(top->ControlWidget(order.back())));
  // The flag stays set until it is cleared, and would turn the direction of later steps.
  top->SetBackward(false);

  // Keys as a user presses them: Shift+Tab goes back from the first field.
  QWidget* first = top->ControlWidget(order.front());
  first->setFocus();
  // Qt reports Shift+Tab as a key of its own, Key_Backtab, and not as Tab with a modifier.
  QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
  settle();
  EXPECT_EQ(QApplication::focusWidget(), focusOf(top->ControlWidget(order.back())));

  // A button with style bit 0x4 whose check fails: skipped as the first
  // focus, reached by Tab.
  ControlEintrag* button = top->FindControl(order.back());
  ASSERT_NE(button, nullptr);
  button->style |= view::kFocusRuleBit;
  // The condition asks for parameter 1 to equal -12345, a value it does not have here, so the
  // check fails.
  button->check = {BedingungsEintrag{1, 0, CVariant::number(-12345), '=', ';'}};
  // Large enough to contain the button, so the first two calls differ only in the last argument: 0
  // respects the failed check, 2 ignores it.
  const QRect all(0, 0, 2000, 2000);
  EXPECT_FALSE(top->TryFocusControl(*button, all, 0));
  EXPECT_TRUE(top->TryFocusControl(*button, all, 2));
  // Outside the visible part a control takes no focus.
  EXPECT_FALSE(top->TryFocusControl(*button, QRect(0, 0, 5, 5), 2));
}

TEST_F(MaskViewTest, EnterCommitsEscapeRevertsAndLeavingCommits) {
  ASSERT_NE(openService(), nullptr);
  CMDvw* top = view(kMainWindow);
  CMaskEdit* field = edit(*top, 2, 0);
  CMaskEdit* other = edit(*top, 3, 0);
  ASSERT_NE(field, nullptr);
  const std::string before = field->text().toStdString();

  field->setFocus();
  field->selectAll();
  // Typing alone changes only the field and its text colour. The document gets the value on Enter
  // or when the field loses the focus, and Escape brings back the text from before.
  QTest::keyClicks(field, "7");
  EXPECT_TRUE(field->TextColourIsModified());
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->text().toStdString(), before);
  EXPECT_FALSE(field->TextColourIsModified());

  field->selectAll();
  QTest::keyClicks(field, "7");
  QTest::keyClick(field, Qt::Key_Return);
  // After the commit the field shows the text the document makes of the value, not the key as
  // typed. Only the first character is compared with 7, since decimals may follow.
  EXPECT_EQ(field->text().toStdString(), docValue(2, 0));
  EXPECT_EQ(docValue(2, 0).substr(0, 1), "7");
  EXPECT_FALSE(field->text().contains('\n'));
  EXPECT_FALSE(field->TextColourIsModified());
  // The accepted change also marks the document as modified, which the caption shows with a star.
  EXPECT_NE(top->Frame().windowTitle().toStdString().find(" *"), std::string::npos);

  // Leaving a field commits it as Enter does.
  field->selectAll();
  QTest::keyClicks(field, "8");
  // Moving the focus is the only trigger here; no key is sent to the field.
  other->setFocus();
  settle();
  EXPECT_EQ(docValue(2, 0).substr(0, 1), "8");

  // A refused value brings the report and the old value back.
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, "abc");
  QTest::keyClick(field, Qt::Key_Return);
  // Exactly one report in the whole test, so the accepted values before it caused none.
  EXPECT_EQ(docUi_.infos.size(), 1u);
  EXPECT_EQ(field->text().toStdString(), docValue(2, 0));
}

TEST_F(MaskViewTest, CaptionMarksFollowTheLinkAndTheOutOfStepState) {
  ASSERT_NE(openService(), nullptr);
  CMDvw* top = view(kMainWindow);
  // Still offline, so the changed value adds only the star to the caption.
  ASSERT_EQ(doc_->SetValue(top, 2, 0, CVariant::number(7)), 0);
  top->Frame().OnUpdateFrameTitle();
  const std::string title = top->Frame().windowTitle().toStdString();
  EXPECT_EQ(title.substr(title.size() - 2), " *");
  ASSERT_EQ(connectSeeded(), 0);
  ctrllink::testing::pump();
  ASSERT_EQ(doc_->SetValue(top, 3, 0, CVariant::number(9)), 0);
  // With the link up, the caption ends with the star and then the # sign. Out of step, the # sign
  // goes although the link is still there, and the star stays.
  doc_->SetOutOfStep(false);
  EXPECT_EQ(top->Frame().Caption().substr(top->Frame().Caption().size() - 4), " * #");
  doc_->SetOutOfStep(true);
  EXPECT_EQ(top->Frame().Caption().substr(top->Frame().Caption().size() - 2), " *");
}

TEST_F(MaskViewTest, ListWindowsSelectByMouseAndKeysAndOpenTheParametersWindows) {
  ASSERT_NE(openService(), nullptr);
  // Two changed values in two different windows give the two lines that the list is expected to
  // show.
  ASSERT_EQ(doc_->SetValue(nullptr, 3, 0, CVariant::number(4)), 0);
  ASSERT_EQ(doc_->SetValue(nullptr, 14, 1, CVariant::number(1)), 0);
  view(kMainWindow)->OnRead();  // offline: the comparison list of the windows
  CMDvw* list = view(kCompareListWindow);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(doc_->Differences().size(), 2u);
  EXPECT_EQ(list->SelectedLine(), 0);
  EXPECT_EQ(list->HitTestList(QPoint(10, 45 + 20 + 3)), 1);
  EXPECT_EQ(list->HitTestList(QPoint(10, 45 + 40 + 3)), -1);  // below the last line
  // Up on the first line stays there instead of wrapping to the last.
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(list->SelectedLine(), 0);
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(list->SelectedLine(), 0);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->SelectedLine(), 1);
  ASSERT_EQ(doc_->Differences()[1].number, 14);
  // The window must be closed beforehand, or its presence after the mouse action would prove
  // nothing.
  ASSERT_EQ(view(11), nullptr);
  list->OnListMouse(QPoint(10, 45 + 20 * 1 + 3), true);
  EXPECT_NE(view(11), nullptr);
  // The read command closes the list again.
  view(kMainWindow)->OnRead();
  settle();
  EXPECT_EQ(view(kCompareListWindow), nullptr);
}

TEST_F(MaskViewTest, TheListingPrintsAndCopiesTheFamily) {
  ASSERT_NE(openService(), nullptr);
  CMDvw* top = view(kMainWindow);
  top->OnCopy();
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());  // nothing prepared yet: an empty text

  ASSERT_EQ(doc_->SetValue(nullptr, 69, 1, CVariant::number(0)), 0);  // hides a limit field
  // Composes the lines from the current values and conditions, so the value above has to be set
  // first. Copying and printing then use the same lines.
  const int pages = top->OnPreparePrinting();
  // The expected listing is a stored text; a change in layout, values or sample windows shows up
  // as a difference here.
  const std::string golden = readText(MASKS_UI_DATA "/service_listing.txt");
  std::string listing;
  for (const std::string& line : *doc_->PrintLines()) listing += line + "\n";
  EXPECT_EQ(listing, golden);
  EXPECT_EQ(pages, ListingPageCount(doc_->PrintLines()->size()));
  top->OnCopy();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), ListingCopyText(doc_->PrintLines()));
  // The copy text separates lines with CR and LF, unlike the listing joined above with LF alone.
  EXPECT_NE(QApplication::clipboard()->text().indexOf("\r\n"), -1);

  suite::testing::TempFolder out{"masks-print"};
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(out.path() + "/listing.pdf"));
  EXPECT_TRUE(MaskPrinter(*doc_).PrintAll(printer));
  const std::string pdf = readText(out.path() + "/listing.pdf");
  EXPECT_EQ(pdf.substr(0, 4), "%PDF");
  // Searches only the last eight bytes. The end mark there shows that the file was written to its
  // end, while the first four bytes only show that it was begun.
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos) << "the whole file";
}

TEST_F(MaskViewTest, APdfFileThatCannotBeWrittenIsNamedAndLeftOut) {
  ASSERT_NE(openService(), nullptr);
  view(kMainWindow)->OnPreparePrinting();
  suite::testing::TempFolder out{"masks-print"};
  const std::string fresh = out.path() + "/neu.pdf";
  const std::string older = out.path() + "/alt.pdf";
  suite::testing::writeBytes(older, "an older printout");
  // A failed print must leave no file where there was none, and must leave an existing file as it
  // was.
  for (const std::string& path : {fresh, older}) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    // Messages of the first path are dropped, so each pass checks only its own.
    sink_.shown.clear();
    {
      // The limit ends with the inner block, before the results are checked.
      FileSizeLimit limit(64);  // the disk is full after 64 bytes
      EXPECT_FALSE(MaskPrinter(*doc_).PrintAll(printer)) << path;
    }
    // One message with two ids is expected: that the print file failed, and the cause. Its text
    // must name the path.
    EXPECT_EQ(
        sink_.shown,
        (std::vector<std::vector<int>>{{MdText::kPrintFileFailed, project::model::txt::kCauseDiskFull}}))
        << path;
    ASSERT_FALSE(sink_.texts.empty());
    EXPECT_NE(sink_.texts.back().find(path), std::string::npos) << sink_.texts.back();
  }
  EXPECT_FALSE(std::filesystem::exists(fresh)) << "no empty file";
  EXPECT_EQ(readText(older), "an older printout");
  EXPECT_EQ(std::filesystem::directory_iterator(out.path())->path().filename(), "alt.pdf")
      << "no temporary file left";
}

TEST_F(MaskViewTest, ClosingAndOpeningAgainRestoresPlacesAndStates) {
  ASSERT_NE(openService(), nullptr);
  doc_->OpenWindow(11);
  doc_->OpenWindow(12);
  ASSERT_NE(view(11), nullptr);
  // One window gets a place of its own and the other is maximized, so that both kinds of state are
  // seen to return.
  view(11)->Frame().setGeometry(QRect(120, 90, 400, 260));
  view(12)->Frame().showMaximized();
  // Lets the window changes take effect before closing, since the state at closing is what the
  // next opening restores.
  settle();
  close();
  ASSERT_NE(openService(), nullptr);
  settle();
  ASSERT_NE(view(11), nullptr);
  ASSERT_NE(view(12), nullptr);
  EXPECT_TRUE(view(12)->Frame().isMaximized());
  view(12)->Frame().showNormal();
  EXPECT_EQ(view(11)->Frame().geometry(), QRect(120, 90, 400, 260));
  // A window without a saved place opens at its definition's rectangle.
  doc_->OpenWindow(2);
  const MaskRect r = doc_->GetFensterliste()->GetFensterRect(2);
  // Only the position is compared, not the size.
  EXPECT_EQ(view(2)->Frame().pos(), QPoint(r.left, r.top));
}

TEST(MaskListing, FieldsAndPages) {
  // A field is 53 characters wide with the value at the right: 48 for the padded name, one blank
  // and four for 12.5.
  EXPECT_EQ(ComposeListingField("Speed", "12.5"), "Speed" + std::string(43, ' ') + " 12.5");
  // A long name is cut so that the width stays 53: with a value of one character, 51 characters of
  // the name remain, then a blank and the value.
  EXPECT_EQ(ComposeListingField(std::string(60, 'x'), "1").size(), 53u);
  EXPECT_EQ(ComposeListingField(std::string(60, 'x'), "1").substr(50), "x 1");
  // An empty listing still counts as one page. A page holds 54 lines, so 55 lines need a second,
  // and of 60 lines six fall on page 2.
  EXPECT_EQ(ListingPageCount(0), 1);
  EXPECT_EQ(ListingPageCount(54), 1);  // ends on the boundary: no empty page
  EXPECT_EQ(ListingPageCount(55), 2);
  std::vector<std::string> lines(60, "l");
  EXPECT_EQ(ListingPage(lines, 2).size(), 6u);
  // A page past the end is empty and not an error.
  EXPECT_TRUE(ListingPage(lines, 3).empty());
  std::tm t{};
  // The fields follow the C library: months count from 0, so 11 is December, and years from 1900,
  // so 126 is 2026. The weekday is printed from tm_wday as given, and a day below 10 is padded
  // with a blank.
  t.tm_wday = 4;
  t.tm_mon = 11;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  t.tm_year = 126;
  EXPECT_EQ(ListingDate(t), " Thu Dec  7 09:05:03 2026");
  EXPECT_EQ(ListingCopyText(nullptr), "");
}

}  // namespace
}  // namespace masks::ui
