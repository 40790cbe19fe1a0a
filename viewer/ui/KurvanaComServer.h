#pragma once
// The automation object on the user's session bus: the methods of
// IKurvanaCom with D-Bus types, handed to TKurvanaCom. Only the session bus
// carries it, so only programs of the same user reach it. Every client bus
// name that calls holds one object; when it leaves the bus its object is
// released, and a program started by the bus for its clients ends with the
// last one.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QObject>
#include <QSet>
#include <QString>

#include "viewer/ui/TKurvanaCom.h"

class QDBusServiceWatcher;

namespace viewer::ui {

class TKurvanaForm;

class KurvanaComServer : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "de.zandrel.Kurvana.KurvanaCom")
 public:
  KurvanaComServer(TKurvanaForm& form, const QDBusConnection& bus, QObject* parent = nullptr);
  ~KurvanaComServer() override;

  // Puts the object on the bus; false when the path is taken.
  bool registerOnBus();
  TKurvanaCom& Com() { return com_; }
  int Clients() const { return static_cast<int>(clients_.size()); }

  // Reads a ChannelHandle, Factor and Values triple as one channel (i, d,
  // ad) or as several (ai, ad, aad); arrays of unequal length give none.
  static ChannelBlocks readBlocks(const QVariant& channels, const QVariant& factors, const QVariant& values);

 public Q_SLOTS:
  int NewGraphics(double timeInterval, double trigger, const QString& descriptionText,
                  const QString& reserveColumnName, const QString& timeFormat, int options);
  int LoadGraphics(const QString& fileName);
  void CloseGraphics(int handle);
  QDBusVariant Command(const QDBusVariant& parameter);
  bool SaveGraphicsAs(int handle, const QString& fileName);
  int GetChannelHandle(int handle, int channelNr);
  int AddChannel(int handle, const QString& name, const QString& unit, int axis, int address,
                 const QString& reserveColumnValue, const QString& format);
  bool SetChannelValues(int handle, const QDBusVariant& channelHandle, const QDBusVariant& factor,
                        double startime, const QDBusVariant& values, int options);
  // The same for the suite's own clients, with the values in a sealed
  // memory file of count values per channel (kSharedValuesMethod).
  bool SetChannelValuesShared(int handle, const QList<int>& channelHandles, const QList<double>& factors,
                              double startime, const QDBusUnixFileDescriptor& values, int count, int options);
  // The caller releases its object before it leaves the bus (a client that
  // only passes one command on); its next call holds one again.
  void Release();

 private:
  void track();
  bool store(int handle, const ChannelBlocks& blocks, double startime, int options);
  void clientLeft(const QString& service);

  TKurvanaForm& form_;
  QDBusConnection bus_;
  TKurvanaCom com_;
  QDBusServiceWatcher* watcher_;
  QSet<QString> clients_;
  bool registered_ = false;
};

}  // namespace viewer::ui
