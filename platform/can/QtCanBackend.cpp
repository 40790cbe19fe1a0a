/*
 * Opens a Qt CAN device, passes what it receives to the sink as messages or status bits, and
 * writes frames to it. Reception is driven by Qt signals, so the thread that connects the device
 * needs a running event loop. x_connected becomes true after the connection stands and gates both
 * loss handlers, so one loss gives one bus-off report.
 */
#include "platform/can/QtCanBackend.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include "platform/can/CanConstants.h"

namespace platform::can {

namespace {
// Controller details in byte 1 of an error frame's payload.
constexpr std::uint8_t kControllerRxOverflow = 0x01;
constexpr std::uint8_t kControllerTxOverflow = 0x02;
constexpr std::uint8_t kControllerRxWarning = 0x04;
constexpr std::uint8_t kControllerTxWarning = 0x08;
constexpr std::uint8_t kControllerRxPassive = 0x10;
constexpr std::uint8_t kControllerTxPassive = 0x20;
}  // namespace

// Receive and transmit details share a bit. With ControllerError, detail 0x22 is transmit overflow
// (0x02) plus transmit passive (0x20) and gives kOverrun | kErrorPassive. Errors not handled here
// give 0, which the receive queue ignores.
std::uint16_t StatusOfErrorFrame(QCanBusFrame::FrameErrors errors, const QByteArray& payload) {
  std::uint16_t bits = 0;
  if (errors & QCanBusFrame::BusOffError) bits |= CanStatus::kBusOff;
  // The detail is read from byte 1, so a payload of fewer than two bytes yields no controller
  // bits.
  if ((errors & QCanBusFrame::ControllerError) && payload.size() > 1) {
    const auto detail = static_cast<std::uint8_t>(payload[1]);
    if (detail & (kControllerRxOverflow | kControllerTxOverflow)) bits |= CanStatus::kOverrun;
    if (detail & (kControllerRxWarning | kControllerTxWarning)) bits |= CanStatus::kErrorWarning;
    if (detail & (kControllerRxPassive | kControllerTxPassive)) bits |= CanStatus::kErrorPassive;
  }
  return bits;
}

QtCanBackend::QtCanBackend() = default;

QtCanBackend::~QtCanBackend() { Disconnect(); }

int QtCanBackend::Connect(const CanSettings& settings, CanSink& sink) {
  // The pointer is kept for the signal handlers, so the sink must live until Disconnect.
  x_sink = &sink;
  QString error;
  x_device.reset(QCanBus::instance()->createDevice(QString::fromStdString(settings.plugin),
                                                   QString::fromStdString(settings.interfaceName), &error));
  if (!x_device) return CanResult::kNoDriver;
  // Wired before connecting so that no early signal is missed. x_connected is still false then, so
  // a failed attempt is told by the return code and not also as a bus-off status.
  QObject::connect(x_device.get(), &QCanBusDevice::framesReceived, [this] { TakeFrames(); });
  QObject::connect(x_device.get(), &QCanBusDevice::errorOccurred,
                   [this](QCanBusDevice::CanBusError e) { OnError(static_cast<int>(e)); });
  QObject::connect(x_device.get(), &QCanBusDevice::stateChanged,
                   [this](QCanBusDevice::CanBusDeviceState s) { OnState(static_cast<int>(s)); });
  if (!x_device->connectDevice() || !WaitConnected()) {
    x_device.reset();
    return CanResult::kInitFailed;
  }
  x_connected = true;
  return CanResult::kOk;
}

// Some plugins (the virtual bus) connect in the background: wait for it,
// within a bound, on the worker's own event loop.
bool QtCanBackend::WaitConnected() {
  // A device that is already connected sends no further state change, and the loop below would run
  // until its timer ends it.
  if (x_device->state() == QCanBusDevice::ConnectedState) return true;
  QEventLoop loop;
  QTimer::singleShot(kConnectWaitMs, &loop, &QEventLoop::quit);
  QObject::connect(x_device.get(), &QCanBusDevice::stateChanged, &loop, [&loop](auto state) {
    if (state != QCanBusDevice::ConnectingState) loop.quit();
  });
  loop.exec();
  // The loop ends on success, failure or timeout alike; the state tells which.
  return x_device->state() == QCanBusDevice::ConnectedState;
}

bool QtCanBackend::Write(const CanMsg& frame) {
  if (!x_device || x_device->state() != QCanBusDevice::ConnectedState) return false;
  // The clip bounds what is read from the data array, whatever length the caller set.
  const auto length = std::min<std::size_t>(frame.length, kMaxDataBytes);
  const QByteArray payload(reinterpret_cast<const char*>(frame.data.data()), static_cast<qsizetype>(length));
  // True means that Qt took the frame for sending, not that it has reached the bus.
  return x_device->writeFrame(QCanBusFrame(frame.id, payload));
}

void QtCanBackend::Disconnect() {
  x_connected = false;
  if (!x_device) return;
  // The signals are cut before the device closes, so a wanted close is not reported as a lost bus.
  // A second call, as from the destructor, finds no device and returns.
  x_device->disconnect();
  x_device->disconnectDevice();
  x_device.reset();
}

void QtCanBackend::TakeFrames() {
  // One signal may stand for several frames, so all waiting ones are taken.
  while (x_device && x_device->framesAvailable() > 0) {
    const QCanBusFrame f = x_device->readFrame();
    if (f.frameType() == QCanBusFrame::ErrorFrame) {
      x_sink->Status(StatusOfErrorFrame(f.error(), f.payload()));
      continue;
    }
    // Remote frames and 29-bit ids are skipped, as the message type set below is the standard
    // frame.
    if (f.frameType() != QCanBusFrame::DataFrame || f.hasExtendedFrameFormat()) continue;
    CanMsg msg;
    msg.id = f.frameId();
    msg.type = kMessageStandard;
    const QByteArray payload = f.payload();
    msg.length = static_cast<std::uint8_t>(std::min<qsizetype>(payload.size(), kMaxDataBytes));
    std::copy_n(payload.constData(), msg.length, msg.data.begin());
    x_sink->Frame(msg);
  }
}

void QtCanBackend::OnError(int error) {
  // Read, write and other errors leave the connection standing and are not reported.
  if (!x_connected || error != QCanBusDevice::ConnectionError) return;
  x_connected = false;  // reported once, not again by the state change that follows
  x_sink->Status(CanStatus::kBusOff);
}

// The device dropped its connection (an adapter pulled, the virtual bus's
// server gone): the bus is lost.
void QtCanBackend::OnState(int state) {
  if (!x_connected || state != QCanBusDevice::UnconnectedState) return;
  x_connected = false;
  x_sink->Status(CanStatus::kBusOff);
}

}  // namespace platform::can
