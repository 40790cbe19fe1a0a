#pragma once
// The outside face of the NC compiler module "ostrel": its classes,
// interfaces, dispatch ids and events, as its clients see them. A client
// names the module once (platform::com::registerServer(kServerModule)),
// creates CompInf by class id, advises a sink on one of the two event
// interfaces and drives the compile; the module is used in process only.

#include "platform/com/ConnectionPoint.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ostrel {

using platform::com::BStr;
using platform::com::Guid;
using platform::com::guid;
using platform::com::HRESULT;
using platform::com::IDispatch;
using platform::com::IUnknown;

inline constexpr char kServerModule[] = "ostrel.dll";

inline constexpr Guid kLibraryId = guid("{C699EB78-D972-4B09-8335-B558A22B1639}");  // OSTREL2Lib 1.1
inline constexpr Guid kClsidCompInf = guid("{CEC81D80-7705-4E50-9C03-686E7AB50119}");
inline constexpr Guid kClsidErrorsEntry = guid("{028E5CCB-8C5B-47E7-8C0F-A4A66CD51595}");
inline constexpr Guid kIidCompInf = guid("{6E3F9F14-11AF-4CEC-AAAC-10FF4FAF6159}");
inline constexpr Guid kIidCompInfEvents = guid("{3A55EA83-EC9D-4F90-BCA6-A9FD12934D4D}");
inline constexpr Guid kIidCompInfEvents2 = guid("{EEC77D88-E679-4707-9594-EC0A3869E4F6}");
inline constexpr Guid kIidErrorsEntry = guid("{6EC49CC6-4B97-479F-B7B8-7E4557E6EB44}");
// Our own: the host's prompts and event-loop slices (below).
inline constexpr Guid kIidCompInfHost = guid("{6F0C2A51-3B7D-4E12-9A44-1C0D7E5B2F90}");

inline constexpr char kProgIdCompInf[] = "Ostrel2.ICompInf.3";
inline constexpr char kProgIdCompInfIndependent[] = "Ostrel2.ICompInf";
inline constexpr char kProgIdErrorsEntry[] = "Ostrel2.ErrorsEntry.3";
inline constexpr char kProgIdErrorsEntryIndependent[] = "Ostrel2.ErrorsEntry";

// Languages of Language put and get.
inline constexpr std::int32_t kGerman = 7;
inline constexpr std::int32_t kEnglish = 9;

namespace dispid {
inline constexpr std::int32_t kInit = 1, kAppPath = 2, kAddModule = 3, kOptions = 4, kNcCompile = 5,
                              kGetStatus = 6, kStopCompile = 12, kNewDefPro = 13, kLanguage = 14,
                              kErrCount = 16, kRParamDefString = 17, kError = 18, kCompilerVersion = 19,
                              kCountOfLines = 20, kErrIndex = 21;
// IErrorsEntry properties.
inline constexpr std::int32_t kLineNr = 1, kColumnNr = 2, kLevelNr = 3, kModuleNr = 4, kText = 5, kMsg = 6,
                              kLine = 7, kId = 8;
// Events, on both event interfaces.
inline constexpr std::int32_t kNeuenTextEinfuegen = 1, kNeuenTextNurAusgeben = 2, kSetCompilerResult = 3;
}  // namespace dispid

class ICompInf : public IDispatch {
 public:
  virtual HRESULT Init() = 0;
  virtual HRESULT put_AppPath(const BStr& path) = 0;
  virtual HRESULT AddModule(const BStr& module) = 0;
  virtual HRESULT put_Options(const BStr& options) = 0;
  virtual HRESULT NcCompile() = 0;
  virtual HRESULT GetStatus(std::int32_t* status) = 0;
  virtual HRESULT StopCompile() = 0;
  virtual HRESULT NewDefPro(const BStr& synDefFile) = 0;
  virtual HRESULT get_Language(std::int32_t* language) = 0;
  virtual HRESULT put_Language(std::int32_t language) = 0;
  virtual HRESULT get_ErrCount(std::int32_t* count) = 0;
  virtual HRESULT get_RParamDefString(BStr* text) = 0;
  virtual HRESULT get_Error(IDispatch** entry) = 0;
  virtual HRESULT get_CompilerVersion(BStr* text) = 0;
  virtual HRESULT get_CountOfLines(std::int32_t* lines) = 0;
  virtual HRESULT put_ErrIndex(std::int32_t index) = 0;

 protected:
  ~ICompInf() = default;
};

class IErrorsEntry : public IDispatch {
 public:
  virtual HRESULT get_LineNr(std::int32_t* v) = 0;
  virtual HRESULT put_LineNr(std::int32_t v) = 0;
  virtual HRESULT get_ColumnNr(std::int32_t* v) = 0;
  virtual HRESULT put_ColumnNr(std::int32_t v) = 0;
  virtual HRESULT get_LevelNr(std::int32_t* v) = 0;
  virtual HRESULT put_LevelNr(std::int32_t v) = 0;
  virtual HRESULT get_ModuleNr(std::int32_t* v) = 0;
  virtual HRESULT put_ModuleNr(std::int32_t v) = 0;
  virtual HRESULT get_Text(BStr* v) = 0;
  virtual HRESULT put_Text(const BStr& v) = 0;
  virtual HRESULT get_Msg(BStr* v) = 0;
  virtual HRESULT put_Msg(const BStr& v) = 0;
  virtual HRESULT get_Line(BStr* v) = 0;
  virtual HRESULT put_Line(const BStr& v) = 0;
  virtual HRESULT get_ID(std::int32_t* v) = 0;
  virtual HRESULT put_ID(std::int32_t v) = 0;

 protected:
  ~IErrorsEntry() = default;
};

// The early-bound event interface (kIidCompInfEvents); sinks of the
// dispatch-only one (kIidCompInfEvents2) get the same events through Invoke.
class ICompInfEvents : public IDispatch {
 public:
  virtual HRESULT NeuenTextEinfuegen(const BStr& text) = 0;
  virtual HRESULT NeuenTextNurAusgeben(const BStr& text) = 0;
  virtual HRESULT SetCompilerResult(const BStr& msg, std::int32_t result) = 0;

 protected:
  ~ICompInfEvents() = default;
};

// What the module asks of its host: StopCompile waits for the compile in
// slices of 2000 ms and asks after each whether to give up. A module has no
// windows of its own, so the host runs its event loop during a slice (text
// events sent meanwhile are delivered) and shows the question.
struct CompilerHost {
  // Runs the caller's event loop for up to ms, ending early once done().
  std::function<void(int ms, const std::function<bool()>& done)> waitSlice;
  // A Yes/No question with No as the default; true for Yes.
  std::function<bool(const std::string& text, const std::string& caption)> askYesNo;
};

class ICompInfHost : public IUnknown {
 public:
  virtual HRESULT SetHost(const CompilerHost& host) = 0;

 protected:
  ~ICompInfHost() = default;
};

}  // namespace ostrel
