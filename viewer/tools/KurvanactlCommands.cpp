// The commands of kurvanactl (kurvanactl.cpp) as a library of the program
// folder: the session bus and the toolkit's core come with it.
#include <QCoreApplication>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <clocale>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/dynlib/ExportTable.h"
#include "viewer/client/DBusRecordingViewerClient.h"
#include "viewer/tools/KurvanactlLibrary.h"

namespace {

using viewer::client::ViewerReply;

constexpr int kDone = 0;
// The call went through but the answer was 0 or false. A call that failed altogether ends with the
// usage code instead.
constexpr int kRefused = 1;
constexpr int kUsage = viewer::tools::kKurvanactlUsageExit;

// What one run remembers: the connection and the last window and channel handles, which later
// commands can name as @w and @c. Both start at 0 in a new process.
class Session {
 public:
  qint32 lastWindow = 0;
  qint32 lastChannel = 0;

  // The bus is reached at the first call, so that wrong use is told at once.
  viewer::client::DBusRecordingViewerClient& client() {
    if (!client_) client_ = std::make_unique<viewer::client::DBusRecordingViewerClient>();
    return *client_;
  }

 private:
  std::unique_ptr<viewer::client::DBusRecordingViewerClient> client_;
};

// Turns the asynchronous call into a waiting one. The callback writes to locals by reference,
// which works because the function does not return before the loop ends. The reply has to arrive
// while the loop runs: a quit before exec has no effect, and exec would then go on waiting.
ViewerReply callAndWait(Session& s, const QString& method, const QVariantList& args) {
  ViewerReply result;
  QEventLoop loop;
  s.client().Call(method, args, [&](const ViewerReply& r) {
    result = r;
    loop.quit();
  });
  loop.exec();
  return result;
}

// Empty means the text is not a number, which keeps it apart from a real 0. The conversion expects
// a decimal point whatever the locale, so "1,5" is turned down.
std::optional<double> number(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<qint32> handle(const Session& s, const QString& text) {
  if (text == QLatin1String("@w")) return s.lastWindow;
  if (text == QLatin1String("@c")) return s.lastChannel;
  bool ok = false;
  // Base 0 goes by the prefix: "0x1F" is 31, and a leading zero means octal, so "010" is 8.
  const qint32 v = text.toInt(&ok, 0);
  return ok ? std::optional<qint32>(v) : std::nullopt;
}

// The viewer is another process with its own working directory, so a relative path has to be
// resolved here.
QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// Prints the reply's value; the status follows a 0 or false answer.
int report(const ViewerReply& r) {
  if (!r.ok) {
    std::fprintf(stderr, "kurvanactl: %s\n", qPrintable(r.error));
    return kUsage;
  }
  const QVariant& v = r.value;
  // An absent value or an empty string prints nothing, not even an empty line.
  if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
    std::printf("%s\n", qPrintable(v.toString()));
  // With output going to a pipe, each answer would otherwise stay in the buffer while the next
  // command is awaited.
  std::fflush(stdout);
  if (v.typeId() == QMetaType::Bool && !v.toBool()) return kRefused;
  // A handle of 0 stands for failure. Other types, a string for instance, count as done whatever
  // they hold.
  if (v.typeId() == QMetaType::Int && v.toInt() == 0) return kRefused;
  return kDone;
}

int load(Session& s, const QStringList& a) {
  if (a.size() != 1) return kUsage;
  const ViewerReply r = callAndWait(s, QStringLiteral("LoadGraphics"), {absolute(a[0])});
  // The handle is kept even when it is 0, so after a refused load @w no longer names the window
  // before it.
  if (r.ok) s.lastWindow = r.value.toInt();
  const int status = report(r);
  // SHOW is sent only after a successful load, and its own answer does not change the status.
  if (status == kDone)
    callAndWait(s, QStringLiteral("Command"), {QVariant::fromValue(QDBusVariant(QStringLiteral("SHOW")))});
  return status;
}

int newGraphics(Session& s, const QStringList& a) {
  // Interval and trigger are required. The three texts after them may be missing and then go out
  // as empty strings, and the options default to 3.
  const auto interval = a.size() >= 2 ? number(a[0]) : std::nullopt;
  const auto trigger = a.size() >= 2 ? number(a[1]) : std::nullopt;
  if (!interval || !trigger || a.size() > 6) return kUsage;
  const int options = a.size() > 5 ? a[5].toInt() : 3;
  const ViewerReply r = callAndWait(s, QStringLiteral("NewGraphics"),
                                    {*interval, *trigger, a.value(2), a.value(3), a.value(4), options});
  if (r.ok) s.lastWindow = r.value.toInt();
  return report(r);
}

int addChannel(Session& s, const QStringList& a) {
  // Window, two texts and two numbers are required; the sixth word defaults to an empty string and
  // the display format to EF10.3.
  if (a.size() < 5 || a.size() > 7) return kUsage;
  const auto window = handle(s, a[0]);
  if (!window) return kUsage;
  const ViewerReply r = callAndWait(s, QStringLiteral("AddChannel"),
                                    {*window, a[1], a[2], a[3].toInt(), a[4].toInt(), a.value(5),
                                     a.size() > 6 ? a[6] : QStringLiteral("EF10.3")});
  if (r.ok) s.lastChannel = r.value.toInt();
  return report(r);
}

int values(Session& s, const QStringList& a) {
  if (a.size() < 5) return kUsage;
  const auto window = handle(s, a[0]);
  const auto channel = handle(s, a[1]);
  const auto factor = number(a[2]);
  const auto start = number(a[3]);
  if (!window || !channel || !factor || !start) return kUsage;
  QList<double> list;
  // All values are read before anything is sent, so one bad word means that the channel receives
  // none of them.
  for (const QString& t : a.mid(4)) {
    const auto v = number(t);
    if (!v) return kUsage;
    list << *v;
  }
  // QDBusVariant sends an argument as the bus type variant. Without it, the channel would go out
  // as a plain integer and the factor as a plain double, which is a different call signature.
  return report(callAndWait(
      s, QStringLiteral("SetChannelValues"),
      {*window, QVariant::fromValue(QDBusVariant(*channel)), QVariant::fromValue(QDBusVariant(*factor)),
       *start, QVariant::fromValue(QDBusVariant(QVariant::fromValue(list))), 0}));
}

// Carries out one command, given as its verb, in any case, and its words. A verb that is unknown
// or has the wrong number of words falls through to the usage code at the end.
int run(Session& s, const QStringList& words) {
  if (words.isEmpty()) return kUsage;
  const QString verb = words[0].toLower();
  const QStringList a = words.mid(1);
  if (verb == QLatin1String("load")) return load(s, a);
  if (verb == QLatin1String("new")) return newGraphics(s, a);
  if (verb == QLatin1String("add")) return addChannel(s, a);
  if (verb == QLatin1String("values")) return values(s, a);
  // value_or: GCC's -O3 flow analysis takes a read through the optional as uninitialised.
  const auto window = a.isEmpty() ? std::nullopt : handle(s, a[0]);
  // The 0 is never sent for a handle that cannot be read, as both branches using w also test
  // window.
  const qint32 w = window.value_or(0);
  if (verb == QLatin1String("save") && a.size() == 2 && window)
    return report(callAndWait(s, QStringLiteral("SaveGraphicsAs"), {w, absolute(a[1])}));
  if (verb == QLatin1String("close") && a.size() == 1 && window)
    return report(callAndWait(s, QStringLiteral("CloseGraphics"), {w}));
  // The words are joined again with single blanks, so wider gaps between them are not kept.
  if (verb == QLatin1String("command") && !a.isEmpty())
    return report(callAndWait(s, QStringLiteral("Command"),
                              {QVariant::fromValue(QDBusVariant(a.join(QLatin1Char(' '))))}));
  return kUsage;
}

// Runs commands from standard input in one session, so that "new 1 0" can be followed by a line
// using @w. A bad line is reported and the rest still run; the exit status is that of the last
// command.
int runLines(Session& s) {
  QTextStream in(stdin);
  int status = kDone;
  // An empty line is not null, so only the end of the input stops the loop.
  for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
    // Words in double quotes stay together, which allows blanks in names and paths.
    const QStringList words = QProcess::splitCommand(line);
    if (words.isEmpty()) continue;
    status = run(s, words);
    if (status == kUsage) std::fprintf(stderr, "kurvanactl: cannot run: %s\n", qPrintable(line));
  }
  return status;
}

int runCommands(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Has to come after the application object, whose constructor takes the locale from the
  // environment on Unix. From here on the C library reads and writes numbers with a point.
  std::setlocale(LC_NUMERIC, "C");
  const QStringList args = QCoreApplication::arguments().mid(1);
  Session session;
  if (args == QStringList{QStringLiteral("-")}) return runLines(session);
  const int status = run(session, args);
  // The usage code also covers failed calls, which have printed their own message. The help text
  // therefore appears only when there was at most one word.
  if (status == kUsage && args.size() < 2) std::fputs(viewer::tools::kKurvanactlUsage, stderr);
  return status;
}

const platform::dynlib::ExportEntry kExports[] = {
    SUITE_EXPORT(viewer::tools::kRunCommandsExport, &runCommands),
};

}  // namespace

// The program finds this by name after loading the library and looks up the command function in
// the table it returns.
extern "C" __attribute__((visibility("default"))) const platform::dynlib::ExportEntry* suite_export_table(
    std::size_t* count) {
  *count = std::size(kExports);
  return kExports;
}
