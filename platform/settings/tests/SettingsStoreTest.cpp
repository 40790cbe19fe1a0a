/*
 * Exercises SettingsStore on INI files in a temporary configuration folder: how key paths map to
 * files, whether strings, integers and bytes come back unchanged, and what removals and failed
 * writes report. The round trip writes through one store and reads through a second one whose key
 * is spelled differently, so both spellings must lead to one file. The fixture sets the folder
 * before a test body runs, which matters because a store fixes its file when it is built.
 */
#include "platform/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

#include "platform/settings/ConfigFolder.h"
#include "platform/settings/tests/TempConfigFolder.h"

using platform::settings::SettingsStore;

namespace {

using SettingsStoreTest = TempConfigFolder;

TEST_F(SettingsStoreTest, RegistryKeysBecomeFilesInsideTheConfigFolder) {
  struct Case {
    const char* key;
    const char* file;  // relative to the config folder; null: refused
  };
  // The accepted keys cover both separators and a leading "Software" in two letter cases; the
  // refused ones have no part left to name a file, or have a "." or ".." part.
  const Case cases[] = {
      {"\\Software\\Zandrel\\Kurvana\\V1.0\\", "Zandrel/Kurvana/V1.0.ini"},
      {"Zandrel Duridiraze/TARVOS", "Zandrel Duridiraze/TARVOS.ini"},
      {"software/Local AppWizard-Generated Applications/kvxtty",
       "Local AppWizard-Generated Applications/kvxtty.ini"},
      {"", nullptr},
      {"\\Software\\", nullptr},
      {"..\\..\\etc\\passwd", nullptr},
      {"Zandrel/../../x", nullptr},
      {"Zandrel/./x", nullptr},
  };
  for (const Case& c : cases) {
    SettingsStore store(QString::fromUtf8(c.key));
    if (!c.file) {
      EXPECT_FALSE(store.isValid()) << c.key;
      EXPECT_FALSE(store.writeString("Options", "x", "y")) << c.key;
      EXPECT_EQ(store.readString("Options", "x"), std::nullopt) << c.key;
      continue;
    }
    ASSERT_TRUE(store.isValid()) << c.key;
    EXPECT_EQ(store.filePath(), QDir(dir_.path()).filePath(QString::fromUtf8(c.file))) << c.key;
    EXPECT_TRUE(store.writeInt("Settings", "PreviewPages", 2)) << c.key;
    EXPECT_TRUE(QFile::exists(store.filePath())) << c.key;
  }
  // Just the top folders of the three accepted keys may exist; a refused key that left something
  // here would add a name.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"Local AppWizard-Generated Applications", "Zandrel", "Zandrel Duridiraze"}));
}

TEST_F(SettingsStoreTest, ValuesSurviveTheFileAsWritten) {
  // These strings hold characters the INI format uses itself (quotes, ';', '=', line breaks), the
  // "@" with which QSettings marks typed values, outer blanks and non-ASCII letters; the empty one
  // must come back as present, not missing.
  const QString tricky[] = {"C:\\Projekte\\Presse 1\\anlage._pr",
                            "/home/u/Grüße, Öl & €/x.grf",
                            "@Variant(not one)",
                            "  blanks  ",
                            "\"quoted\"",
                            "semi;colon=equals",
                            "line\nbreak",
                            ""};
  QByteArray state(588, '\0');
  // Steps of 7 wrap at 256 and, as 7 and 256 share no factor, the first 256 places run through all
  // byte values, zero included.
  for (int i = 0; i < state.size(); ++i) state[i] = static_cast<char>(i * 7);
  {
    SettingsStore store("\\Software\\Zandrel\\Kurvana\\V1.0\\");
    for (int i = 0; i < int(std::size(tricky)); ++i)
      ASSERT_TRUE(store.writeString("OpenHistory", QString::number(i), tricky[i]));
    ASSERT_TRUE(store.writeInt("Options", "MaxMDIChildCount", 9));
    ASSERT_TRUE(store.writeInt("Series Color", "0", std::numeric_limits<qint32>::min()));
    ASSERT_TRUE(store.writeInt("Series Color", "1", 0x00FF8000));
    ASSERT_TRUE(store.writeBinary("State", "State", state));
    ASSERT_TRUE(store.writeString("", "Language", "e_"));
  }
  SettingsStore reread("Zandrel/Kurvana/V1.0");
  for (int i = 0; i < int(std::size(tricky)); ++i)
    EXPECT_EQ(reread.readString("OpenHistory", QString::number(i)), tricky[i]) << i;
  EXPECT_EQ(reread.readInt("Options", "MaxMDIChildCount"), 9);
  EXPECT_EQ(reread.readInt("Series Color", "0"), std::numeric_limits<qint32>::min());
  EXPECT_EQ(reread.readInt("Series Color", "1"), 0x00FF8000);
  EXPECT_EQ(reread.readBinary("State", "State"), state);
  EXPECT_EQ(reread.readString("", "Language"), "e_");

  // Missing values and values of another kind fall back to the caller's default.
  EXPECT_EQ(reread.readInt("Options", "ShowLegend"), std::nullopt);
  EXPECT_EQ(reread.readInt("Options", "ShowLegend", 1), 1);
  // The value exists but holds a path, which is no number, so the default -1 is returned.
  EXPECT_EQ(reread.readInt("OpenHistory", "0", -1), -1);
  EXPECT_EQ(reread.readString("Options", "Nothing", "def"), "def");
}

TEST_F(SettingsStoreTest, RemovingValuesAndSections) {
  SettingsStore store("Zandrel Duridiraze/TARVOS");
  ASSERT_TRUE(store.writeString("Recent File List", "File1", "a"));
  ASSERT_TRUE(store.writeString("Recent File List", "File2", "b"));
  ASSERT_TRUE(store.writeInt("Settings", "PreviewPages", 1));
  EXPECT_EQ(store.names("Recent File List"), (QStringList{"File1", "File2"}));

  ASSERT_TRUE(store.remove("Recent File List", "File1"));
  EXPECT_EQ(SettingsStore("Zandrel Duridiraze/TARVOS").names("Recent File List"), QStringList{"File2"});
  // Only this section goes; PreviewPages in "Settings" is read back below as 1.
  ASSERT_TRUE(store.removeSection("Recent File List"));
  SettingsStore reread("Zandrel Duridiraze/TARVOS");
  EXPECT_TRUE(reread.names("Recent File List").isEmpty());
  EXPECT_EQ(reread.readInt("Settings", "PreviewPages", 0), 1);
}

TEST_F(SettingsStoreTest, FailedWriteIsReported) {
  const QString blocker = QDir(dir_.path()).filePath("not-a-folder");
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  platform::settings::setConfigFolder(blocker);
  SettingsStore store("Zandrel/Kurvana/V1.0");
  EXPECT_FALSE(store.writeString("Options", "x", "y"));
  // The first failure made flush() replace the QSettings object; this write shows that the new one
  // reports failure too.
  EXPECT_FALSE(store.writeInt("Options", "n", 1));
}

}  // namespace
