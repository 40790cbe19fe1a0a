/*
 * Takes automation calls from D-Bus and hands them to the TKurvanaCom object it owns, while
 * counting the bus names that call. Apart from Release, each slot first runs track(), which adds
 * an unknown caller to the set, watches its name and tells the form the new count. Release and the
 * watcher's signal meet in clientLeft(), which undoes this and may close the form. Channel values
 * arrive either as variants, decoded by readBlocks(), or through a file descriptor; both become
 * ChannelBlocks and pass through store(), which turns an unknown handle into a D-Bus error.
 */
#include "viewer/ui/KurvanaComServer.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>

#include <exception>
#include <optional>
#include <string_view>

#include "viewer/client/SharedValueBlocks.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/TKurvanaForm.h"

namespace viewer::ui {
namespace {

// Q_CLASSINFO holds the interface name as a literal of its own, so there are two copies of it; the
// build stops when one is changed without the other.
static_assert(std::string_view("de.zandrel.Kurvana.KurvanaCom") == kComInterface,
              "the class info names the interface of the constants");
// The bus name of a slot is its C++ name. Renaming the method would otherwise break the clients
// only when they call.
static_assert(std::string_view("SetChannelValuesShared") == client::kSharedValuesMethod,
              "the slot has the name the clients call");

// Accepts the integer types and the double that D-Bus can carry. The type is tested rather than
// convertibility, so a text such as "5" or a boolean is refused although QVariant could convert
// it.
bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

// QtDBus leaves a compound value inside a variant undecoded as a QDBusArgument. Structures and
// maps arrive that way too, hence the signature checks in the readers below; a byte array or a
// list of texts is decoded by QtDBus itself and does not count as an array here.
bool isArray(const QVariant& v) { return v.userType() == qMetaTypeId<QDBusArgument>(); }

// An array of numbers ("ad" or "ai"); none for anything else.
std::optional<std::vector<double>> numbers(const QDBusArgument& arg) {
  // The signature is that of the element the argument stands at, so this overload reads a whole
  // value as well as one inner array while numberArrays() walks the outer one. Extracting a list
  // moves the argument on to the next element.
  const QString signature = arg.currentSignature();
  std::vector<double> out;
  if (signature == QLatin1String("ad")) {
    QList<double> list;
    arg >> list;
    out.assign(list.cbegin(), list.cend());
  } else if (signature == QLatin1String("ai")) {
    QList<int> list;
    arg >> list;
    out.assign(list.cbegin(), list.cend());
  } else {
    // Nothing has been extracted at this point, so the argument still stands where it stood.
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<double>> numbers(const QVariant& v) {
  if (!isArray(v)) return std::nullopt;
  return numbers(v.value<QDBusArgument>());
}

// An array of arrays of numbers ("aad" or "aai").
std::optional<std::vector<std::vector<double>>> numberArrays(const QVariant& v) {
  if (!isArray(v)) return std::nullopt;
  const QDBusArgument arg = v.value<QDBusArgument>();
  const QString signature = arg.currentSignature();
  if (signature != QLatin1String("aad") && signature != QLatin1String("aai")) return std::nullopt;
  std::vector<std::vector<double>> out;
  arg.beginArray();
  while (!arg.atEnd()) {
    auto inner = numbers(arg);
    // Without a successful read the argument does not advance and atEnd() would stay false, so the
    // loop has to be left here.
    if (!inner) break;
    out.push_back(std::move(*inner));
  }
  arg.endArray();
  return out;
}

}  // namespace

// The form is held by reference and must outlive this object. The watcher is a child of this
// object and reports just the names that track() adds to it.
KurvanaComServer::KurvanaComServer(TKurvanaForm& form, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), form_(form), bus_(bus), com_(form), watcher_(new QDBusServiceWatcher(this)) {
  watcher_->setConnection(bus_);
  watcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &KurvanaComServer::clientLeft);
}

KurvanaComServer::~KurvanaComServer() {
  // If registering failed, the path may belong to another object on this connection, which must
  // not be taken off the bus here.
  if (registered_) bus_.unregisterObject(QString::fromLatin1(kComObjectPath));
}

bool KurvanaComServer::registerOnBus() {
  if (!bus_.isConnected()) return false;
  registered_ =
      bus_.registerObject(QString::fromLatin1(kComObjectPath), this, QDBusConnection::ExportAllSlots);
  return registered_;
}

// Registers the caller of the current slot as a client. message() has a meaning only during a call
// from the bus, so that is asked first; a direct call from within the program counts nobody. A
// name already in the set is left alone, so ten calls from one client still count as one.
void KurvanaComServer::track() {
  if (!calledFromDBus()) return;
  const QString client = message().service();
  if (client.isEmpty() || clients_.contains(client)) return;
  clients_.insert(client);
  watcher_->addWatchedService(client);
  form_.SetAutomationClients(Clients());
}

void KurvanaComServer::clientLeft(const QString& service) {
  // A name that is not in the set ends here. So a Release from a caller that holds nothing, or a
  // second notice for the same name, neither changes the count nor closes the form.
  if (!clients_.remove(service)) return;
  watcher_->removeWatchedService(service);
  form_.SetAutomationClients(Clients());
  // Comes last, after the form has heard that the count is 0, so that closing does not start with
  // a stale number of clients.
  if (clients_.isEmpty() && form_.EndsWithLastClient()) form_.close();
}

// The type of `channels` alone chooses the form, and the other two must match it. For example 7,
// 0.5 and the "ai" array [10, 20] give channels {7}, factors {0.5} and values {{10.0, 20.0}}; the
// array [7] with the plain factor 0.5 is not readable. When `readable` is false the lists are left
// empty and just `several` tells which form was tried.
ChannelBlocks KurvanaComServer::readBlocks(const QVariant& channels, const QVariant& factors,
                                           const QVariant& values) {
  ChannelBlocks blocks;
  blocks.several = isArray(channels);
  if (!blocks.several) {
    auto single = numbers(values);
    blocks.readable = isNumber(channels) && isNumber(factors) && single.has_value();
    if (!blocks.readable) return blocks;
    blocks.channels = {channels.toInt()};
    blocks.factors = {factors.toDouble()};
    blocks.values = {std::move(*single)};
    return blocks;
  }
  // The handles take the same route as the factors and so pass through double, which holds each
  // 32-bit integer exactly; the cast back below loses nothing of an "ai" array.
  auto handles = numbers(channels);
  auto factorList = numbers(factors);
  auto valueLists = numberArrays(values);
  blocks.readable = handles && factorList && valueLists;
  if (!blocks.readable) return blocks;
  // Unequal bounds: nothing is stored (the lists stay unequal).
  for (double h : *handles) blocks.channels.push_back(static_cast<qint32>(h));
  blocks.factors = std::move(*factorList);
  blocks.values = std::move(*valueLists);
  return blocks;
}

int KurvanaComServer::NewGraphics(double timeInterval, double trigger, const QString& descriptionText,
                                  const QString& reserveColumnName, const QString& timeFormat, int options) {
  track();
  return com_.NewGraphics(timeInterval, trigger, descriptionText, reserveColumnName, timeFormat, options);
}

int KurvanaComServer::LoadGraphics(const QString& fileName) {
  track();
  return com_.LoadGraphics(fileName);
}

void KurvanaComServer::CloseGraphics(int handle) {
  track();
  com_.CloseGraphics(handle);
}

void KurvanaComServer::Release() {
  // Does not call track(): a caller unknown so far would be added and removed at once, and the
  // count falling back to 0 could close the form.
  if (calledFromDBus()) clientLeft(message().service());
}

QDBusVariant KurvanaComServer::Command(const QDBusVariant& parameter) {
  track();
  const QVariant answer = com_.Command(parameter.variant());
  // D-Bus has no empty variant: an empty answer is an empty text.
  return QDBusVariant(answer.isValid() ? answer : QVariant(QString()));
}

bool KurvanaComServer::SaveGraphicsAs(int handle, const QString& fileName) {
  track();
  return com_.SaveGraphicsAs(handle, fileName);
}

int KurvanaComServer::GetChannelHandle(int handle, int channelNr) {
  track();
  return com_.GetChannelHandle(handle, channelNr);
}

int KurvanaComServer::AddChannel(int handle, const QString& name, const QString& unit, int axis, int address,
                                 const QString& reserveColumnValue, const QString& format) {
  track();
  return com_.AddChannel(handle, name, unit, axis, address, reserveColumnValue, format);
}

// Decoding and storing both lie inside the try block, since an exception must not travel on into
// Qt's call dispatch. The caller gets its text as a D-Bus error. After sendErrorReply() QtDBus
// sends no normal reply, so the false returned then serves direct callers.
bool KurvanaComServer::SetChannelValues(int handle, const QDBusVariant& channelHandle,
                                        const QDBusVariant& factor, double startime,
                                        const QDBusVariant& values, int options) {
  track();
  try {
    return store(handle, readBlocks(channelHandle.variant(), factor.variant(), values.variant()), startime,
                 options);
  } catch (const std::exception& e) {
    if (calledFromDBus()) sendErrorReply(QDBusError::Failed, QString::fromLocal8Bit(e.what()));
    return false;
  }
}

bool KurvanaComServer::SetChannelValuesShared(int handle, const QList<int>& channelHandles,
                                              const QList<double>& factors, double startime,
                                              const QDBusUnixFileDescriptor& values, int count, int options) {
  track();
  try {
    ChannelBlocks blocks;
    blocks.several = true;
    blocks.channels.assign(channelHandles.cbegin(), channelHandles.cend());
    blocks.factors.assign(factors.cbegin(), factors.cend());
    // One block is expected per channel handle, with `count` values in each: 3 handles and a count
    // of 100 ask for 3 blocks of 100. The length of `factors` is not compared here. The descriptor
    // still belongs to `values` and is valid no longer than that object.
    auto read = client::ReadSharedBlocks(values.fileDescriptor(), channelHandles.size(), count);
    // A failed read is not answered here; the blocks go on to store() marked as not readable, the
    // same way undecodable variants do.
    blocks.readable = read.has_value();
    if (read) blocks.values = std::move(*read);
    return store(handle, blocks, startime, options);
  } catch (const std::exception& e) {
    if (calledFromDBus()) sendErrorReply(QDBusError::Failed, QString::fromLocal8Bit(e.what()));
    return false;
  }
}

bool KurvanaComServer::store(int handle, const ChannelBlocks& blocks, double startime, int options) {
  // Three outcomes: no value means the window handle is unknown and becomes an InvalidArgs error,
  // while true and false go back to the client as the plain result.
  const std::optional<bool> stored = com_.SetChannelValues(handle, blocks, startime, options);
  if (!stored && calledFromDBus())
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("unknown window handle"));
  return stored.value_or(false);
}

}  // namespace viewer::ui
