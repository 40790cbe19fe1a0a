#pragma once
// The simulator program from the program folder on its own pseudo-terminal,
// and a main ini in a temporary folder that names that terminal as COM1.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace bench::support {

class SimulatorProgram {
 public:
  // False when the program did not start or named no terminal in time.
  bool start() {
    x_process.start(QString(SUITE_PROG_DIR) + "/kvxsim", {});
    if (!x_process.waitForStarted(3000) || !x_process.waitForReadyRead(3000)) return false;
    const std::string device = x_process.readLine().trimmed().toStdString();
    x_ini = x_dir.filePath("TARVOS.ini").toStdString();
    std::ofstream(x_ini) << "[Ports]\r\nCOM1=" << device << "\r\n";
    return true;
  }
  // Ends the program: its input closes, it exits.
  void stop() {
    x_process.closeWriteChannel();
    x_process.waitForFinished(3000);
  }
  const std::string& ini() const { return x_ini; }
  // A file of that name in the temporary folder.
  std::string filePath(const char* name) const { return x_dir.filePath(name).toStdString(); }

 private:
  QProcess x_process;
  QTemporaryDir x_dir;
  std::string x_ini;
};

}  // namespace bench::support
