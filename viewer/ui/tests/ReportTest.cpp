// The printed report: a page printed to PDF and read back with pdftoppm,
// the description band left out when there is none, and the clipboard's
// SVG page with the file name as title.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/settings/ConfigFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TQRForm.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::app();
    ASSERT_TRUE(dir_.isValid());
    platform::settings::setConfigFolder(dir_.filePath(QStringLiteral("config")));
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
    platform::ui::setMessageHook([](const platform::ui::MessageRequest&) { return platform::ui::kIdNo; });
    form_ = std::make_unique<TKurvanaForm>(QStringLiteral("/opt/kurvana/Kurvana"));
    form_->resize(900, 700);
    form_->show();
  }
  void TearDown() override {
    form_.reset();
    platform::ui::setMessageHook({});
    platform::settings::setConfigFolder(QString());
  }
  // Three curves of 200 samples: a ramp, a sine and a step.
  TXYForm& recording(bool description) {
    TKurven set;
    set.WerteanzahlAendern(true, 200);
    set.SetZeitabstand(1.0);
    for (int c = 0; c < 3; ++c) {
      TKurve* k = set.Hinzufuegen();
      k->SetName("Kanal " + std::to_string(c));
      for (int i = 0; i < 200; ++i)
        k->SetzeWert(i, c == 0 ? i : c == 1 ? 50 * std::sin(i / 10.0) : (i > 100) * 80);
    }
    if (description) set.SetBeschreibung({"Erste Zeile", "Zweite Zeile"});
    const QString path = dir_.filePath(QStringLiteral("bericht.GRA"));
    SaveRecording(set, path.toStdString());
    TXYForm* window = form_->OpenRecording(path);
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // The page rendered at 20 dpi.
  QImage readBack(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, dir_.filePath(QStringLiteral("page"))});
    EXPECT_TRUE(p.waitForFinished(20000));
    return QImage(dir_.filePath(QStringLiteral("page.png")));
  }
  // Rows, from the top, until the first that is not white below the title.
  static int firstInkRowBelow(const QImage& page, int from) {
    for (int y = from; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        if (qGray(page.pixel(x, y)) < 128) return y;
      }
    }
    return -1;
  }

  QTemporaryDir dir_;
  std::unique_ptr<TKurvanaForm> form_;
};

TEST_F(ReportTest, APrintedPageReadsBackAsLandscapeA4WithTheChart) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "no pdftoppm";
  TXYForm& window = recording(true);
  const QString pdf = dir_.filePath(QStringLiteral("bericht.pdf"));
  ASSERT_TRUE(form_->Report().PrintToPdf(window, pdf));
  const QImage page = readBack(pdf);
  ASSERT_FALSE(page.isNull());
  EXPECT_NEAR(double(page.width()) / page.height(), 297.0 / 210.0, 0.02);
  // The lower half holds the chart: ink, and more than a few lines of it.
  int ink = 0;
  for (int y = page.height() / 2; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) ink += qGray(page.pixel(x, y)) < 200;
  EXPECT_GT(ink, page.width());
}

TEST_F(ReportTest, WithoutDescriptionTheLegendMovesUp) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "no pdftoppm";
  const auto legendTop = [this](bool description) {
    TXYForm& window = recording(description);
    const QString pdf =
        dir_.filePath(description ? QStringLiteral("with.pdf") : QStringLiteral("without.pdf"));
    EXPECT_TRUE(form_->Report().PrintToPdf(window, pdf));
    const QImage page = readBack(pdf);
    window.SetModified(false);
    window.close();
    // Below the title and its line: the next ink is the description or the legend.
    const int titleLine = firstInkRowBelow(page, firstInkRowBelow(page, 0) + 4);
    return firstInkRowBelow(page, titleLine + 2);
  };
  const int with = legendTop(true);
  const int without = legendTop(false);
  EXPECT_GT(with, 0);
  EXPECT_GT(without, 0);
  EXPECT_LT(without, with);
}

TEST_F(ReportTest, TheClipboardHoldsThePageAsSvgWithScreenColours) {
  TXYForm& window = recording(false);
  window.Chart().CursorLine = true;
  form_->CopyToClipboard(window);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
  EXPECT_TRUE(svg.contains("bericht.GRA")) << "the title names the file";
  EXPECT_TRUE(svg.contains("Kanal 2")) << "the legend";
  EXPECT_TRUE(window.Chart().CursorLine) << "the cursor comes back";
  EXPECT_TRUE(data->hasImage());
}

}  // namespace
}  // namespace viewer::ui
