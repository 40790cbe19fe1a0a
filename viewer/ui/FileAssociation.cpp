/*
 * Links the recording extensions with the viewer through the desktop's own files: a MIME package
 * that defines the types, a desktop entry that names the program and the types it claims, and the
 * user's list of defaults. The desktop entry is also the only store of which types are linked, so
 * every rewrite first reads the claimed types back from it. Defaults are set and queried through
 * xdg-mime, but removed by editing the list directly.
 */
#include "viewer/ui/FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/fs/Fs.h"
#include "viewer/ui/KurvanaConstants.h"

namespace viewer::ui {
namespace {

constexpr int kXdgMimeWaitMs = 10000;

QString dataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

bool writeFile(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  return platform::fs::writeAtomic(path.toStdString(), std::string_view(bytes.constData(), bytes.size())) ==
         0;
}

QByteArray mimePackage() {
  QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const char* ext : {"GRF", "GRA"}) {
    xml += "  <mime-type type=\"" + FileAssociation::MimeType(QString(".") + ext).toUtf8() + "\">\n";
    xml += "    <comment>Kurvana Aufzeichnung (" + QByteArray(ext) + ")</comment>\n";
    xml += "    <glob pattern=\"*." + QByteArray(ext) + "\" case-sensitive=\"false\"/>\n";
    xml += "  </mime-type>\n";
  }
  return xml + "</mime-info>\n";
}

// Exec line arguments are quoted with '"' and '\' escapes.
QString quotedExec(const QString& program) {
  QString q = program;
  // Backslashes must be doubled first: a"b becomes a\"b. In the other order the backslash added
  // for the quote would be doubled as well, and the quote would end the argument.
  q.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

QString desktopPath() { return dataHome() + QStringLiteral("/applications/") + kDesktopFileName; }

// The MIME types our desktop entry claims now.
QStringList claimedTypes() {
  QFile file(desktopPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    // The 9 is the length of "MimeType=". Skipping empty parts drops the piece after the closing
    // semicolon, and makes an entry without types read back as an empty list.
    if (line.startsWith(QLatin1String("MimeType=")))
      return line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  }
  return {};
}

// The entry claims only the types linked with it, so an extension not
// linked is not opened by the viewer behind the user's back.
QByteArray desktopEntry(const QString& programPath, const QString& description, const QStringList& types) {
  QByteArray e = "[Desktop Entry]\nType=Application\nName=Kurvana\n";
  e += "Comment=" + description.toUtf8() + "\n";
  e += "Exec=" + quotedExec(programPath).toUtf8() + " %F\n";
  e += "MimeType=" + types.join(QLatin1Char(';')).toUtf8() + ";\nNoDisplay=true\n";
  return e;
}

// The program of an Exec line: its first argument, unquoted.
QString execProgram(const QString& exec) {
  const QString line = exec.trimmed();
  // An unquoted program ends at the first blank.
  if (!line.startsWith(QLatin1Char('"'))) return line.section(QLatin1Char(' '), 0, 0);
  QString program;
  for (int i = 1; i < line.size(); ++i) {
    if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) {
      // Undoes quotedExec: the character after a backslash is taken as it is, so an escaped quote
      // does not end the program.
      program += line[++i];
    } else if (line[i] == QLatin1Char('"')) {
      break;
    } else {
      program += line[i];
    }
  }
  return program;
}

QString desktopExec(const QString& desktopFile) {
  // The handler may be any installed program, so the search covers the system's application
  // folders as well as the user's own.
  const QString path =
      QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopFile, QStandardPaths::LocateFile);
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(QLatin1String("Exec="))) return execProgram(line.mid(5));
  }
  return {};
}

void refreshMimeDatabase() {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
  if (tool.isEmpty()) return;
  QProcess p;
  p.start(tool, {dataHome() + QStringLiteral("/mime")});
  p.waitForFinished(kXdgMimeWaitMs);
}

}  // namespace

QString FileAssociation::MimeType(const QString& extension) {
  const QString ext = extension.toUpper();
  // The extension comes with its dot, in any letter case. Any other extension gives an empty text,
  // which the callers take as a refusal.
  if (ext == QLatin1String(".GRF")) return QString::fromLatin1(kMimeGrf);
  if (ext == QLatin1String(".GRA")) return QString::fromLatin1(kMimeGra);
  return {};
}

