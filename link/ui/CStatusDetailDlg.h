#pragma once
// The list of what every set status bit means (dialog 9004, list 9005).

#include <QDialog>

#include <cstdint>

class QListWidget;

namespace ctrllink {
class CReceiverProtoWnd;
}

namespace ctrllink::ui {

inline constexpr int kDetailDialogId = 9004;
inline constexpr int kDetailListId = 9005;

class CStatusDetailDlg : public QDialog {
 public:
  // `status`: the status buffer (count of status bytes first).
  CStatusDetailDlg(const CReceiverProtoWnd& link, const std::uint8_t* status, QWidget* parent);
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_;
};

}  // namespace ctrllink::ui
