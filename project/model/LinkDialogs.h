#pragma once
// The link's dialogs that the shell opens: the choice of the interface for
// fetching data from controllers outside a project, and the information on a
// controller's identification. The link's window part implements it beside
// the main frame (see FrameCompanion); the shell finds it there.

#include <string>

namespace ctrllink {
class ConnectionList;
}

namespace project::model {

class LinkDialogs {
 public:
  virtual ~LinkDialogs() = default;
  // Reads the interfaces of the main INI at start-up; tells the user what is
  // wrong with them. False when the list is not usable.
  virtual bool ReadConnectionList(ctrllink::ConnectionList& list) = 0;
  // The interface dialog; it writes the choice on OK.
  virtual void ChooseConnection(ctrllink::ConnectionList& list) = 0;
  // The identification with the labels of the interface text file `textFile`.
  virtual void ShowInformation(const std::string& identification, const std::string& textFile) = 0;
};

}  // namespace project::model
