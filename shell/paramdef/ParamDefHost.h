#pragma once
// What the definition-set operations and the machine-data conversion need of
// the program that carries them: texts of its language library and a message
// box. The window layer implements it; tests answer it.

#include <string>

class ParamDefHost {
public:
  virtual ~ParamDefHost() = default;
  // The text with this number in the user-interface language.
  virtual std::string LoadText(int id) const = 0;
  // A plain message box, or one with the stop icon.
  virtual void ShowMessage(const std::string& message, bool stopIcon) = 0;
};
