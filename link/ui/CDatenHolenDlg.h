#pragma once
// Dialog 17100: the controllers found on the chosen interface (list 17104),
// the step under way (status 17106), and the buttons that show a listed
// controller's identification (17101) or fetch it into a project (17102).
// It shows what the fetch chain decides; OK and Cancel close it at any
// time, stopping what runs.

#include <cstdint>
#include <memory>

#include "link/core/DataFetchChain.h"
#include "link/core/DataFetchView.h"
#include "platform/ui/ResourceDialog.h"

namespace ctrllink::ui {

inline constexpr std::uint32_t kShowIdentificationId = 17101;
inline constexpr std::uint32_t kFetchIntoProjectId = 17102;
inline constexpr std::uint32_t kAddressListId = 17104;
inline constexpr std::uint32_t kFetchStatusId = 17106;

class CDatenHolenDlg : public platform::ui::ResourceDialog, public DataFetchView {
 public:
  CDatenHolenDlg(CReceiverProtoWnd& link, DataFetchHost& host, QWidget* parent = nullptr);
  ~CDatenHolenDlg() override;

  DataFetchChain& Chain() { return x_chain; }

  // DataFetchView
  void Open() override;
  void ClearAddresses() override;
  void AddAddress(const std::string& text) override;
  int AddressCount() const override;
  void SelectAddress(int index) override;
  std::string SelectedAddress() const override;
  void SetStatusText(const std::string& text) override;
  std::string StatusText() const override;
  void EnableOk(bool enable) override;
  void EnableButtons(bool enable) override;
  void ShowIdentification(const std::string& identification, const std::string& textFile) override;

  void done(int result) override;

 private:
  void OnButton(int id);

  DataFetchChain x_chain;
};

}  // namespace ctrllink::ui
