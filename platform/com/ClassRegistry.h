#pragma once
// Creating objects by class id or ProgID. In-process servers are libraries
// of the program folder (loaded through dynlib, so from there only) whose
// registration is the class table they export; a program names the servers
// it uses once at start, as an installer registered them. A server stays
// loaded until the process ends: its objects may run threads of their own.
//
// A server library exports (ExportTable.h):
//   "DllGetClassTable"    const ClassEntry* (*)(std::size_t* count)
//   "DllRegisterServer", "DllUnregisterServer"   HRESULT (*)()
//   "SuiteComAttach"      AttachFn (ErrorInfo.h), so that its error
//                         information reaches the program

#include "platform/com/Unknown.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::com {

using CreateFn = HRESULT (*)(IUnknown* outer, const Guid& iid, void** out);

struct ClassEntry {
  Guid clsid;
  const char* progId;             // versioned, "Server.Class.3"
  const char* independentProgId;  // "Server.Class"; its CurVer is progId
  const char* description;
  Guid typeLibrary;
  CreateFn create;
};

using ClassTableFn = const ClassEntry* (*)(std::size_t* count);
using RegisterServerFn = HRESULT (*)();
inline constexpr char kClassTableExport[] = "DllGetClassTable";
inline constexpr char kRegisterServerExport[] = "DllRegisterServer";
inline constexpr char kUnregisterServerExport[] = "DllUnregisterServer";

// Names a server library of the program folder ("ostrel.dll"); loaded when
// one of its classes is first asked for.
void registerServer(std::string_view dllName);
// Classes linked into the program itself.
void registerClasses(const ClassEntry* table, std::size_t count);

// CoCreateInstance: a new object of the class, asked for iid.
HRESULT createInstance(const Guid& clsid, IUnknown* outer, const Guid& iid, void** out);
// The class of a versioned or version-independent ProgID.
HRESULT clsidFromProgId(std::string_view progId, Guid* clsid);
// The versioned ProgID of a class; empty when unknown.
std::string progIdFromClsid(const Guid& clsid);

}  // namespace platform::com
