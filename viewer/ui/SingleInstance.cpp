/*
 * Lets one process per session bus own a name and receive the file arguments of later starts.
 * start() first tries to claim the name and, if that fails, sends its arguments to the owner and
 * waits. The owner queues them for its handler, which runs from the event loop, so that loop must
 * be running.
 */
#include "viewer/ui/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QTimer>

#include "viewer/ui/KurvanaConstants.h"

namespace viewer::ui {

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(QDBusConnection::sessionBus(), parent) {}

SingleInstance::SingleInstance(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus), wait_(kHandOverWait) {}

SingleInstance::~SingleInstance() {
  // A process that merely handed over or runs without the name has nothing to withdraw.
  if (!owns_) return;
  bus_.unregisterObject(QString::fromLatin1(kBusObjectPath));
  bus_.unregisterService(QString::fromLatin1(kBusName));
}

QStringList SingleInstance::clampAndExpand(const QStringList& args) {
  QStringList out;
  for (const QString& arg : args.mid(0, kHandOverMaxArgs)) {
    const QString cut = arg.left(kHandOverMaxChars);
    // Relative names resolve against this process's working directory, which the receiver need not
    // share, so they are expanded before sending. Expansion can lengthen a name, hence the second
    // cut.
    const QFileInfo info(cut);
    out << (info.isFile() ? info.absoluteFilePath().left(kHandOverMaxChars) : cut);
  }
  return out;
}

bool SingleInstance::claimName() {
  if (!bus_.isConnected()) return false;
  const QString name = QString::fromLatin1(kBusName);
  // Without queueing, a taken name is reported at once, and no later start can replace the owner.
  const auto reply = bus_.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                       QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) return false;
  owns_ = bus_.registerObject(QString::fromLatin1(kBusObjectPath), this,
                              QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllSlots);
  return true;
}

bool SingleInstance::start(const QStringList& args) {
  if (!bus_.isConnected()) return true;
  if (claimName()) return true;
  // A failed hand-over returns true, so the files still open in this process.
  return !handOver(args);
}

bool SingleInstance::handOver(const QStringList& args) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(QString::fromLatin1(kBusName), QString::fromLatin1(kBusObjectPath),
                                     QString::fromLatin1(kInstanceInterface), QStringLiteral("OpenFiles"));
  call << clampAndExpand(args);
  // Blocks the calling thread until an answer or the timeout; an error reply counts as failure.
  const QDBusMessage answer = bus_.call(call, QDBus::Block, static_cast<int>(wait_.count()));
  return answer.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::OpenFiles(const QStringList& expanded) {
  // A caller of our own would have clamped already; any other is clamped here.
  const QStringList files = clampAndExpand(expanded);
  // Opening may ask the user; the caller gets its answer first.
  QTimer::singleShot(0, this, [this, files] {
    if (handler_) handler_(files);
  });
}

}  // namespace viewer::ui
