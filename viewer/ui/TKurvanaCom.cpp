/*
 * Carries out the calls of automation clients on the main window and hands out numbers in place of
 * pointers. Calls turn a window handle into a window through Window() and a channel handle into a
 * curve through channel(), and both check the stored pointer against what is open now.
 * SetChannelValues() stores its data at once but only notes the window in pending_. The timer
 * notify_ later runs NotifyCharts(), which tells the charts and reports the time taken to
 * schedule_. Text commands enter at Command(), which leaves the option switches to switchOption().
 */
#include "viewer/ui/TKurvanaCom.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMdiArea>

#include <algorithm>
#include <memory>

#include "platform/ui/UiText.h"
#include "viewer/core/ChangeKind.h"
#include "viewer/core/ChangeReason.h"
#include "viewer/core/ChannelValues.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"
#include "viewer/ui/ViewerSettings.h"

namespace viewer::ui {
namespace {

// A negative maxChars keeps the whole text. The cut is made before the conversion: "Druck" with 3
// becomes "Dru".
std::string cp1252(const QString& text, int maxChars = -1) {
  return platform::ui::toCp1252(maxChars < 0 ? text : text.left(maxChars));
}

// The index the chart knows a curve by; a curve split into bit curves is
// shown by its first bit curve.
int chartIndexOf(const TKurven& set, const TKurve& kurve) {
  const int index = set.IndexVon(&kurve);
  if (index >= 0) return index;
  for (int i = 0; i < set.Anzahl(); ++i) {
    if (set.Kurve(i)->Basiskurve() == &kurve) return i;
  }
  return -1;
}

// Does nothing when the kind has no matching reason or the curve is not shown in this chart.
void tellChart(TZanXYGraph& chart, const TKurve& kurve, int kind) {
  const auto reason = ReasonForKind(kind);
  const int index = chartIndexOf(chart.Kurven(), kurve);
  if (reason && index >= 0) chart.Change(index, *reason, 0);
}

}  // namespace

TKurvanaCom::TKurvanaCom(TKurvanaForm& form)
    : form_(form),
      nextWindow_(kFirstWindowHandle),
      nextChannel_(kFirstChannelHandle),
      schedule_(kChartNotifyDelay.count(), kChartStreamRefresh.count(), kChartStreamWorkFactor) {
  notify_.setSingleShot(true);
  QObject::connect(&notify_, &QTimer::timeout, [this] { NotifyCharts(); });
  // chartLater() and NotifyCharts() read this clock, so it must run before the first block
  // arrives.
  clock_.start();
}

// Keeps one entry per window. The last curve wins, but created stays true once set: a block that
// creates values for one curve, followed by a plain block for another, leaves one entry with the
// second curve and created true. Each call restarts the timer with the delay that schedule_ gives.
void TKurvanaCom::chartLater(TXYForm& window, TKurve& kurve, bool created) {
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const PendingChart& p) { return p.window == &window; });
  if (it == pending_.end()) it = pending_.insert(pending_.end(), PendingChart{&window});
  it->kurve = &kurve;
  it->created = it->created || created;
  notify_.start(static_cast<int>(schedule_.BlockStored(clock_.elapsed())));
}

void TKurvanaCom::NotifyCharts() {
  // This is also callable from outside, so a timer still running is stopped; its charts are told
  // now.
  notify_.stop();
  const qint64 begun = clock_.elapsed();
  tellPendingCharts();
  schedule_.Notified(clock_.elapsed() - begun);
}

void TKurvanaCom::tellPendingCharts() {
  // The list is moved out first, so blocks that arrive while charts are being told go into a fresh
  // list and do not disturb the loop.
  const std::vector<PendingChart> pending = std::move(pending_);
  pending_.clear();
  for (const PendingChart& p : pending) {
    if (!p.window || !form_.RecordingWindows().contains(p.window)) continue;
    const TKurven& set = p.window->Chart().Kurven();
    // p.kurve may point to a curve that is gone, so it is only compared until a match is found. A
    // curve split into bit curves is not in the list itself and is found as their Basiskurve().
    bool present = false;
    for (int i = 0; i < set.Anzahl() && !present; ++i)
      present = set.Kurve(i) == p.kurve || set.Kurve(i)->Basiskurve() == p.kurve;
    if (present) tellChart(p.window->Chart(), *p.kurve, p.created ? kChangeErsteKurve : kChangeKurveNeu);
  }
}

// Handle 0 stands for no window, which is why the calls that make windows or channels return 0 on
// failure.
TXYForm* TKurvanaCom::Window(qint32 handle) const {
  if (handle == 0) return nullptr;
  TXYForm* window = windows_.value(handle);
  if (!window || !form_.RecordingWindows().contains(window)) return nullptr;
  return window;
}

