/*
 * Packs and unpacks program archives with CZipArchiv and checks the files, result codes and folder
 * contents that remain. Good archives come from PackArchive and are cross-checked with unzip and
 * zipinfo; archives that PackArchive would not produce are built by makeArchive directly with
 * libzip, or by changing the bytes of a good one. Unpacking is expected to be all or nothing, so
 * tests that expect a refusal compare the target folder with its state before the call. The
 * fixture supplies two source files in ctl and an empty target folder.
 */
#include "nc/core/CZipArchiv.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <functional>

#include "nc/core/NcConstants.h"
#include "nc/core/tests/ToolOutput.h"
#include "platform/fs/Fs.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

using nc::CZipArchiv;
namespace ZipResult = nc::ZipResult;
using suite::testing::readBytes;
using suite::testing::TempFolder;

struct Entry {
  std::string name;
  std::string bytes;
  // Called with the open archive and the entry's index right after the entry is added, to set what
  // the name and bytes cannot express, such as file type, encryption or compression. Null leaves
  // the entry as libzip makes it.
  std::function<void(zip_t*, zip_uint64_t)> tweak = nullptr;
};

// Writes an archive with libzip, entries exactly as named.
void makeArchive(const std::string& path, const std::vector<Entry>& entries) {
  // The assertions in this helper leave only the helper, not the calling test, which goes on with
  // whatever archive is there.
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& e : entries) {
    // The buffer is not copied, and the final 0 leaves its ownership with the caller. libzip reads
    // it as late as zip_close, so entries must stay alive and unchanged until then.
    zip_source_t* data = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
    // The raw flag stores the name's bytes without interpreting their encoding. Once added, the
    // source belongs to the archive and must not be freed here.
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_RAW);
    ASSERT_GE(index, 0) << e.name;
    if (e.tweak) e.tweak(archive, static_cast<zip_uint64_t>(index));
  }
  // The file is written only now. If closing fails the archive stays open, so its error text can
  // still be read.
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// For entries marked as Unix, the upper 16 bits of the attributes hold the file mode, hence the
// shift. S_IFLNK, for example, gives mode 0120644. The type is captured by value because the
// function is called after this one has returned.
std::function<void(zip_t*, zip_uint64_t)> unixType(unsigned type) {
  return [type](zip_t* a, zip_uint64_t i) {
    zip_file_set_external_attributes(a, i, 0, ZIP_OPSYS_UNIX, (type | 0644u) << 16);
  };
}

class ZipArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = tmp_.put("ctl/1k4.ncp", std::string(74903, 'G'));
    tmp_.put("ctl/d_1k4.txf", "R1 Text\r\n");
    platform::fs::makeFolder(tmp_ / "target");
  }
  // The target folder's files and contents, to show that nothing changed.
  std::string targetListing() const {
    // Names and contents go into one string, so an added, missing or changed file shows in a
    // single comparison. An empty folder gives an empty string.
    std::string listing;
    for (const auto& name : platform::fs::list(tmp_ / "target", "*"))
      listing += name + "=" + readBytes(tmp_ / ("target/" + name)) + ";";
    return listing;
  }

  TempFolder tmp_{"nc-zip"};
  std::string source_;
  CZipArchiv zip_;
};

TEST_F(ZipArchive, PacksFlatDeflatedNamesThatUnzipLists) {
  // A folder with a separator at its end, and a name that brings a folder along.
  ASSERT_EQ(zip_.PackArchive(tmp_ / "ctl/1k4.zip", {"1k4.ncp", "elsewhere/d_1k4.txf"}, tmp_ / "ctl/"), 0);
  const auto names = nc::testing::runTool("unzip -Z1 '" + tmp_ / "ctl/1k4.zip" + "'");
  EXPECT_EQ(names.status, 0);
  // The folder in front of d_1k4.txf is dropped twice over: the file is looked up directly in ctl,
  // and its entry carries the bare name.
  EXPECT_EQ(names.output, "1k4.ncp\nd_1k4.txf\n");
  const auto info = nc::testing::runTool("zipinfo -v '" + tmp_ / "ctl/1k4.zip" + "'");
  EXPECT_NE(info.output.find("compression method:                             deflated"), std::string::npos)
      << info.output;
  EXPECT_NE(info.output.find("maximum"), std::string::npos) << "level 9";
  EXPECT_EQ(nc::testing::runTool("unzip -tq '" + tmp_ / "ctl/1k4.zip" + "'").status, 0);
}

