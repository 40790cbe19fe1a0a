// A machine-data mask window of 500 controls (edits, statics, combo boxes and
// buttons) over one panel of 500 parameters, offscreen.
// Goals: building the window from its window file and showing it (document
// opening with the frame and its view) in under 50 ms; refreshing the 500
// controls after a read (new values in every parameter) in under 5 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>

#include <cstring>
#include <memory>
#include <string>

#include "masks/core/CFensterliste.h"
#include "masks/core/CMDatenDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/ui/CMDIMdFrameWnd.h"
#include "masks/ui/CMDvw.h"
#include "masks/ui/QtMDocUi.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "records/CParamDefTabelle.h"
#include "bench/support/OffscreenApp.h"

namespace {

constexpr int kParameters = 500;
// As many controls as parameters, so each control shows a parameter of its own.
constexpr int kControls = 500;

// Of every five controls one is a static, one a combo box, one a button and two are edits: 100,
// 100, 100 and 200 in all. BM_RefreshAfterRead relies on index 3 being an edit.
masks::ControlKind kindOf(int c) {
  switch (c % 5) {
    case 0:
      return masks::ControlKind::Static;
    case 1:
      return masks::ControlKind::ComboBox;
    case 2:
      return masks::ControlKind::Button;
    default:
      return masks::ControlKind::Edit;
  }
}

// The controller's files, and the window area that documents open in. It contains a widget, so the
// application must exist before it is built. The ui's callback captures this, so the object must
// stay where it was constructed.
struct Controller {
  suite::testing::TempFolder dir{"mask-view-bench"};
  masks::MaskenSatz set;
  QMdiArea area;
  masks::ui::QtMDocUi ui{[this] { return &area; }};

  Controller() {
    const std::string folder = dir.path() + "/";
    masks::FillMachineDataSet(set, {"x.md"});
    CParamDefTabelle table;
    for (int n = 1; n <= kParameters; ++n) {
      table.Add(nullptr, n, nullptr);
      ParamDefEintrag* d = table.Find(n);
      std::strcpy(d->idText, "M");
      std::strcpy(d->minText, "0");
      std::strcpy(d->maxText, "1000");
      std::strcpy(d->value, "1.5");
      std::strcpy(d->group, "01");
      d->decimals = '1';
      d->format = 'E';
      std::snprintf(d->text, sizeof d->text, "Parameter %d", n);
    }
    // Saved under the name given to FillMachineDataSet above, by which the document finds its
    // panel's table.
    table.Save(folder + "x.md");
    suite::testing::writeCrLf(folder + "e_fmdtxt.txm", "[Allgemein]\nName=e_fmdtxt.txm\nAnzP=1\n1=Text\n");
    // This list serves only to write the window file; open() builds the window from that file and
    // not from this object.
    masks::CFensterliste list(1, folder, nullptr, nullptr);
    masks::FensterEintrag& window = list.AddWindow();
    window.number = 1;
    window.title = "Window 1";
    window.rect = {10, 10, 900, 700};
    window.colour = 0xECECEC;
    for (int c = 0; c < kControls; ++c) {
      masks::ControlEintrag control;
      control.param = c % kParameters + 1;
      control.panel = 0;
      control.kind = kindOf(c);
      control.id = masks::kFirstControlId + c;
      control.text = "Text " + std::to_string(c);
      // Five columns 180 apart and rows 24 apart, with gaps of 10 and 2. Control 7 is in column 2,
      // row 1: 370, 24, 540, 46. Control 499 starts at 2376, far below the window's own height.
      control.rect = {10 + 180 * (c % 5), 24 * (c / 5), 180 * (c % 5) + 180, 24 * (c / 5) + 22};
      // Each control carries one condition on its own parameter, set against -1, while the
      // parameters hold only 1.5 or 2.5 in these benchmarks.
      control.visibility = {
          masks::BedingungsEintrag{control.param, 0, masks::CVariant::number(-1), '!', ';'}};
      // The two entries match the two values that the refresh benchmark alternates between, so a
      // combo box has an entry for either.
      if (control.kind == masks::ControlKind::ComboBox)
        control.combo = {{"one", "1.5", masks::CVariant::number(1.5)},
                         {"two", "2.5", masks::CVariant::number(2.5)}};
      window.controls.push_back(control);
    }
    list.WriteBinaryFiles(folder + "mdwind.bin", folder + "mdbmp.bin");
    area.resize(1000, 800);
    area.show();
  }

