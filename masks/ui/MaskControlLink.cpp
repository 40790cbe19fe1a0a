/*
 * Connects one mask control with its document and its host: finished single reads and writes
 * arrive as messages and go to the document, while Tab and Shift become queued calls to the host.
 */
#include "masks/ui/MaskControlLink.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "platform/msg/MessageWindow.h"

namespace masks::ui {

MaskControlLink::MaskControlLink(CMDDoc& doc, MaskControlHost& host, int id)
    : x_doc(doc), x_host(host), x_id(id) {
  // The handler captures the document rather than this link, so the document must outlive the
  // message window.
  CMDDoc* d = &x_doc;
  x_target = std::make_unique<platform::msg::MessageWindow>(
      [d](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
        if (m == MdMsg::kReadDone)
          d->OnSingleReadDone(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(l));
        if (m == MdMsg::kWriteDone)
          d->OnSingleWriteDone(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(l));
        return platform::msg::LResult{0};
      },
      doc.Clock());
}

MaskControlLink::~MaskControlLink() = default;

platform::msg::Hwnd MaskControlLink::Handle() const { return x_target->hwnd(); }

void MaskControlLink::Post(std::function<void(MaskControlHost&)> call) const {
  MaskControlHost* host = &x_host;
  // The call runs later, from the event loop. With the host object as context, Qt drops it if that
  // object is destroyed first.
  QMetaObject::invokeMethod(
      x_host.HostObject(), [host, call = std::move(call)] { call(*host); }, Qt::QueuedConnection);
}

bool MaskControlLink::HandleKey(const QKeyEvent& key, bool press) const {
  if (key.key() == Qt::Key_Shift) {
    Post([press](MaskControlHost& h) { h.SetBackward(press); });
    // Shift is only noted, so the control still receives it; true is returned for Tab alone, which
    // is used up here.
    return false;
  }
  if (!press || (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab)) return false;
  const int id = x_id;
  // Shift+Tab arrives as a back-tab: the Shift press may have gone to another control.
  if (key.key() == Qt::Key_Backtab) Post([](MaskControlHost& h) { h.SetBackward(true); });
  // The id is copied because the link may be gone when the call runs. Queued calls keep their
  // order, so the direction is set before the step.
  Post([id](MaskControlHost& h) { h.FocusStep(id); });
  return true;
}

}  // namespace masks::ui
