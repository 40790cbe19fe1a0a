#pragma once
// What the data fetch shows: the dialog with its address list, status field
// and buttons, and the information dialog. The window part implements it;
// tests record it.

#include <string>

namespace ctrllink {

class DataFetchView {
 public:
  virtual ~DataFetchView() = default;
  // Shows the dialog modally; returns when the user closed it.
  virtual void Open() = 0;
  // The address list: appended and selected entries, the selected one's text.
  virtual void ClearAddresses() = 0;
  virtual void AddAddress(const std::string& text) = 0;
  virtual int AddressCount() const = 0;
  virtual void SelectAddress(int index) = 0;
  virtual std::string SelectedAddress() const = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual std::string StatusText() const = 0;
  // OK and the two buttons; OK takes the focus when enabled.
  virtual void EnableOk(bool enable) = 0;
  virtual void EnableButtons(bool enable) = 0;
  virtual void ShowIdentification(const std::string& identification, const std::string& textFile) = 0;
};

}  // namespace ctrllink