TEST_F(ZipArchive, MissingFileOrFolderGivesItsCodeAndWritesNothing) {
  // The first file exists and the second does not, so this also shows that no archive with only
  // part of the files is left behind.
  EXPECT_EQ(zip_.PackArchive(tmp_ / "ctl/1k4.zip", {"1k4.ncp", "missing.txf"}, tmp_ / "ctl"),
            ZipResult::kFileMissing);
  EXPECT_FALSE(platform::fs::exists(tmp_ / "ctl/1k4.zip"));
  tmp_.put("ctl/old.zip", "old");
  EXPECT_EQ(zip_.PackArchive(tmp_ / "ctl/old.zip", {"missing.ncp"}, tmp_ / "ctl"), ZipResult::kFileMissing);
  // A failed pack must leave an older archive of the same name intact.
  EXPECT_EQ(readBytes(tmp_ / "ctl/old.zip"), "old");
  EXPECT_EQ(zip_.PackArchive(tmp_ / "nofolder/1k4.zip", {"1k4.ncp"}, tmp_ / "ctl"), ZipResult::kWriteFailed);

  ASSERT_EQ(zip_.PackArchive(tmp_ / "ctl/1k4.zip", {"1k4.ncp"}, tmp_ / "ctl"), 0);
  EXPECT_EQ(zip_.UnpackArchive("1k4.zip", tmp_ / "ctl", tmp_ / "absent"), ZipResult::kTargetMissing);
  EXPECT_EQ(zip_.UnpackArchive("2k4.zip", tmp_ / "ctl", tmp_ / "target"), ZipResult::kArchiveMissing);
  EXPECT_EQ(targetListing(), "");
}

TEST_F(ZipArchive, UnpackReplacesExistingFilesWithoutAsking) {
  // The source was saved before its code was compiled: unpacked, it stays older.
  const std::time_t saved = 1700000000;
  ::utimbuf times{saved, saved};
  // The time has to be set before packing, because the archive records it at that moment and the
  // unpacked file is compared with it below.
  ASSERT_EQ(::utime(source_.c_str(), &times), 0);
  ASSERT_EQ(zip_.PackArchive(tmp_ / "ctl/1k4.zip", {"1k4.ncp", "d_1k4.txf"}, tmp_ / "ctl"), 0);
  // The entry is named 1k4.ncp, so the match with this file has to ignore case. The archive name
  // 1K4.ZIP in the call tests the same for the search in ctl.
  tmp_.put("target/1K4.NCP", "older program");
  tmp_.put("target/keep.txt", "untouched");
  // A link planted in the target folder is replaced, never written through.
  tmp_.put("outside.txt", "outside");
  ASSERT_EQ(::symlink("../outside.txt", (tmp_ / "target/d_1k4.txf").c_str()), 0);
  ASSERT_EQ(zip_.UnpackArchive("1K4.ZIP", tmp_ / "ctl", tmp_ / "target/"), 0);
  EXPECT_EQ(readBytes(tmp_ / "target/1K4.NCP"), std::string(74903, 'G')) << "the existing spelling is kept";
  // The archive's times have a resolution of two seconds.
  EXPECT_NEAR(static_cast<double>(platform::fs::modificationTime(tmp_ / "target/1K4.NCP").value_or(0)),
              static_cast<double>(saved), 2.0);
  // The three are 1K4.NCP, d_1k4.txf and keep.txt; a fourth would mean that 1k4.ncp had been
  // written next to the existing spelling.
  EXPECT_EQ(platform::fs::list(tmp_ / "target", "*").size(), 3u) << "no second program beside it";
  EXPECT_EQ(readBytes(tmp_ / "target/d_1k4.txf"), "R1 Text\r\n");
  EXPECT_EQ(readBytes(tmp_ / "target/keep.txt"), "untouched");
  EXPECT_FALSE(platform::fs::isSymbolicLink(tmp_ / "target/d_1k4.txf"));
  EXPECT_EQ(readBytes(tmp_ / "outside.txt"), "outside");
}

