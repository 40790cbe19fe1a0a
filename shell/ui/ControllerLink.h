#pragma once
// What the project window needs of the controller link: connect the current
// controller, disconnect, and whether it is connected. The link of its own
// module implements it; until one is set the connect command is disabled.

namespace shell::ui {

class ControllerLink {
 public:
  virtual ~ControllerLink() = default;
  virtual bool IsConnected() const = 0;
  // Connects the current controller of the open project; 0 or the link's code.
  virtual int Connect() = 0;
  virtual void Disconnect() = 0;
};

}  // namespace shell::ui
