#pragma once
// One running viewer per user session: the first start owns a well-known
// name on the user's session bus and takes the files of every later start
// through OpenFiles; a later start hands its arguments over and ends. Without
// a bus, or without an answer in time, a start runs as first instance.
// Arguments are clamped on both sides (count and length), so a hand-over can
// never make the receiver take more than it would from a command line.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>

namespace viewer::ui {

class SingleInstance : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "de.zandrel.Kurvana.Instance")
 public:
  using FilesHandler = std::function<void(const QStringList& expanded)>;

  // The user's session bus (tests pass connections of their own).
  explicit SingleInstance(QObject* parent = nullptr);
  SingleInstance(const QDBusConnection& bus, QObject* parent = nullptr);
  ~SingleInstance() override;

  // The wait for the first instance's answer (30 s; tests shorten it).
  void setHandOverWait(std::chrono::milliseconds wait) { wait_ = wait; }
  void setFilesHandler(FilesHandler handler) { handler_ = std::move(handler); }

  // True when this is the first instance (it then owns the name, when there
  // is a bus); false when the arguments went to the running one.
  bool start(const QStringList& args);
  bool ownsName() const { return owns_; }
  // Takes the name when it is free, without handing anything over.
  bool claimName();

  // At most 50 arguments of at most 300 characters; each one that names an
  // existing file becomes its full path.
  static QStringList clampAndExpand(const QStringList& args);

 public Q_SLOTS:
  // Called over the bus by a later start.
  void OpenFiles(const QStringList& expanded);

 private:
  bool handOver(const QStringList& args);

  QDBusConnection bus_;
  std::chrono::milliseconds wait_;
  FilesHandler handler_;
  bool owns_ = false;
};

}  // namespace viewer::ui