// Every hostile or damaged archive is refused whole: the target folder stays
// as it was, nothing is written outside it.
TEST_F(ZipArchive, HostileArchivesAreRefusedWhole) {
  tmp_.put("target/1k4.ncp", "before");
  const std::string good = "G01 X=1\r\n";
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    int code;
  };
  // Each case puts a valid 1k4.ncp first. An unpacker that wrote entry by entry would replace the
  // target's "before" with it before reaching the bad entry, and the listing would show that. In
  // the size case big.bin alone just equals the limit, and the nine bytes of the first entry push
  // the sum over it. The zeros compress to very little, so the unpacked size has to be counted.
  const std::vector<Case> cases = {
      {"parent folder", {{"1k4.ncp", good}, {"../evil.ncp", "x"}}, ZipResult::kEntryRefused},
      {"absolute name", {{"1k4.ncp", good}, {"/tmp/evil.ncp", "x"}}, ZipResult::kEntryRefused},
      {"sub-folder", {{"1k4.ncp", good}, {"sub/evil.ncp", "x"}}, ZipResult::kEntryRefused},
      {"backslash folder", {{"1k4.ncp", good}, {"..\\evil.ncp", "x"}}, ZipResult::kEntryRefused},
      {"dot-dot alone", {{"1k4.ncp", good}, {"..", "x"}}, ZipResult::kEntryRefused},
      {"folder entry", {{"1k4.ncp", good}, {"dir/", ""}}, ZipResult::kEntryRefused},
      {"link entry",
       {{"1k4.ncp", good}, {"link.ncp", "/etc/passwd", unixType(S_IFLNK)}},
       ZipResult::kEntryRefused},
      {"names differing in case", {{"1k4.ncp", good}, {"1K4.NCP", "x"}}, ZipResult::kEntryRefused},
      {"more than 16 MiB",
       {{"1k4.ncp", good}, {"big.bin", std::string(nc::kMaxUnpackedBytes, '\0')}},
       ZipResult::kTooLarge},
  };
  for (const auto& c : cases) {
    const std::string archive = tmp_ / "hostile.zip";
    makeArchive(archive, c.entries);
    EXPECT_EQ(zip_.UnpackArchive("hostile.zip", tmp_.path(), tmp_ / "target"), c.code) << c.what;
    EXPECT_EQ(targetListing(), "1k4.ncp=before;") << c.what;
    EXPECT_FALSE(platform::fs::exists(tmp_ / "evil.ncp")) << c.what;
  }
}