// A window keeps the handle it was first given. The counter only moves up, so the handle of a
// closed window is not handed to a later one.
qint32 TKurvanaCom::HandleOf(TXYForm& window) {
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (it.value() == &window) return it.key();
    it = it.value() ? std::next(it) : windows_.erase(it);  // closed windows go
  }
  const qint32 handle = nextWindow_++;
  windows_.insert(handle, &window);
  return handle;
}

// A handle names a curve of the window's list, or a curve that a run of bit
// curves in the list was split from. Stale entries are compared, never read.
TKurve* TKurvanaCom::channel(TXYForm& window, qint32 channelHandle) const {
  TKurve* wanted = channelHandle == 0 ? nullptr : channels_.value(channelHandle);
  if (!wanted) return nullptr;
  const TKurven& set = window.Chart().Kurven();
  for (int i = 0; i < set.Anzahl(); ++i) {
    TKurve* k = set.Kurve(i);
    if (k == wanted || k->Basiskurve() == wanted) return wanted;
  }
  return nullptr;
}

qint32 TKurvanaCom::channelHandleOf(TKurve& kurve) {
  for (auto it = channels_.cbegin(); it != channels_.cend(); ++it) {
    if (it.value() == &kurve) return it.key();
  }
  const qint32 handle = nextChannel_++;
  channels_.insert(handle, &kurve);
  return handle;
}

qint32 TKurvanaCom::NewGraphics(double timeInterval, double trigger, const QString& description,
                                const QString& reserveColumnName, const QString& timeFormat, qint32 options) {
  if (timeInterval == 0.0) return 0;
  // Remembered before the new window is made, because that may become the active one. The QPointer
  // turns null if the old window goes away meanwhile.
  QPointer<TXYForm> previous = form_.ActiveRecording();
  TXYForm* window = form_.NewRecording();
  if (!window) return 0;
  if ((options & kNewGraphicsMinimised) && !window->isMaximized()) {
    window->showMinimized();
    if (previous) form_.mdiArea()->setActiveSubWindow(previous);
  }
  TKurven& set = window->Chart().Kurven();
  set.SetZeitabstand(timeInterval);
  set.SetTriggerzeit(trigger);
  set.ZeigeAdresse = (options & kNewGraphicsShowAddress) != 0;
  set.ZeigeAchse = (options & kNewGraphicsShowAxis) != 0;
  set.ZeigeReservespalte = (options & kNewGraphicsShowReserve) != 0;
  set.ReservespaltenTitel = cp1252(reserveColumnName);
  if (!description.isEmpty()) {
    // SetBeschreibung() is given the whole list, so the client's text is added after the lines
    // already there.
    std::vector<std::string> lines = set.Beschreibung();
    lines.push_back(cp1252(description));
    set.SetBeschreibung(lines);
  }
  if (!timeFormat.isEmpty()) {
    // Clock time counted from the first sample.
    platform::plot::PlotAxis& x = window->Chart().axis(platform::plot::AxisId::X);
    x.dateTime = true;
    x.dateTimeFormat = timeFormat;
    x.dateTimeOrigin = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    window->Chart().update();
  }
  return HandleOf(*window);
}

qint32 TKurvanaCom::LoadGraphics(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) return 0;
  // The path is made absolute, so it stays valid if the current directory changes.
  TXYForm* window = form_.OpenRecording(QFileInfo(fileName).absoluteFilePath());
  return window ? HandleOf(*window) : 0;
}

void TKurvanaCom::CloseGraphics(qint32 handle) {
  if (TXYForm* window = Window(handle)) window->close();
}

bool TKurvanaCom::SaveGraphicsAs(qint32 handle, const QString& fileName) {
  TXYForm* window = Window(handle);
  // A save that fails has told the user; the client hears false, not success.
  return window && form_.SpeichernUnter(*window, fileName);
}

qint32 TKurvanaCom::GetChannelHandle(qint32 handle, qint32 channelNr) {
  TXYForm* window = Window(handle);
  if (!window) return 0;
  TKurve* kurve = window->Chart().Kurven().LogischeKurve(channelNr);
  return kurve ? channelHandleOf(*kurve) : 0;
}

