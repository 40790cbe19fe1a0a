#pragma once
// The controller status window: a small captioned window at the top right of
// the main frame. As a listener of the link it keeps a cyclic status request
// running while a controller is connected and draws the status cells of each
// pass; a failed pass shows the library's error text and polls again. A
// double-click lists the meaning of every set status bit.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "link/core/LinkConstants.h"
#include "platform/msg/MessageWindow.h"

namespace ctrllink {
class CReceiverProtoWnd;
}

namespace ctrllink::ui {

class CStatusFenster : public QWidget {
 public:
  // `clock`: the link's clock (tests), null for the default one.
  explicit CStatusFenster(CReceiverProtoWnd& link, platform::msg::Clock* clock = nullptr);
  ~CStatusFenster() override;

  // Creates the window beside `frame` (its owner), sized for the placeholder
  // text, at the top right corner of the frame's client area, shown without
  // activation; registers with the link.
  void Create(QWidget* frame);
  void FollowFrameMove(int x, int y);
  void FollowFrameSize(int width);
  // The text shown while no status is known (10060: no status export).
  void SetTextId(int id);

  platform::msg::Hwnd hwnd() const { return window_->hwnd(); }
  bool IsRequestActive() const { return requestActive_; }
  bool IsLayoutKnown() const { return layoutKnown_; }
  const std::uint8_t* StatusBuffer() const { return status_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  platform::msg::LResult OnMessage(platform::msg::UINT message, platform::msg::WParam wParam,
                                   platform::msg::LParam lParam);
  void OnConnect();
  void OnDisconnect();
  void OnStatus(std::uint32_t code, std::uint32_t value);
  void QueueStatus();
  void MeasureFirstStatus();
  int CellCount() const;
  QPoint ClientAnchor() const;
  void FollowClientArea();

  CReceiverProtoWnd& link_;
  std::unique_ptr<platform::msg::MessageWindow> window_;
  std::uint8_t status_[kStatusBufferBytes] = {};
  bool requestActive_ = false;
  bool layoutKnown_ = false;
  bool detailOpen_ = false;
  bool registered_ = false;
  int textId_ = LinkText::kStatusUnknown;
  QSize textSize_;
  QSize cellSize_;
  QPoint firstCell_;
  QSize initialSize_;
  QPoint lastAnchor_;
};

}  // namespace ctrllink::ui
