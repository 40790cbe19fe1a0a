/*
 * Drives a child process line by line: starting it keeps its first line, and a command writes one
 * line and gathers the answers until its first word comes back alone. Both read through the same
 * bounded read, whose limit starts anew for each line, so a command with many answers may take
 * longer than one limit.
 */
#include "scenario/SimProcess.h"

#include <QElapsedTimer>

#include "scenario/DayConstants.h"

namespace scenario {

SimProcess::~SimProcess() {
  // Closing the input lets the program end by itself; the kill is for one that outlasts the limit.
  if (Stop()) return;
  x_process.kill();
  x_process.waitForFinished(kProgramEndMs);
}

bool SimProcess::Start(const std::string& program, const std::vector<std::string>& args, std::string& error) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  x_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  x_process.start(QString::fromStdString(program), list);
  if (!x_process.waitForStarted(kSimAnswerMs)) {
    error = program + " did not start: " + x_process.errorString().toStdString();
    return false;
  }
  if (!ReadLine(x_firstLine) || x_firstLine.empty()) {
    error = program + " printed no first line";
    return false;
  }
  return true;
}

bool SimProcess::ReadLine(std::string& line) {
  QElapsedTimer t;
  t.start();
  while (!x_process.canReadLine()) {
    // Checked after canReadLine(), so lines already buffered are still returned once the program
    // has ended.
    if (t.elapsed() > kSimAnswerMs || x_process.state() == QProcess::NotRunning) return false;
    x_process.waitForReadyRead(kSimPollMs);
  }
  line = x_process.readLine().trimmed().toStdString();
  return true;
}

std::vector<std::string> SimProcess::Command(const std::string& line, bool* confirmed) {
  x_process.write(QByteArray::fromStdString(line + "\n"));
  // For "nak 0012" the word is "nak".
  const std::string word = line.substr(0, line.find(' '));
  std::vector<std::string> before;
  std::string got;
  bool ok = false;
  while (ReadLine(got)) {
    if (got == word) {
      ok = true;
      break;
    }
    before.push_back(got);
  }
  if (confirmed) *confirmed = ok;
  return before;
}

bool SimProcess::Stop() {
  if (x_process.state() == QProcess::NotRunning) return true;
  x_process.closeWriteChannel();
  return x_process.waitForFinished(kProgramEndMs);
}

}  // namespace scenario