qint32 TKurvanaCom::AddChannel(qint32 handle, const QString& name, const QString& unit, qint32 axis,
                               qint32 address, const QString& reserveValue, const QString& format) {
  TXYForm* window = Window(handle);
  if (!window) return 0;
  TKurven& set = window->Chart().Kurven();
  // Filled before it joins the set, so a bit list format does not split it.
  auto kurve = std::make_unique<TKurve>(set.Werteanzahl(), false);
  kurve->SetName(cp1252(name, kChannelNameChars));
  kurve->SetEinheit(cp1252(unit, kChannelUnitChars));
  kurve->SetAchse(axis);
  kurve->SetAdresse(address);
  kurve->SetReservewert(cp1252(reserveValue));
  kurve->SetAnzeigeformat(cp1252(format));
  // The set takes ownership here; from now on only the raw pointer may be used. The colours come
  // afterwards because they need the curve's index in the set.
  TKurve* added = set.Hinzufuegen(std::move(kurve));
  form_.AssignColours(set, set.IndexVon(added));
  return channelHandleOf(*added);
}

std::optional<bool> TKurvanaCom::SetChannelValues(qint32 handle, const ChannelBlocks& blocks, double startMs,
                                                  qint32 options) {
  TXYForm* window = Window(handle);
  if (!window) return std::nullopt;
  return storeBlocks(*window, blocks, startMs, options);
}

bool TKurvanaCom::storeBlocks(TXYForm& window, const ChannelBlocks& blocks, double startMs, qint32 options) {
  // Arguments that are no numbers fail the whole call, also after earlier
  // blocks were stored.
  if (!blocks.readable) return false;
  const std::size_t n = blocks.channels.size();
  // The loop below reads all three lists with one index, so their lengths must agree.
  if (blocks.factors.size() != n || blocks.values.size() != n) return false;
  if (!blocks.several && n != 1) return false;
  TKurven& set = window.Chart().Kurven();
  // With a single channel the answer starts as false, so an unknown handle fails. With several it
  // starts as true and unknown handles are skipped: if the first is known and stored and the
  // second unknown, the answer is true. The first block that cannot be stored ends the loop with
  // false, while earlier blocks stay stored.
  bool result = blocks.several;
  TKurve* last = nullptr;
  bool created = false;
  for (std::size_t i = 0; i < n; ++i) {
    TKurve* kurve = channel(window, blocks.channels[i]);
    if (!kurve) continue;
    const BlockResult r =
        StoreChannelBlock(set, *kurve, blocks.factors[i], startMs, blocks.values[i], options);
    created = created || r.created;
    last = kurve;
    result = r.stored;
    if (!r.stored) break;
  }
  if (last) chartLater(window, *last, created);
  return result;
}

QVariant TKurvanaCom::Command(const QVariant& parameter) {
  if (parameter.typeId() != QMetaType::QString) return {};
  // Upper case makes commands independent of case and also changes the argument, so "language =
  // enu" arrives below as "ENU".
  const QString command = parameter.toString().toUpper();
  if (command == QLatin1String("HIDE")) {
    form_.showMinimized();
  } else if (command == QLatin1String("SHOW")) {
    form_.ShowToUser();
  } else if (command == QLatin1String("ISVISIBLE")) {
    return !form_.isMinimized();
  } else if (command.startsWith(QLatin1String("LANGUAGE"))) {
    const int eq = command.indexOf(QLatin1Char('='));
    // Without announce no message box opens, which would hold up the client until somebody
    // answered it.
    if (eq >= 0) form_.SpracheEinstellen(command.mid(eq + 1).trimmed(), false);
  } else {
    return switchOption(command);
  }
  return {};
}

// The options a client may switch and ask for, as the settings dialog's
// check boxes switch them.
QVariant TKurvanaCom::switchOption(const QString& command) {
  struct Switch {
    const char* name;
    // A reference rather than a copy, since the settings dialog tells options apart by their
    // address.
    const OptionDef& option;
  };
  static const Switch switches[] = {
      {"SAVEQUERY", kOptSaveQuery}, {"COLORDISPLAY", kOptColorDisplay}, {"COLORPRINT", kOptColorPrint}};
  for (const Switch& s : switches) {
    const QString name = QLatin1String(s.name);
    // SAVEQUERY is switched by "SAVEQUERY" and "NOSAVEQUERY"; the others take a suffix, as in
    // "COLORPRINTON" and "COLORPRINTOFF". "IS" in front of a name asks for the state instead.
    const QString on = name == QLatin1String("SAVEQUERY") ? name : name + QLatin1String("ON");
    const QString off =
        name == QLatin1String("SAVEQUERY") ? QLatin1String("NO") + name : name + QLatin1String("OFF");
    if (command == on || command == off) {
      form_.SetOption(s.option, command == on);
      return {};
    }
    if (command == QLatin1String("IS") + name) return form_.Settings().Option(s.option);
  }
  return {};
}

}  // namespace viewer::ui
