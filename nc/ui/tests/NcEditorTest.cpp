// The NC editor on its own (offscreen): the program's bytes kept, colours
// that touch neither undo nor the modified mark, the edits Qt undoes, plain
// paste, find and replace, the caret in the status bar, the executing line,
// and the save question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>

#include "nc/core/NcSettingsFile.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/CNCvw.h"
#include "nc/ui/NcHighlighter.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/fs/Fs.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "project/model/Messages.h"
#include "project/model/WindowHost.h"

namespace nc::ui {
namespace {

// Tests one document and one view together, without a project window around them. Two doubles take
// the place of the surroundings: a message sink that records the numbers shown and gives a preset
// answer, and a host that keeps the last caret status. The fixture writes given bytes to a
// temporary file, opens them in the document and puts a view on it; the tests then edit through
// keys, cursor or commands and compare the text, the recorded messages or the file on disk.
// Positions count a line end as one character in the editor, although the file holds two bytes for
// it.
class AnsweringSink : public project::model::MessageSink {
 public:
  int show(const project::model::Message& m) override {
    for (int id : m.ids()) shown.push_back(id);
    return answer;
  }
  std::string text(int id) override { return "text " + std::to_string(id); }
  std::vector<int> shown;
  int answer = project::model::kAnswerOk;
};

class CaretHost : public project::model::WindowHost {
 public:
  // A reference cannot be null like the pointers below, so an unexpected call ends the run at
  // once.
  project::model::ProjectEnvironment& Environment() override { std::abort(); }
  project::model::CProjKonfig* ProjectConfig() const override { return nullptr; }
  ctrllink::CReceiverProtoWnd* Receiver() const override { return nullptr; }
  QMdiArea* WindowArea() const override { return nullptr; }
  void AddFrameCompanion(std::unique_ptr<project::model::FrameCompanion>) override {}
  void SetCaretStatus(int l, int c, const std::string& m) override {
    line = l;
    column = c;
    mode = m;
  }
  int line = 0, column = 0;
  std::string mode;
};

class NcEditorTest : public ::testing::Test {
 protected:
  NcEditorTest() { project::model::setMessageSink(&sink); }
  ~NcEditorTest() override { project::model::setMessageSink(nullptr); }
  // A program with the given bytes, opened in a view.
  CNCvw& open(const std::string& bytes) {
    path = dir.path() + "/1k4.ncp";
    EXPECT_EQ(platform::fs::writeAtomic(path, bytes), 0);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    // On a second call in one test the new view is built before the old one is released, so for a
    // moment both stand on the same document.
    view = std::make_unique<CNCvw>(doc, settings, nullptr, &host);
    view->resize(400, 300);
    return *view;
  }
  // Reads the file and not the document, so it shows what has really been written.
  std::string saved() const {
    std::string bytes;
    platform::fs::readFile(path, bytes);
    return bytes;
  }
  void caretTo(int position) {
    QTextCursor c = view->textCursor();
    c.setPosition(position);
    view->setTextCursor(c);
  }
  struct AppFirst {
    AppFirst() { platform::ui::test::app(); }
  } appFirst;
  AnsweringSink sink;
  CaretHost host;
  suite::testing::TempFolder dir;
  std::string path;
  NcEditorSettings settings;
  CNCDoc doc;
  // Declared last and therefore destroyed first, before the document, settings and host it was
  // given.
  std::unique_ptr<CNCvw> view;
};

TEST_F(NcEditorTest, OddBytesAndLineEndsSurviveAndColouringLeavesTheTextUnmodified) {
  // One program with the hard cases together: a byte that Windows-1252 leaves undefined (0x81), a
  // lone LF, a lone CR, a line of 1,048,576 characters and an end without a line break.
  std::string bytes = "IF X ; c\xE4\x81\r\nlone LF\nlone CR\r" + std::string(1 << 20, 'A') + "\r\nno end";
  open(bytes);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.text().isUndoAvailable());
  QCoreApplication::processEvents();  // the first colouring runs once the view is up
  // The keyword and the comment have their colours.
  const auto formats = doc.text().firstBlock().layout()->formats();
  ASSERT_GE(formats.size(), 2);
  EXPECT_EQ(formats[0].format.foreground().color(), QColor(255, 0, 0));
  view->ApplyFont(QFont("Monospace", 14));
  EXPECT_EQ(doc.text().firstBlock().layout()->formats()[0].format.foreground().color(), QColor(255, 0, 0));
  doc.SetModified(true);  // an unmodified program is not written again
  EXPECT_TRUE(doc.OnSaveDocument(path));
  // Saving keeps the characters but unifies the line ends: the lone LF and the lone CR each become
  // CR LF, so the file grows by two bytes.
  std::string expected = bytes;
  expected.replace(expected.find("LF\n"), 3, "LF\r\n");
  expected.replace(expected.find("CR\r"), 3, "CR\r\n");
  // A plain comparison, since EXPECT_EQ would print both megabyte strings on a mismatch.
  EXPECT_TRUE(saved() == expected);
}

TEST_F(NcEditorTest, BackspaceAtALineStartTakesTheLineEndAndUndoRedoToggle) {
  // Undo has to take the same single step whether or not the colouring runs over the changed line.
  for (bool colouring : {true, false}) {
    open("AB\r\nCD\r\n");
    view->highlighter().SetColouring(colouring);
    // A, B and the line end take positions 0 to 2, so 3 is the start of the second line.
    caretTo(3);
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(view->toPlainText(), "ABCD\n");
    EXPECT_TRUE(view->commands().run(NcCmd::kUndo));
    EXPECT_EQ(view->toPlainText(), "AB\nCD\n");
    view->redo();
    EXPECT_EQ(view->toPlainText(), "ABCD\n");
    // Delete at the very end changes nothing.
    view->moveCursor(QTextCursor::End);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(view->toPlainText(), "ABCD\n");
  }
}

TEST_F(NcEditorTest, EditsReachListenersAndPastesArePlainText) {
  open("A\r\nB\r\n");
  std::vector<NcEdit> edits;
  view->AddEditListener([&edits](const NcEdit& e) { edits.push_back(e); });
  caretTo(2);
  QMimeData data;
  // The clipboard offers both forms, and the HTML one must be ignored.
  data.setHtml("<b>x</b>");
  data.setText("1\n2\n3\n");
  view->PasteFrom(&data);
  // Three line ends split the pasted text into four lines, the last of them empty.
  EXPECT_EQ(view->pastedLines(), 4);
  EXPECT_EQ(view->toPlainText(), "A\n1\n2\n3\nB\n");
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].position, 2);
  EXPECT_EQ(edits[0].inserted, "1\n2\n3\n");
  // Lines count from 1 here: position 2 is the start of the second line.
  EXPECT_EQ(edits[0].firstLine, 2);
  EXPECT_EQ(edits[0].removedLines, 0);
}

