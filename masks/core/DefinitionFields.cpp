/*
 * Parses integers, rectangles and colours from definition values and fetches the raw values
 * themselves. The parsers share one scanner that moves a position through the text.
 * ReadDefinitionValue goes through g_cache when a DefinitionFileCache has registered itself there,
 * and straight to the profile reader otherwise.
 */
#include "masks/core/DefinitionFields.h"

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"

namespace masks {

// On false, out may already hold the numbers read so far, which is why ReadRect parses into a
// local array and sets its result last. Text after the nth number is not looked at.
bool ReadIntegers(std::string_view text, long* out, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i)
    if (!platform::text::scanNextLong(text, pos, out[i])) return false;
  return true;
}

bool ReadRect(std::string_view text, MaskRect& rect) {
  long v[4] = {};
  if (!ReadIntegers(text, v, 4)) return false;
  rect = MaskRect{static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                  static_cast<std::int32_t>(v[2]), static_cast<std::int32_t>(v[3])};
  return true;
}

bool ReadColour(std::string_view text, std::uint32_t& colour) {
  long v[3] = {};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      // The comma has to stand exactly where the previous number's scan stopped; no blanks are
      // skipped here.
      if (pos >= text.size() || text[pos] != ',') return false;
      ++pos;
    }
    if (!platform::text::scanNextLong(text, pos, v[i])) return false;
  }
  colour = rgb(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]));
  return true;
}

bool ReadUnsigned(std::string_view text, std::uint32_t& value) {
  long v = 0;
  std::size_t pos = 0;
  if (!platform::text::scanNextLong(text, pos, v)) return false;
  // A negative number wraps: -1 becomes 4294967295.
  value = static_cast<std::uint32_t>(v);
  return true;
}

namespace {
DefinitionFileCache* g_cache = nullptr;  // the outermost cache alive; UI thread only
}  // namespace

DefinitionFileCache::DefinitionFileCache() {
  // A nested cache stays unregistered, and its owner_ of false keeps its destructor from clearing
  // the outer one's pointer.
  if (g_cache) return;
  g_cache = this;
  owner_ = true;
}

DefinitionFileCache::~DefinitionFileCache() {
  if (owner_) g_cache = nullptr;
}

const platform::profile::ProfileDocument& DefinitionFileCache::document(const std::string& file) {
  auto it = documents_.find(file);
  if (it != documents_.end()) return it->second;
  platform::profile::ProfileDocument doc;
  // A file that is not found is stored as an empty document, so it is not searched for again while
  // this cache lives.
  if (const auto found = platform::fs::findExisting(file)) doc.load(*found);
  // References into an unordered_map survive later insertions, so a returned document stays valid
  // while other files are added.
  return documents_.emplace(file, std::move(doc)).first->second;
}

std::string ReadDefinitionValue(const std::string& file, const std::string& section, const std::string& key,
                                std::size_t chars) {
  if (!g_cache) return platform::profile::getString(file, section, key, kAbsent, chars + 1);
  return g_cache->document(file).get(section, key, kAbsent, chars + 1);
}

std::string_view FileNamePart(std::string_view path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace masks