TEST_F(ZipArchive, DamagedArchivesAreRefusedWhole) {
  tmp_.put("target/1k4.ncp", "before");
  // The order matters: 1k4.ncp must be the second entry, so that the damage below lies behind a
  // first entry that is still intact.
  ASSERT_EQ(zip_.PackArchive(tmp_ / "ctl/1k4.zip", {"d_1k4.txf", "1k4.ncp"}, tmp_ / "ctl"), 0);
  const std::string whole = readBytes(tmp_ / "ctl/1k4.zip");
  std::string flipped = whole;
  // Inside the second entry's compressed data: its checksum no longer fits.
  const std::size_t second = whole.find("1k4.ncp", 30) + 7 + 40;
  // XOR with a value other than zero changes the byte whatever it was.
  flipped[second] = static_cast<char>(flipped[second] ^ 0x55);
  std::string renamed = whole;
  // Offset 30 is the first letter of d_1k4.txf in its local header. The directory at the end still
  // says d, so the two names disagree.
  renamed[30] = 'D';  // the first local header's name, not the directory's
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", whole.substr(0, whole.size() - 30)},
      {"cut in the middle", whole.substr(0, whole.size() / 2)},
      {"bad checksum", flipped},
      {"local name differs", renamed},
      {"not an archive", "PK\x03\x04 nothing"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    suite::testing::writeBytes(tmp_ / "bad.zip", c.bytes);
    EXPECT_EQ(zip_.UnpackArchive("bad.zip", tmp_.path(), tmp_ / "target"), ZipResult::kArchiveDamaged)
        << c.what;
    EXPECT_EQ(targetListing(), "1k4.ncp=before;") << c.what;
  }
}

TEST_F(ZipArchive, EncryptedEntriesAreRefused) {
  // AES is an optional part of libzip, and without it the test archive could not be built.
  if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1)) GTEST_SKIP() << "libzip without AES";
  makeArchive(tmp_ / "secret.zip", {{"1k4.ncp", "G01", [](zip_t* a, zip_uint64_t i) {
                                       zip_file_set_encryption(a, i, ZIP_EM_AES_256, "pw");
                                     }}});
  EXPECT_EQ(zip_.UnpackArchive("secret.zip", tmp_.path(), tmp_ / "target"), ZipResult::kEncrypted);
  EXPECT_EQ(targetListing(), "");
}

// An archive of many entries lands whole: every entry under its name or the
// name its file already has, and a target that cannot be written changes nothing.
TEST_F(ZipArchive, ManyEntriesAreUnpackedWholeOrNotAtAll) {
  // Stored, not deflated: packing 800 entries would be most of the test's time.
  const auto stored = [](zip_t* a, zip_uint64_t i) { zip_set_file_compression(a, i, ZIP_CM_STORE, 0); };
  std::vector<Entry> entries;
  for (int i = 0; i < 800; ++i)
    entries.push_back({"prog" + std::to_string(i) + ".ncp", "G01 X=" + std::to_string(i), stored});
  makeArchive(tmp_ / "many.zip", entries);
  tmp_.put("target/PROG7.NCP", "older");
  // prog9.ncp is the tenth entry. Without a check of all targets beforehand, prog0 to prog8 would
  // already be written, and PROG7.NCP replaced, when this file stops the unpacking.
  tmp_.put("target/prog9.ncp", "write-protected");
  ASSERT_EQ(platform::fs::setReadOnly(tmp_ / "target/prog9.ncp", true), 0);
  EXPECT_EQ(zip_.UnpackArchive("many.zip", tmp_.path(), tmp_ / "target"), ZipResult::kWriteFailed);
  EXPECT_EQ(readBytes(tmp_ / "target/PROG7.NCP"), "older");
  EXPECT_EQ(platform::fs::list(tmp_ / "target", "*").size(), 2u) << "nothing of the archive written";

  // The same archive now succeeds, so the write protection alone caused the refusal. Both existing
  // files are reused, which keeps the total at 800 and not 801.
  ASSERT_EQ(platform::fs::setReadOnly(tmp_ / "target/prog9.ncp", false), 0);
  ASSERT_EQ(zip_.UnpackArchive("many.zip", tmp_.path(), tmp_ / "target"), 0);
  const auto names = platform::fs::list(tmp_ / "target", "*");
  EXPECT_EQ(names.size(), 800u) << "no second name in another case";
  EXPECT_EQ(readBytes(tmp_ / "target/PROG7.NCP"), "G01 X=7");
  EXPECT_EQ(readBytes(tmp_ / "target/prog799.ncp"), "G01 X=799");
}

}  // namespace
