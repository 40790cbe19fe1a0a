// The interface libraries' text files as they ship, in both languages, in
// the program folder, every version folder and the sample controllers: each
// code and reason the link and the libraries can report has its words.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "iflib/contract/ProtoResult.h"
#include "iflib/vintor/VintorConstants.h"
#include "link/core/LibraryTextFile.h"
#include "link/core/LinkConstants.h"
#include "platform/can/CanConstants.h"
#include "platform/serial/SerialPort.h"

namespace ctrllink {
namespace {

namespace fs = std::filesystem;

struct Report {
  std::uint32_t code, value;
};

// What every library's file must word: the link's own codes, what a
// transport's open ends with, the results of a controller's check script
// (another firmware, an axis released) and the controller's refusals (a NAK
// and its reason: unknown command, bad block check, content not taken,
// unknown parameter, no values for the set).
std::vector<Report> CommonReports() {
  std::vector<Report> out;
  for (int code : LinkResult::kFailures) out.push_back({static_cast<std::uint32_t>(code), 0});
  for (int code : TransportOpen::kFailures) out.push_back({static_cast<std::uint32_t>(code), 0});
  for (int code : {static_cast<int>(platform::serial::SerialPort::kCannotOpen),
                   platform::can::CanResult::kNoDriver, platform::can::CanResult::kInitFailed,
                   platform::can::CanResult::kMissingFunction, platform::can::CanResult::kBadIni})
    out.push_back({static_cast<std::uint32_t>(code), 0});
  for (std::uint32_t code : {0x102u, 0x103u}) out.push_back({code, 0});
  const auto nak = static_cast<std::uint32_t>(iflib::ProtoResult::kNakWithReason);
  for (std::uint32_t reason : {0u, 0x10u, 0x11u, 0x12u, 0x13u, 0x14u}) out.push_back({nak, reason});
  return out;
}

std::vector<Report> OwnReports(const std::string& stem) {
  std::vector<Report> out;
  if (stem == "selvar")
    for (int code : iflib::ProtoResult::kFailures) out.push_back({static_cast<std::uint32_t>(code), 0});
  if (stem == "vintor")
    for (int code : iflib::vintor::VintorResult::kFailures)
      out.push_back({static_cast<std::uint32_t>(code), 0});
  return out;
}

// Every shipped "<d_|e_><stem>.txt" of the program folder's data.
std::vector<fs::path> ShippedFiles(const std::string& stem) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(SUITE_SOURCE_DIR) / "progdata")) {
    const std::string name = entry.path().filename().string();
    if (name == "d_" + stem + ".txt" || name == "e_" + stem + ".txt") out.push_back(entry.path());
  }
  return out;
}

TEST(ShippedTexts, EveryCodeAndReasonHasWordsInEveryLibraryFile) {
  for (const std::string stem : {"selvar", "vintor"}) {
    const std::vector<fs::path> files = ShippedFiles(stem);
    // Both languages in the program folder and in each of the four version folders.
    EXPECT_GE(files.size(), 10u) << stem;
    std::vector<Report> reports = CommonReports();
    const std::vector<Report> own = OwnReports(stem);
    reports.insert(reports.end(), own.begin(), own.end());
    for (const fs::path& file : files) {
      const LibraryTextFile texts(file.string());
      for (const Report& r : reports)
        EXPECT_TRUE(texts.ErrorText(r.code, r.value).has_value())
            << file << ": no words for " << std::hex << r.code << " " << r.value;
      if (stem != "selvar") continue;
      for (int code : iflib::ProtoResult::kWarnings)
        EXPECT_TRUE(texts.WarningText(static_cast<std::uint32_t>(code)).has_value()) << file << " " << code;
    }
  }
}

}  // namespace
}  // namespace ctrllink
