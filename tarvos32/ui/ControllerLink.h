#pragma once
// What the project window needs of the controller link: connect the current
// controller, disconnect, whether it is connected, and the text of a link
// result. ProjectLink implements it over the application's link; without
// one the connect command is disabled.

#include <string>

namespace tarvos32::ui {

class ControllerLink {
 public:
  virtual ~ControllerLink() = default;
  virtual bool IsConnected() const = 0;
  // Connects the current controller of the open project; 0 or the link's code.
  virtual int Connect() = 0;
  virtual void Disconnect() = 0;
  // The link's text for a result code (Windows-1252).
  virtual std::string ErrorText(int code) const = 0;
};

}  // namespace tarvos32::ui
