// brixel's project reader and lists: the project file (before the first
// separator line) read and every controller asked for what a conversion
// uses, then a conversion of the test project's controller "Presse" to the
// test program folder's version 5_30, whose "version.txt" (with the copy,
// delete and carry-over lists) is the input's second file. The project is
// copied afresh for each input, so every conversion starts alike.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "brixel/core/CFirmwareUpdate.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/ConversionUi.h"
#include "brixel/core/VersionSearch.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzTempDir.h"

namespace {

const std::string kData = SUITE_SOURCE_DIR "/brixel/core/tests/data/";

class QuietUi : public brixel::ConversionUi {
 public:
  int show(const project::model::Message& message) override {
    project::model::composeMessage(message);
    return message.buttons == project::model::MessageButtons::YesNo ? project::model::kAnswerYes
                                                                    : project::model::kAnswerOk;
  }
  std::string text(int id) override { return "<" + std::to_string(id) + ">"; }
  void SetWaitCursor(bool) override {}
  bool ShowReport(const std::string&) override { return false; }
};

void askEverything(brixel::CProjKonfig& konfig) {
  for (int n = -1; n <= konfig.GetControllerCount(); ++n) {
    if (!konfig.SelectController(n)) continue;
    konfig.GetSteuerungstyp();
    konfig.GetSWVersion();
    konfig.GetHauptversion();
    konfig.GetAdresse();
    konfig.GetOrdnername();
    konfig.GetComPort();
    konfig.GetFirmwareMenu();
    std::string name;
    for (int i = -1; i <= konfig.GetAchsanzahl() + 1; ++i) {
      konfig.GetAchse(i, name);
      konfig.GetAchsText(i, name);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace stdfs = std::filesystem;
  static const stdfs::path root = [] {
    const auto dir = fuzz::scratch().path() / "brixel";
    suite::testing::copyTree(kData + "prog", (dir / "prog").string());
    return dir;
  }();
  static QuietUi ui;
  const brixel::ScopedMessageSink sink(&ui);
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 2);
  std::error_code ec;
  stdfs::remove_all(root / "project", ec);
  suite::testing::copyTree(kData + "project", (root / "project").string());
  const std::string projectFile = (root / "project" / "Demo._pr").string();
  fuzz::writeBytes(projectFile, reinterpret_cast<const std::uint8_t*>(files[0].data()), files[0].size());
  const std::string prog = (root / "prog").string() + "/";
  fuzz::writeBytes(prog + "KVX40/ver5_30/version.txt", reinterpret_cast<const std::uint8_t*>(files[1].data()),
                   files[1].size());
  platform::profile::clearCache();

  brixel::CProjKonfig konfig;
  konfig.SetProjectFile(projectFile);
  if (konfig.Read() != 0) return 0;
  askEverything(konfig);
  std::vector<std::string> versions;
  if (brixel::BuildVersionList(prog, "KVX40", versions) == 0) brixel::FilterNewerVersions("5_22", versions);
  if (!konfig.SelectController(1) || konfig.GetOrdnername() != "Presse") return 0;
  brixel::CFirmwareUpdate update(konfig, prog, "e_", ui);
  update.UpdateFirmware("5_30");
  return 0;
}