QString FileAssociation::RunXdgMime(const QStringList& args, bool* ok) {
  *ok = false;
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (tool.isEmpty()) return {};
  QProcess p;
  p.start(tool, args);
  // A tool that does not start, hangs past the wait or crashes gives empty text with ok false. One
  // that ends with a nonzero status still returns its output, so callers must look at ok.
  if (!p.waitForFinished(kXdgMimeWaitMs) || p.exitStatus() != QProcess::NormalExit) return {};
  *ok = p.exitCode() == 0;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString FileAssociation::CurrentHandler(const QString& extension) {
  const QString mime = MimeType(extension);
  if (mime.isEmpty()) return {};
  bool ok = false;
  const QString desktop = RunXdgMime({QStringLiteral("query"), QStringLiteral("default"), mime}, &ok);
  if (!ok || desktop.isEmpty()) return {};
  return desktopExec(desktop).trimmed();
}

bool FileAssociation::Associate(const QString& extension, const QString& programPath,
                                const QString& description) {
  const QString mime = MimeType(extension);
  if (mime.isEmpty()) return false;
  // The order matters: the package and the entry are in place before xdg-mime is told to make that
  // entry the default for the type.
  if (!writeFile(dataHome() + "/mime/packages/" + kMimePackageName, mimePackage())) return false;
  QStringList types = claimedTypes();
  // Types linked earlier are kept, so linking .GRA after .GRF leaves both claimed, and linking one
  // twice does not list it twice.
  if (!types.contains(mime)) types << mime;
  if (!writeFile(desktopPath(), desktopEntry(programPath, description, types))) return false;
  refreshMimeDatabase();
  bool ok = false;
  RunXdgMime({QStringLiteral("default"), QString::fromLatin1(kDesktopFileName), mime}, &ok);
  return ok;
}

bool FileAssociation::Dissociate(const QString& extension) {
  const QString mime = MimeType(extension);
  if (mime.isEmpty()) return false;
  // xdg-mime cannot forget a default: the user's list loses the line.
  const QString list = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/mimeapps.list");
  QStringList types = claimedTypes();
  if (types.removeAll(mime) > 0) {
    // No program path is passed in, so it is taken from the present entry, and this must happen
    // before the entry is overwritten.
    const QString program = desktopExec(QString::fromLatin1(kDesktopFileName));
    if (!writeFile(desktopPath(), desktopEntry(program, QStringLiteral("Kurvana Aufzeichnung"), types)))
      return false;
  }
  QFile file(list);
  // Without a list there is no default to take out, and the entry no longer claims the type, so
  // this is success.
  if (!file.open(QIODevice::ReadOnly)) return true;
  QByteArray kept;
  const QByteArray ours = mime.toUtf8() + "=" + kDesktopFileName;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    // Only the line that names our entry for this type is dropped; a default the user gave to
    // another program stays. Trimming serves the comparison alone, so kept lines go back with
    // their own line ends.
    if (line.trimmed() != ours) kept += line;
  }
  file.close();
  return writeFile(list, kept);
}

bool FileAssociation::WriteDesktopEntry(const QString& programPath) {
  // The old entry's types are read before the file is replaced, so registering again, even from a
  // new program path, keeps the existing links.
  return writeFile(desktopPath(),
                   desktopEntry(programPath, QStringLiteral("Kurvana Aufzeichnung"), claimedTypes()));
}

bool FileAssociation::RemoveDesktopEntry() {
  // The links go first, which also clears our lines from the user's list. The result then tells
  // only whether the entry is gone, and one that never existed counts as gone.
  for (const char* ext : {".GRF", ".GRA"}) Dissociate(QString::fromLatin1(ext));
  return !QFileInfo::exists(desktopPath()) || QFile::remove(desktopPath());
}

QStringList FileAssociation::Unlinked(const QString& programPath) {
  QStringList unlinked;
  for (const char* ext : {".GRF", ".GRA"}) {
    // An extension without a handler gives an empty text and so counts as unlinked. The paths are
    // compared as text, without resolving links or relative parts, so programPath must be spelled
    // as in the entry's Exec line.
    if (CurrentHandler(QString::fromLatin1(ext)).toUpper() != programPath.toUpper())
      unlinked << QString::fromLatin1(ext);
  }
  return unlinked;
}

}  // namespace viewer::ui
