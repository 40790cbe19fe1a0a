/*
 * Answers reads of INI files and carries out changes to them, holding no state of its own: both go
 * through the one ProfileCache. A read runs a small function on the parsed document and copies the
 * result out. A write hands modify a change that edits the document and returns whether to save
 * it. Reads report no error, since a file that cannot be loaded looks empty, while writes return
 * an error code.
 */
#include "platform/profile/Profile.h"

#include "platform/profile/ProfileCache.h"
#include "platform/profile/ProfileDocument.h"

namespace platform::profile {
namespace {

// The document is only lent for the length of the callback, so fn must return a value that owns
// its data, not a view or reference into doc.
template <typename T, typename Fn>
T readCached(std::string_view file, Fn fn) {
  T result{};
  ProfileCache::instance().read(file, [&](const ProfileDocument& doc) { result = fn(doc); });
  return result;
}

}  // namespace

std::string getString(std::string_view file, std::string_view section, std::string_view key,
                      std::string_view def, std::size_t bufSize) {
  return readCached<std::string>(
      file, [&](const ProfileDocument& doc) { return doc.get(section, key, def, bufSize); });
}

int getInt(std::string_view file, std::string_view section, std::string_view key, int def) {
  return readCached<int>(file, [&](const ProfileDocument& doc) { return doc.getInt(section, key, def); });
}

std::vector<std::string> sectionNames(std::string_view file) {
  return readCached<std::vector<std::string>>(file,
                                              [](const ProfileDocument& doc) { return doc.sectionNames(); });
}

std::vector<std::string> keys(std::string_view file, std::string_view section) {
  return readCached<std::vector<std::string>>(file,
                                              [&](const ProfileDocument& doc) { return doc.keys(section); });
}

std::vector<Entry> section(std::string_view file, std::string_view name) {
  return readCached<std::vector<Entry>>(file, [&](const ProfileDocument& doc) { return doc.section(name); });
}

bool hasSection(std::string_view file, std::string_view section) {
  return readCached<bool>(file, [&](const ProfileDocument& doc) { return doc.hasSection(section); });
}

int writeString(std::string_view file, std::string_view section, std::string_view key,
                std::string_view value) {
  return ProfileCache::instance().modify(file, [&](ProfileDocument& doc) {
    doc.set(section, key, value);
    return true;
  });
}

int deleteKey(std::string_view file, std::string_view section, std::string_view key) {
  return ProfileCache::instance().modify(file, [&](ProfileDocument& doc) {
    std::string value;
    // A missing key returns false, which skips the save. The caller gets 0 just as after a real
    // delete.
    if (!doc.find(section, key, value)) return false;
    doc.removeKey(section, key);
    return true;
  });
}

int deleteSection(std::string_view file, std::string_view section) {
  return ProfileCache::instance().modify(file, [&](ProfileDocument& doc) {
    if (!doc.hasSection(section)) return false;
    doc.removeSection(section);
    return true;
  });
}

int writeSection(std::string_view file, std::string_view section, const std::vector<Entry>& entries) {
  return ProfileCache::instance().modify(file, [&](ProfileDocument& doc) {
    doc.setSection(section, entries);
    return true;
  });
}

// For a missing file, change runs first on an empty throwaway document. If it returns true there,
// it runs again on the document loaded under the lock, so it must bear being called twice, for
// instance when it counts or collects into captured variables.
int update(std::string_view file, const std::function<bool(ProfileDocument&)>& change) {
  return ProfileCache::instance().modify(file, change);
}

// Also makes the calling thread's current read burst, if it has one, forget the documents it
// holds.
void clearCache() { ProfileCache::instance().clear(); }

}  // namespace platform::profile