TEST_F(NcEditorTest, TheCaretAndModeGoToTheStatusBar) {
  open("G00\r\n  X\r\n");
  view->setFocus();
  caretTo(0);
  view->UpdateCaretStatus();
  EXPECT_EQ(host.line, 1);
  EXPECT_EQ(host.column, 1);
  EXPECT_EQ(host.mode, "INS");
  // The second line starts at position 4, so 6 lies behind its two blanks, in column 3.
  caretTo(6);
  QTest::keyClick(view.get(), Qt::Key_Insert);
  EXPECT_EQ(host.line, 2);
  EXPECT_EQ(host.column, 3);
  EXPECT_EQ(host.mode, "OVR");
  EXPECT_FALSE(doc.insertMode());
}

TEST_F(NcEditorTest, ReplaceAllIsOneUndoStepAndMissingTextIsReported) {
  open("R1 R1\r\nR1\r\n");
  EXPECT_EQ(view->ReplaceAll("R1", "R22", true, false), 3);
  EXPECT_EQ(view->toPlainText(), "R22 R22\nR22\n");
  EXPECT_EQ(sink.shown, std::vector<int>{NcText::kReplaced});
  // One undo has to bring back all three replacements.
  view->undo();
  EXPECT_EQ(view->toPlainText(), "R1 R1\nR1\n");
  caretTo(0);
  EXPECT_FALSE(view->FindNext("nothing", false, false));
  EXPECT_EQ(sink.shown.back(), NcText::kNotFound);
  // With both switches off the search ignores case, so "r1" finds "R1".
  EXPECT_TRUE(view->FindNext("r1", false, false));
  EXPECT_EQ(view->textCursor().selectedText(), "R1");
}

TEST_F(NcEditorTest, TheExecutingLineIsSelectedWithoutItsLineEndAndNothingBeyondTheText) {
  open("L1\r\nLINE2\r\n");
  view->SelectExecutingLine(1);
  EXPECT_EQ(view->textCursor().selectionStart(), 0);
  EXPECT_EQ(view->textCursor().selectionEnd(), 2);
  view->SelectExecutingLine(2);
  EXPECT_EQ(view->textCursor().selectedText(), "LINE2");
  view->SelectExecutingLine(40);
  EXPECT_FALSE(view->textCursor().hasSelection());
  // Online the text is read-only.
  view->SetReadOnly(true);
  QTest::keyClicks(view.get(), "X");
  EXPECT_EQ(view->toPlainText(), "L1\nLINE2\n");
}

TEST_F(NcEditorTest, TheSaveQuestionSavesDiscardsOrKeeps) {
  open("A\r\n");
  doc.AttachProgram(1, "Axis 1", dir.path() + "/none.fhr", "e_");
  // Behind the final line end the document already has an empty last line. appendPlainText adds
  // another after it, which is why the saved program has a blank line before the B.
  view->appendPlainText("B");
  const std::string before = saved();
  sink.answer = project::model::kAnswerNo;
  // No lets the caller go on without writing, whereas Cancel below returns false to stop it. The
  // changes remain in the document after both, so the later Yes still has something to save.
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_EQ(saved(), before);
  sink.answer = project::model::kAnswerCancel;
  EXPECT_FALSE(doc.SaveModified());
  sink.answer = project::model::kAnswerYes;
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_EQ(saved(), "A\r\n\r\nB");
  EXPECT_FALSE(doc.IsModified());
  // A write-protected program: 6112, nothing written.
  view->appendPlainText("C");
  platform::fs::setReadOnly(path, true);
  sink.shown.clear();
  EXPECT_FALSE(doc.OnSaveDocument(path));
  EXPECT_EQ(sink.shown, std::vector<int>{NcText::kCannotWrite});
  EXPECT_EQ(saved(), "A\r\n\r\nB");
  EXPECT_TRUE(doc.IsModified());
  // The temporary folder has to be deleted afterwards, and Windows refuses to delete a
  // write-protected file.
  platform::fs::setReadOnly(path, false);
}

}  // namespace
}  // namespace nc::ui