  // Opens the document with its top window shown; null when it did not open.
  std::unique_ptr<masks::CMDatenDoc> open() {
    masks::DocSetup setup;
    setup.maskSet = &set;
    setup.controllerFolder = dir.path() + "/";
    setup.languagePrefix = "e_";
    setup.axisCount = 0;
    // The document gets a pointer to this object's ui, so it must be closed before the controller
    // goes.
    setup.ui = &ui;
    auto doc = std::make_unique<masks::CMDatenDoc>(setup);
    // The order matters: the frame is made only for a loaded document, and the new-document step
    // runs when its frame is already there. The first failure stops the rest, and the document is
    // freed on return.
    if (doc->GetLoadResult() != 0 || !ui.CreateFrame(*doc, masks::kMainWindow) || !doc->OnNewDocument())
      return nullptr;
    return doc;
  }

  // Null when the document has no view or its first one is of another type.
  static masks::ui::CMDvw* viewOf(masks::CMDDoc& doc) {
    return doc.Views().empty() ? nullptr : dynamic_cast<masks::ui::CMDvw*>(doc.Views().front());
  }

  // Takes the document over, so the caller's pointer is empty afterwards; it must not be null. No
  // event loop runs here, so widgets marked for later deletion would pile up from pass to pass
  // unless their delete events are sent by hand.
  static void close(std::unique_ptr<masks::CMDatenDoc> doc) {
    doc->OnCloseDocument();
    doc.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

void BM_BuildAndShowWindow(benchmark::State& state) {
  bench::support::ensureOffscreenApp("mask_view_bench");
  Controller controller;
  for (auto _ : state) {
    auto doc = controller.open();
    masks::ui::CMDvw* view = doc ? Controller::viewOf(*doc) : nullptr;
    // The control with the highest identifier was written last, so finding its widget shows that
    // the building went through to the end.
    if (!view || !view->ControlWidget(masks::kFirstControlId + kControls - 1)) {
      state.SkipWithError("the window did not open with its controls");
      break;
    }
    // Closing is kept out of the time, but must happen in each pass so that the next one starts
    // with an empty area.
    state.PauseTiming();
    Controller::close(std::move(doc));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndShowWindow)->Unit(benchmark::kMillisecond);

// One window serves all passes, so only the refresh is measured and not the building.
void BM_RefreshAfterRead(benchmark::State& state) {
  bench::support::ensureOffscreenApp("mask_view_bench");
  Controller controller;
  auto doc = controller.open();
  masks::ui::CMDvw* view = doc ? Controller::viewOf(*doc) : nullptr;
  if (!view) {
    state.SkipWithError("the window did not open");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Even rounds set 1.5 and odd ones 2.5, so from the second pass on each refresh meets values
    // that differ from those shown.
    const std::string value = round++ % 2 ? "2.5" : "1.5";
    for (int n = 1; n <= kParameters; ++n) doc->SetValueFromText(n, 0, value);
    state.ResumeTiming();
    view->RefreshControls();
    // 3 % 5 is 3, an edit by kindOf. Its text is compared exactly, which works because the values
    // have one decimal, like the parameters.
    auto* edit = qobject_cast<QLineEdit*>(view->ControlWidget(masks::kFirstControlId + 3));
    if (!edit || edit->text().toStdString() != value) {
      state.SkipWithError("the refresh did not show the value read");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kControls);
  // Closed by hand while the controller, declared earlier, still holds the ui and area that the
  // document uses.
  Controller::close(std::move(doc));
}
BENCHMARK(BM_RefreshAfterRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
