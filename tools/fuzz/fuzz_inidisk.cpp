// The conversion of an old initialisation disk into a new project. The disk
// is a copy of the test disk of model 1 whose files the input replaces in
// this order, separated by the separator line: "maschine.sys", the NC
// program "00/PROG1.NC1" and its R-parameter file "00/PROG1.FHR", the
// machine data "00/_D.MD1" and "00/_D.MDX", the curve file
// "00/kurven._fh", the x program "00/progx.ncx" and "00/progx.fhx"; files
// the input does not reach keep the test disk's bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/process/TextViewer.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "tarvos32/convert/CIniDiskKonverter.h"
#include "tarvos32/convert/IniDiskHost.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzMessageSink.h"
#include "tools/fuzz/FuzzTempDir.h"

namespace {

namespace stdfs = std::filesystem;

const std::string kProgData = SUITE_SOURCE_DIR "/progdata/";
const char* const kDiskFiles[] = {"maschine.sys", "00/PROG1.NC1",  "00/PROG1.FHR", "00/_D.MD1",
                                  "00/_D.MDX",    "00/kurven._fh", "00/progx.ncx", "00/progx.fhx"};

// Makes the new project as the new-project steps would, for either model.
class Host : public tarvos32::convert::IniDiskHost {
 public:
  Host(std::string root, std::string programDir)
      : x_root(std::move(root)), x_program(std::move(programDir)) {}
  std::string DriveFolder(int) const override { return x_root + "disk"; }
  std::string ChooseDriveFolder(int) override { return {}; }
  void RememberDriveFolder(int, const std::string&) override {}
  void SetConversionKind(int kind) override { x_kind = kind; }
  int CreateProject() override {
    const std::string type = x_kind == 1 ? "KVX40" : "KVX40-2";
    const std::string folder = x_root + "Neu/";
    suite::testing::copyTree(kProgData + type + "/ver5_22", folder + "Steuerung1");
    suite::testing::writeBytes(folder + "Neu._pr", projectText(type));
    x_env = std::make_unique<project::model::SimpleProjectEnvironment>(folder + "Neu._pr", x_program, "d_");
    x_konfig = std::make_unique<project::model::CProjKonfig>(*x_env);
    if (x_konfig->ReadProjectFile() != 0 || x_konfig->SelectController(0) != 0) return -1;
    return 0;
  }
  project::model::CProjKonfig* Project() override { return x_konfig.get(); }
  void CloseProject() override { x_konfig.reset(); }
  int UpdateRParamWindows(project::model::CProjKonfig&) override { return 0; }

 private:
  static std::string projectText(const std::string& type) {
    return "[Projekt]\r\nProjektname=Neu\r\nVersionsNr.COM-SW PC=5_07m03n03d01x01k01v05\r\n"
           "Steuerungsanzahl=1\r\n[Steuerung1]\r\nSteuerungstyp=" +
           type + "\r\nBestellnummer=" + type +
           "-0200\r\nSW-VersionsNr.=5_22\r\nHauptvers=5_22\r\nDatumskennung=0\r\nAdresse=1\r\nName=Neu\r\n"
           "Name Inhaltsverzeichnis=Steuerung1\r\nCOM=1\r\nKommunikation=9600 n 8 1 selvar 0 115200\r\n"
           "Achsanzahl=2\r\nNC-Prog. Achse x=xk4.ncp 1\r\nNC-Prog. Achse 1=1k4.ncp 1\r\n"
           "NC-Prog. Achse 2=2k4.ncp 1\r\nMD Achse x=xk4.md\r\nMD Achse 1=1k4.md\r\nMD Achse 2=2k4.md\r\n";
  }

  std::string x_root;
  std::string x_program;
  int x_kind = 0;
  std::unique_ptr<project::model::SimpleProjectEnvironment> x_env;
  std::unique_ptr<project::model::CProjKonfig> x_konfig;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string root = fuzz::scratch().path().string() + "/inidisk/";
  static const std::string program = [] {
    const std::string to = root + "prog/";
    suite::testing::copyTree(kProgData, to);
    platform::process::setTextViewerHook([](const std::string&) { return false; });
    return to;
  }();
  fuzz::installQuietSink();
  std::error_code ec;
  stdfs::remove_all(root + "disk", ec);
  stdfs::remove_all(root + "Neu", ec);
  suite::testing::copyTree(SUITE_SOURCE_DIR "/tarvos32/convert/tests/data/inidisk-model1", root + "disk");
  std::size_t present = 0;
  const std::vector<std::string> files = fuzz::splitFiles(data, size, std::size(kDiskFiles), &present);
  for (std::size_t i = 0; i < present; ++i)
    suite::testing::writeBytes(root + "disk/" + kDiskFiles[i], files[i]);
  platform::profile::clearCache();

  Host host(root, program);
  tarvos32::convert::CIniDiskKonverter converter(host);
  converter.Convert(0);
  return 0;
}
