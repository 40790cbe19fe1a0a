#pragma once
// Linking ".GRF" and ".GRA" with the viewer the freedesktop way: our MIME
// types in a shared-mime-info package and a desktop entry, both in the
// user's data folder, and the default application set and asked through
// xdg-mime. Without xdg-mime nothing is linked and the handler is empty.

#include <QString>
#include <QStringList>

namespace viewer::ui {

class FileAssociation {
 public:
  // The program of the application that opens files with this extension
  // (".GRF" or ".GRA"), empty when there is none or it cannot be told.
  static QString CurrentHandler(const QString& extension);
  // Writes the MIME package and the desktop entry for the program and makes
  // it the default for the extension's type. False on any failure.
  static bool Associate(const QString& extension, const QString& programPath, const QString& description);
  // Takes the viewer's default for the extension away.
  static bool Dissociate(const QString& extension);
  // The desktop entry of the program, keeping the types it claims now (the
  // automation server's registration); removing it forgets every link.
  static bool WriteDesktopEntry(const QString& programPath);
  static bool RemoveDesktopEntry();
  // The extensions (of ".GRF", ".GRA") not yet linked with the program.
  static QStringList Unlinked(const QString& programPath);

  // Our MIME type of ".GRF" or ".GRA" (any case); empty for others.
  static QString MimeType(const QString& extension);

  // Runs xdg-mime with the arguments; its output, or nullopt-like empty
  // with ok false. Replaceable for tests without xdg-utils.
  static QString RunXdgMime(const QStringList& args, bool* ok);
};

}  // namespace viewer::ui
