/*
 * Starts a child process and then alternates between this thread's events and short waits on the
 * process, so packets sent to the caller's window are collected while the child still runs. One
 * result gathers packets, standard error and exit code. A child that outlasts the limit is killed,
 * and its exit code is reported as -1.
 */
#include "scenario/ProgramRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

#include "scenario/DayConstants.h"

namespace scenario {

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  ProgramResult result;
  platform::copydata::CopyDataEndpoint caller(
      [&result](const platform::copydata::Packet& p) { result.packets.push_back(p); });
  char handle[16];
  std::snprintf(handle, sizeof handle, "%x", caller.Handle());
  QStringList list;
  for (std::string a : args) {
    // The first mark in an argument is replaced; 8 is the length of "%HANDLE%".
    if (const auto at = a.find("%HANDLE%"); at != std::string::npos) a.replace(at, 8, handle);
    list << QString::fromStdString(a);
  }
  QProcess process;
  process.start(QString::fromStdString(program), list);
  caller.AcceptOnlyFrom(static_cast<pid_t>(process.processId()));
  QElapsedTimer t;
  t.start();
  // The caller's window takes packets while the program runs.
  while (process.state() != QProcess::NotRunning && t.elapsed() < kProgramRunMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
    process.waitForFinished(kEventSliceMs);
  }
  // Takes in packets still queued when the loop ended.
  QCoreApplication::processEvents();
  result.ended = process.state() == QProcess::NotRunning;
  if (!result.ended) {
    process.kill();
    process.waitForFinished(kProgramEndMs);
  }
  result.exitCode = result.ended ? process.exitCode() : -1;
  result.errors = process.readAllStandardError().toStdString();
  return result;
}

}  // namespace scenario
