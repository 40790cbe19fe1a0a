/*
 * Checks RecentFileList against INI files in a temporary configuration folder, with both ways of
 * naming values: "File1" onward and "0" onward. Each test builds a SettingsStore, hangs a list on
 * it and checks entries() and, in places, the stored values behind it. A store takes the folder
 * setting when it is built, so the failure test changes that setting before it makes its second
 * store.
 */
#include "platform/settings/RecentFileList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/settings/ConfigFolder.h"
#include "platform/settings/tests/TempConfigFolder.h"

using platform::settings::RecentFileList;
using platform::settings::SettingsStore;

namespace {

// A file that cannot be opened gives empty bytes, as an empty file does.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using RecentFileListTest = TempConfigFolder;

TEST_F(RecentFileListTest, FrameworkListKeepsFourNewestUnderFileN) {
  SettingsStore store("Zandrel Duridiraze/TARVOS");
  RecentFileList list(store, "Recent File List", "File%1", 1, 4);
  // Five files go into four places, so the first one added, a._pr, falls out.
  for (const char* p : {"/p/a._pr", "/p/b._pr", "/p/c._pr", "/p/d._pr", "/p/e._pr"})
    EXPECT_TRUE(list.add(p)) << p;
  EXPECT_EQ(list.entries(), (QStringList{"/p/e._pr", "/p/d._pr", "/p/c._pr", "/p/b._pr"}));

  SettingsStore reread("Zandrel Duridiraze/TARVOS");
  EXPECT_EQ(reread.readString("Recent File List", "File1"), "/p/e._pr");
  EXPECT_EQ(reread.readString("Recent File List", "File4"), "/p/b._pr");
  EXPECT_EQ(reread.readString("Recent File List", "File5"), std::nullopt);
  RecentFileList again(reread, "Recent File List", "File%1", 1, 4);
  again.read();
  EXPECT_EQ(again.entries(), list.entries());
}

TEST_F(RecentFileListTest, ViewerHistoryMovesRemovesAndLeavesTheTopAlone) {
  SettingsStore store("\\Software\\Zandrel\\Kurvana\\V1.0\\");
  RecentFileList list(store, "OpenHistory", "%1", 0, 5);
  for (const char* p : {"1.grf", "2.grf", "3.grf", "4.grf", "5.grf", "6.grf"}) list.add(p);
  EXPECT_EQ(list.entries(), (QStringList{"6.grf", "5.grf", "4.grf", "3.grf", "2.grf"}));
  EXPECT_EQ(store.names("OpenHistory").size(), 5);  // values "0" to "4"

  // The bytes are taken before the refused add, to show that the file's content stays the same.
  const QByteArray before = fileBytes(store.filePath());
  EXPECT_FALSE(list.add("6.grf"));  // already on top: nothing written
  EXPECT_EQ(fileBytes(store.filePath()), before);

  // A listed file moves: 3.grf leaves fourth place for the top and the count stays five.
  EXPECT_TRUE(list.add("3.grf"));
  EXPECT_EQ(list.entries(), (QStringList{"3.grf", "6.grf", "5.grf", "4.grf", "2.grf"}));
  EXPECT_TRUE(list.remove("5.grf"));
  EXPECT_FALSE(list.remove("5.grf"));
  EXPECT_EQ(list.entries(), (QStringList{"3.grf", "6.grf", "4.grf", "2.grf"}));
  // Four entries are left, in values "0" to "3"; the old value "4" must go, or read() would take
  // it for a fifth entry.
  EXPECT_EQ(store.readString("OpenHistory", "3"), "2.grf");
  EXPECT_EQ(store.readString("OpenHistory", "4"), std::nullopt);

  // Names differing in letter case are different files here.
  EXPECT_TRUE(list.add("2.GRF"));
  EXPECT_EQ(list.entries(), (QStringList{"2.GRF", "3.grf", "6.grf", "4.grf", "2.grf"}));
}

TEST_F(RecentFileListTest, ReadingStopsAtTheFirstMissingOrEmptyValue) {
  SettingsStore store("Zandrel/Kurvana/V1.0");
  store.writeString("OpenHistory", "0", "a.grf");
  // The empty value ends the list here, so c.grf in "2" is not reached.
  store.writeString("OpenHistory", "1", "");
  store.writeString("OpenHistory", "2", "c.grf");
  RecentFileList list(store, "OpenHistory", "%1", 0, 5);
  list.read();
  EXPECT_EQ(list.entries(), QStringList{"a.grf"});
}

TEST_F(RecentFileListTest, FailedWriteLeavesTheListUnchanged) {
  SettingsStore good("Zandrel/Kurvana/V1.0");
  RecentFileList list(good, "OpenHistory", "%1", 0, 5);
  ASSERT_TRUE(list.add("a.grf"));

  // A plain file stands where the folder should be, so no settings file can be created below it.
  const QString blocker = QDir(dir_.path()).filePath("blocker");
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  platform::settings::setConfigFolder(blocker);
  SettingsStore bad("Zandrel/Kurvana/V1.0");
  RecentFileList failing(bad, "OpenHistory", "%1", 0, 5);
  EXPECT_FALSE(failing.add("b.grf"));
  EXPECT_TRUE(failing.entries().isEmpty());
}

}  // namespace
