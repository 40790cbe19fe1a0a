#include "compiler/module/LanguageLibrary.h"

#include "compiler/interface/OstrelInterfaces.h"
#include "platform/progdir/ProgramFolder.h"

#include <dlfcn.h>

namespace ostrel {
namespace {

constexpr char kGermanLibrary[] = "d_vemrak510.dll";
constexpr char kEnglishLibrary[] = "e_vemrak510.dll";
constexpr char kNotSupported[] = "The selected Language is not supported";
constexpr char kNotLoaded[] = "Can't load Ressource-Dll";

// The folder of the file this code was loaded from: the module's libraries
// lie beside it. The class registry loads the module from the program folder
// only, so this is the program folder.
std::string ownFolder() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&ownFolder), &info) || !info.dli_fname) return {};
  const std::string file = info.dli_fname;
  const auto slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

LanguageLibrary& LanguageLibrary::instance() {
  static LanguageLibrary* library = new LanguageLibrary;  // compile threads may outlive statics
  return *library;
}

const compiler::Messages& LanguageLibrary::messages() {
  static const compiler::Messages* m = new compiler::Messages(&instance());
  return *m;
}

std::optional<std::string> LanguageLibrary::lookup(int number) const {
  std::lock_guard lock(lock_);
  if (!library_.isLoaded()) return std::nullopt;
  const auto text = library_.string(static_cast<std::uint32_t>(number));
  if (!text) return std::nullopt;
  return std::string(*text);
}

std::int32_t LanguageLibrary::language() const {
  std::lock_guard lock(lock_);
  return language_;
}

std::optional<std::string> LanguageLibrary::select(std::int32_t v) {
  std::lock_guard lock(lock_);
  if (v == language_) return std::nullopt;
  if (v != kGerman && v != kEnglish) return kNotSupported;
  library_.unload();
  language_ = 0;
  if (const std::string folder = ownFolder(); !folder.empty()) platform::setProgramFolder(folder);
  if (!library_.load(v == kGerman ? kGermanLibrary : kEnglishLibrary)) return kNotLoaded;
  language_ = v;
  return std::nullopt;
}

}  // namespace ostrel
