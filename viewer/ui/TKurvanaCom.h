#pragma once
// What automation clients do with the running viewer: open, build, save and
// close recording windows, store blocks of values channel by channel, show
// or hide the program and switch its language and a few options. Every
// client's calls act on the one main window. Window and channel handles are
// opaque numbers checked at every use, since a window may close while a call
// waits in a nested message box.

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

#include "viewer/core/ChartNotifySchedule.h"

namespace viewer {
class TKurve;
}

namespace viewer::ui {

class TKurvanaForm;
class TXYForm;

// The blocks of one SetChannelValues call: one channel, or as many as the
// handles name, each with its factor and values.
struct ChannelBlocks {
  bool several = false;
  std::vector<qint32> channels;
  std::vector<double> factors;
  std::vector<std::vector<double>> values;
  // False when the client's arguments could not be read as numbers (the
  // call then stores nothing more and answers false).
  bool readable = true;
};

class TKurvanaCom {
 public:
  explicit TKurvanaCom(TKurvanaForm& form);

  qint32 NewGraphics(double timeInterval, double trigger, const QString& description,
                     const QString& reserveColumnName, const QString& timeFormat, qint32 options);
  qint32 LoadGraphics(const QString& fileName);
  void CloseGraphics(qint32 handle);
  QVariant Command(const QVariant& parameter);
  bool SaveGraphicsAs(qint32 handle, const QString& fileName);
  qint32 GetChannelHandle(qint32 handle, qint32 channelNr);
  qint32 AddChannel(qint32 handle, const QString& name, const QString& unit, qint32 axis, qint32 address,
                    const QString& reserveValue, const QString& format);
  // nullopt: the window handle is unknown (the call fails).
  std::optional<bool> SetChannelValues(qint32 handle, const ChannelBlocks& blocks, double startMs,
                                       qint32 options);

  // Tells the charts of the blocks stored since the last time. Blocks
  // arrive in bursts: their charts are told once a burst pauses, and during
  // a long one now and then (ChartNotifySchedule), not once per block.
  void NotifyCharts();

  // The window of a handle, null when it is no open recording window.
  TXYForm* Window(qint32 handle) const;
  // The handle of a window, made when the window has none yet.
  qint32 HandleOf(TXYForm& window);

 private:
  TKurve* channel(TXYForm& window, qint32 channelHandle) const;
  qint32 channelHandleOf(TKurve& kurve);
  bool storeBlocks(TXYForm& window, const ChannelBlocks& blocks, double startMs, qint32 options);
  void chartLater(TXYForm& window, TKurve& kurve, bool created);
  void tellPendingCharts();

  struct PendingChart {
    QPointer<TXYForm> window;
    TKurve* kurve = nullptr;  // compared with the window's curves before use
    bool created = false;
  };
  QVariant switchOption(const QString& command);

  TKurvanaForm& form_;
  QHash<qint32, QPointer<TXYForm>> windows_;
  QHash<qint32, TKurve*> channels_;
  qint32 nextWindow_;
  qint32 nextChannel_;
  std::vector<PendingChart> pending_;
  QTimer notify_;
  QElapsedTimer clock_;
  ChartNotifySchedule schedule_;
};

}  // namespace viewer::ui
