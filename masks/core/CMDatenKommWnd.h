#pragma once
// The hidden communication window of a parameter mask document: reads the
// values of all panels from the controller into its own read tables, sends
// lists of changed values, triggers the software reset, and answers the
// link's connect and disconnect as a registered listener. A transfer is a
// chain of one-shot requests, one panel at a time, each started from the
// completion of the previous one, while a progress dialog the user cannot
// close keeps the user from working in between.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "masks/core/MaskLink.h"
#include "platform/msg/MessageWindow.h"
#include "records/CParamDefTabelle.h"

namespace masks {

class CMDDoc;
class MaskProgress;

// The request key of a record list: the first record's identifier, upper-cased.
std::string BuildListKey(const RecordList& records);

class CMDatenKommWnd {
 public:
  CMDatenKommWnd();
  ~CMDatenKommWnd();
  CMDatenKommWnd(const CMDatenKommWnd&) = delete;
  CMDatenKommWnd& operator=(const CMDatenKommWnd&) = delete;

  // Registers as link listener and loads the read tables; false when the tables failed.
  bool Create(CMDDoc& doc);
  void Destroy();
  platform::msg::Hwnd hwnd() const { return window_ ? window_->hwnd() : platform::msg::Hwnd::Null; }

  // Mode 1 open or connect, 2 the view's read, 3 read into the document.
  // 0 when the transfer ran, else the code that refused its first request.
  int ReadAll(int mode);
  void WriteLists(std::vector<RecordList> lists);
  void SoftwareReset();
  const ParamDefEintrag* FindReadRecord(int number, int panel) const;
  int GetReadValueText(int number, int panel, std::string& text) const;
  int GetReadResult() const { return readResult_; }
  bool ReadDone() const { return readDone_; }

  // Handlers of the window's messages (public for the tests' fake link).
  void OnReadDone(std::uint32_t code, std::uint32_t value);
  void OnWriteDone(std::uint32_t code, std::uint32_t value);
  void OnResetDone(std::uint32_t code, std::uint32_t value);
  void OnLinkConnect(std::uint32_t ackMessage);
  void OnLinkDisconnect(std::uint32_t ackMessage);

 private:
  platform::msg::LResult OnMessage(platform::msg::UINT message, platform::msg::WParam w,
                                   platform::msg::LParam l);
  int QueueRead(int panel);
  bool SetsFit(const std::vector<RecordList>& lists, bool reading);
  void EndRead(int result, bool done);
  void EndWrite(bool ok);
  void FinishRead();
  void CompareAfterRead();
  void ApplyReadValues();
  void PostPendingAck();

  std::unique_ptr<platform::msg::MessageWindow> window_;
  std::vector<CParamDefTabelle> readTables_;
  std::vector<RecordList> readLists_;
  CMDDoc* doc_ = nullptr;
  std::vector<RecordList> pending_;
  std::uint32_t ackMessage_ = 0;  // a connect notice not yet answered; 0 none
  int readIndex_ = 0;
  int writeIndex_ = 0;
  int panelCount_ = 0;
  int mode_ = 1;
  bool reading_ = false;
  bool writing_ = false;
  std::unique_ptr<MaskProgress> readProgress_;
  std::unique_ptr<MaskProgress> writeProgress_;
  int readResult_ = 0;
  bool readDone_ = false;
};

}  // namespace masks
