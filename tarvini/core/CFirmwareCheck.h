#pragma once
// The firmware-version check: the controller on the line is identified at
// station 0 through the link, the link is closed, and the terminal program
// runs the version's script from the controller folder and answers with one
// result code. Only a decimal number alone counts as an answer; the program
// ending without one fails the check, so it never waits for ever. The end
// closes the progress dialog and restores the controller's address.

#include <array>
#include <string>

#include "tarvini/core/InitRunPorts.h"
#include "tarvini/core/InitSteuerungsDaten.h"

namespace tarvini {

class CFirmwareCheck {
 public:
  CFirmwareCheck(InitHost& host, InitLink& link, TerminalStarter& terminal, InitSteuerungsDaten& controller,
                 std::string folder, std::string language);

  // True when the check goes on (the host then shows its progress dialog);
  // on false the end message may still be posted and must reach OnMessage.
  bool Start(bool noQuestions);
  void OnMessage(int message, int code, int value);
  // An accepted answer of the started program.
  void OnAnswer(const std::string& text);
  // The started program has ended.
  void OnTerminalEnded();
  bool Running() const { return x_running; }

 private:
  std::string T(int id) { return x_host.Text(id); }
  void OnIdentified(int code);
  void Abort(int textId);
  void End();

  InitHost& x_host;
  InitLink& x_link;
  TerminalStarter& x_terminal;
  InitSteuerungsDaten& x_controller;
  std::string x_folder;
  std::string x_language;
  bool x_running = false;
  bool x_waiting = false;  // for the terminal program's answer
  int x_savedAddress = 0;
  std::array<char, 2048> x_identification{};
};

}  // namespace tarvini
