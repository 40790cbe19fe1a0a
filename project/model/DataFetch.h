#pragma once
// The data-fetch dialog that takes a controller's data into a new project
// (command 46025 from the presence check, 46026 from the project
// identification). The link's window part implements it beside the main
// frame (see FrameCompanion); without it the two commands stay disabled.

namespace ctrllink {
class DataFetchHost;
}

namespace project::model {

class DataFetch {
 public:
  virtual ~DataFetch() = default;
  // The program creates the dialog at start-up over its project side.
  virtual void Create(ctrllink::DataFetchHost& host) = 0;
  // 1: start with the controller presence check; 0: start by fetching the
  // controller's project identification.
  virtual void Connect(int startWithPresenceCheck) = 0;
};

}  // namespace project::model
