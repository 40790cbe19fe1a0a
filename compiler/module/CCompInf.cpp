/*
 * Wraps a compile engine in a client-facing object. Settings and modules are passed to the engine,
 * NcCompile starts it, GetStatus or the events tell how it goes, and put_ErrIndex then copies one
 * result into the entry that get_Error hands out. Refusals and failures with a text go through
 * fail. The engine can be exchanged, but the event object and the entry stay the same for the
 * object's whole life.
 */
#include "compiler/module/CCompInf.h"

#include "compiler/core/CompilerConstants.h"
#include "compiler/module/CErrorsEntry.h"
#include "compiler/module/LanguageLibrary.h"
#include "platform/com/BStr.h"
#include "platform/com/ErrorInfo.h"

namespace ostrel {
namespace {

namespace hr = platform::com::hr;
using platform::com::fromAnsi;
using platform::com::toAnsi;

constexpr int kBusy = 212;
constexpr int kThreadNotStarted = 213;
constexpr int kNotStopped = 214;
constexpr int kWaitCaption = 247;
constexpr int kWaitQuestion = 248;
constexpr int kStopSliceMs = 2000;
constexpr char kDispatchEventsSwitch[] = "/a";

const compiler::Messages& messages() { return LanguageLibrary::messages(); }

// The value is worked out by the caller before the null test, so get_RParamDefString(nullptr)
// still builds its text and then returns kPointer.
template <class T>
HRESULT out(T* target, T value) {
  if (!target) return hr::kPointer;
  *target = std::move(value);
  return hr::kOk;
}

}  // namespace

HRESULT CCompInf::create(IUnknown* outer, const Guid& iid, void** out) {
  if (outer) return hr::kNoAggregation;
  auto* object = new CCompInf;
  if (!object->entry_) {
    object->Release();
    return hr::kOutOfMemory;
  }
  // QueryInterface takes the client's reference and the Release after it drops the one from
  // creation. When iid is not supported, that Release is the last and deletes the object.
  const HRESULT h = object->QueryInterface(iid, out);
  object->Release();
  return h;
}

// newEngine reads events_, which exists by now because it is declared before engine_. If the entry
// can't be created, entry_ stays null and create tests for that.
CCompInf::CCompInf() : engine_(newEngine()) { CErrorsEntry::create(nullptr, kIidErrorsEntry, entry_.out()); }

CCompInf::~CCompInf() {
  // A compile still running ends without us: its late events go nowhere.
  engine_->detachEvents();
}

// Every engine gets the same events_, so connections a client made before Init also receive the
// events of the next engine.
std::shared_ptr<compiler::CCompileEngine> CCompInf::newEngine() {
  auto engine = std::make_shared<compiler::CCompileEngine>(messages());
  engine->setEvents(events_);
  return engine;
}

HRESULT CCompInf::QueryInterface(const Guid& iid, void** out) {
  if (!out) return hr::kPointer;
  *out = nullptr;
  // Each branch casts to the base asked for before the pointer becomes void*, since the bases lie
  // at different addresses. For kIidErrorsEntry the entry counts the reference itself, so the
  // AddRef below must not run.
  if (iid == platform::com::kIidUnknown || iid == platform::com::kIidDispatch || iid == kIidCompInf)
    *out = static_cast<ICompInf*>(this);
  else if (iid == platform::com::kIidConnectionPointContainer)
    *out = static_cast<platform::com::IConnectionPointContainer*>(this);
  else if (iid == platform::com::kIidSupportErrorInfo)
    *out = static_cast<platform::com::ISupportErrorInfo*>(this);
  else if (iid == kIidCompInfHost)
    *out = static_cast<ICompInfHost*>(this);
  else if (iid == kIidErrorsEntry)
    return entry_->QueryInterface(iid, out);
  if (!*out) return hr::kNoInterface;
  AddRef();
  return hr::kOk;
}

std::uint32_t CCompInf::Release() {
  // The count is kept in a local because count_ goes away with the object.
  const std::uint32_t left = count_.drop();
  if (left == 0) delete this;
  return left;
}

HRESULT CCompInf::FindConnectionPoint(const Guid& iid, platform::com::ConnectionPoint** point) {
  if (!point) return hr::kPointer;
  *point = nullptr;
  if (iid == kIidCompInfEvents) *point = &events_->point(CompInfEvents::kEarlyBound);
  if (iid == kIidCompInfEvents2) *point = &events_->point(CompInfEvents::kDispatch);
  return *point ? hr::kOk : hr::kNoConnection;
}

HRESULT CCompInf::SetHost(const CompilerHost& host) {
  host_ = host;
  return hr::kOk;
}

HRESULT CCompInf::InterfaceSupportsErrorInfo(const Guid& iid) {
  return iid == kIidCompInf ? hr::kOk : hr::kFalse;
}

HRESULT CCompInf::fail(const std::string& text) {
  platform::com::setErrorInfo({fromAnsi(text), fromAnsi(kProgIdCompInf), platform::com::kNullGuid});
  return hr::kException;
}

HRESULT CCompInf::failWith(int number) { return fail(messages().text(number)); }

HRESULT CCompInf::Init() {
  if (busy()) return failWith(kBusy);
  // Detach first, or the old engine could still report through the shared events_. Only the events
  // carry over: path, modules and options must be set again.
  engine_->detachEvents();
  engine_ = newEngine();
  return hr::kOk;
}

HRESULT CCompInf::put_AppPath(const BStr& path) {
  if (busy()) return failWith(kBusy);
  engine_->setAppPath(toAnsi(path));
  return hr::kOk;
}

HRESULT CCompInf::AddModule(const BStr& module) {
  if (busy()) return failWith(kBusy);
  engine_->addModule(toAnsi(module));
  return hr::kOk;
}

HRESULT CCompInf::put_Options(const BStr& options) {
  // A refused call changes nothing, not even the event kind: the running
  // compile keeps reporting where its client listens.
  if (busy()) return failWith(kBusy);
  std::string text = toAnsi(options);
  // "/aXY" selects dispatch events and passes "XY" to the engine. Without the switch an accepted
  // call goes back to early-bound events.
  const bool dispatchEvents = text.starts_with(kDispatchEventsSwitch);
  if (dispatchEvents) text.erase(0, std::string_view(kDispatchEventsSwitch).size());
  events_->setKind(dispatchEvents ? CompInfEvents::kDispatch : CompInfEvents::kEarlyBound);
  engine_->setOptionsText(std::move(text));
  return hr::kOk;
}

HRESULT CCompInf::NcCompile() {
  if (busy()) return failWith(kBusy);
  return engine_->start() ? hr::kOk : failWith(kThreadNotStarted);
}

HRESULT CCompInf::GetStatus(std::int32_t* status) { return out(status, busy() ? 1 : 0); }

HRESULT CCompInf::StopCompile() {
  if (!busy()) return hr::kOk;
  engine_->requestStop();
  // The host callbacks below run outside code, and Init may exchange engine_ once the compile
  // ends. This copy keeps the loop on the engine it asked to stop.
  const std::shared_ptr<compiler::CCompileEngine> engine = engine_;
  const auto done = [engine] { return engine->waitDone(0); };
  for (;;) {
    if (host_.waitSlice)
      host_.waitSlice(kStopSliceMs, done);
    else
      engine->waitDone(kStopSliceMs);
    // Asked again with a zero wait, so a compile that ended late in the slice raises no question.
    if (done()) return hr::kOk;
    // Without a host the answer is the default, No: wait on.
    if (host_.askYesNo && host_.askYesNo(messages().text(kWaitQuestion), messages().text(kWaitCaption)))
      return failWith(kNotStopped);
  }
}

HRESULT CCompInf::NewDefPro(const BStr& synDefFile) {
  if (busy()) return failWith(kBusy);
  if (const auto failure = engine_->newDefPro(toAnsi(synDefFile))) return fail(*failure);
  return hr::kOk;
}

HRESULT CCompInf::get_Language(std::int32_t* language) {
  return out(language, LanguageLibrary::instance().language());
}

// There is no busy test: the change holds the library's lock, so a lookup by a running compile
// waits for it.
HRESULT CCompInf::put_Language(std::int32_t language) {
  if (const auto failure = LanguageLibrary::instance().select(language)) return fail(*failure);
  return hr::kOk;
}

HRESULT CCompInf::get_ErrCount(std::int32_t* count) { return out(count, engine_->errorCount()); }

HRESULT CCompInf::get_RParamDefString(BStr* text) { return out(text, fromAnsi(engine_->rParamDefString())); }

// Every call hands out the same entry with one more reference, so a later put_ErrIndex changes
// what the client sees through it.
HRESULT CCompInf::get_Error(IDispatch** entry) {
  if (!entry) return hr::kPointer;
  entry_->AddRef();
  *entry = entry_.get();
  return hr::kOk;
}

HRESULT CCompInf::get_CompilerVersion(BStr* text) {
  return out(text, fromAnsi(compiler::kCompilerVersionText));
}

HRESULT CCompInf::get_CountOfLines(std::int32_t* lines) { return out(lines, engine_->countOfLines()); }

// Before the compile has finished, or for an index without an entry, the call succeeds and leaves
// the old values in place.
HRESULT CCompInf::put_ErrIndex(std::int32_t index) {
  if (!engine_->finished()) return hr::kOk;
  const auto e = engine_->entry(index);
  if (!e) return hr::kOk;
  entry_->put_LineNr(e->line != 0 ? e->line : engine_->countOfLines());
  entry_->put_ColumnNr(e->column);
  entry_->put_LevelNr(e->level);
  entry_->put_ModuleNr(e->module);
  entry_->put_ID(e->message);
  entry_->put_Msg(fromAnsi(e->msg));
  entry_->put_Text(fromAnsi(e->text));
  entry_->put_Line(fromAnsi(e->lineText));
  return hr::kOk;
}

}  // namespace ostrel
