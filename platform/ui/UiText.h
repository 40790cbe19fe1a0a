#pragma once
// The language resource library as the windows see it: texts by number as
// QString, Windows-1252 converted at this edge.

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::res {
class ResourceLibrary;
}

namespace platform::ui {

// The library every window takes its texts from (not owned; null: none).
void setResourceLibrary(const platform::res::ResourceLibrary* library);
const platform::res::ResourceLibrary* resourceLibrary();

// String `id` of the library; empty when there is none.
QString resString(std::uint32_t id);
std::string resBytes(std::uint32_t id);

QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);

// "id17004": the object name a control with that number carries.
QString controlName(std::uint32_t id);

}  // namespace platform::ui
