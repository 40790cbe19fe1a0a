/*
 * Looks texts up through one process-wide library pointer and converts them between Windows-1252
 * and QString by way of UTF-8. resString builds on resBytes, so both are empty when no library is
 * set or loaded, or when it lacks the number.
 */
#include "platform/ui/UiText.h"

#include "platform/res/ResourceLibrary.h"
#include "platform/text/Text.h"

namespace platform::ui {

namespace {
// Returns a reference to the pointer itself, so that setResourceLibrary can assign through it.
const platform::res::ResourceLibrary*& current() {
  static const platform::res::ResourceLibrary* library = nullptr;
  return library;
}
}  // namespace

void setResourceLibrary(const platform::res::ResourceLibrary* library) { current() = library; }

const platform::res::ResourceLibrary* resourceLibrary() { return current(); }

std::string resBytes(std::uint32_t id) {
  if (!current() || !current()->isLoaded()) return {};
  auto text = current()->string(id);
  return text ? std::string(*text) : std::string();
}

QString resString(std::uint32_t id) { return fromCp1252(resBytes(id)); }

QString fromCp1252(std::string_view bytes) {
  return QString::fromStdString(platform::text::cp1252ToUtf8(bytes));
}

std::string toCp1252(const QString& text) { return platform::text::utf8ToCp1252(text.toStdString()); }

QString controlName(std::uint32_t id) { return QStringLiteral("id%1").arg(id); }

}  // namespace platform::ui
