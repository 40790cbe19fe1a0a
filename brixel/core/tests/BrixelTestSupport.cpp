/*
 * Gives the conversion tests a scripted user interface, a private copy of the fixture data, a way
 * to run without root's file privileges, and a snapshot of a folder's files. ScriptedUi and
 * AsAnyUser change state outside themselves, the message sink and the thread's capabilities, and
 * put it back in their destructors, so nested objects must end in reverse order of creation.
 */
#include "brixel/core/tests/BrixelTestSupport.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TestData.h"

namespace brixel::testing {

// Registering as the sink records messages posted through the project model as well as those shown
// through this interface.
ScriptedUi::ScriptedUi() : x_previous(project::model::setMessageSink(this)) {}

ScriptedUi::~ScriptedUi() { project::model::setMessageSink(x_previous); }

int ScriptedUi::show(const project::model::Message& message) {
  shown.push_back(project::model::composeMessage(message));
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return message.buttons == project::model::MessageButtons::YesNo ? project::model::kAnswerYes
                                                                  : project::model::kAnswerOk;
}

std::string ScriptedUi::text(int id) {
  // The markers carry the id and the arguments, so a test can compare a whole message without the
  // wording of a language: 16021 with "5_22" gives "<16021:5_22>".
  static const std::map<int, std::string> kFormats = {
      {16008, "<16008:%s>"},       {16009, "<16009:%s>"}, {16021, "<16021:%s>"}, {16046, "<16046:%s>"},
      {16047, "<16047:%s|%s|%s>"}, {16049, "<16049:%s>"}, {16050, "<16050:%s>"}, {16051, "<16051:%s|%s>"},
      {16052, "<16052:%s>"},       {16053, "<16053:%s>"}, {16035, "Axis"},       {16036, "General"}};
  const auto it = kFormats.find(id);
  return it != kFormats.end() ? it->second : "<" + std::to_string(id) + ">";
}

// The member temp has its initializer in the class, so the folder exists before this body copies
// into it.
FixtureFolders::FixtureFolders() {
  suite::testing::copyTree(suite::testing::dataFile("prog"), temp.path() + "/prog");
  suite::testing::copyTree(suite::testing::dataFile("project"), temp.path() + "/project");
}

namespace {

// Root passes by the modes through these two capabilities.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// True only when the effective set really changed. Only that set is altered; the permitted one
// keeps both capabilities, which is what lets a later call with true raise them again.
bool setOverrides(bool on) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  const unsigned before = data[0].effective;
  data[0].effective =
      on ? (data[0].effective | (data[0].permitted & kOverrides)) : (data[0].effective & ~kOverrides);
  if (data[0].effective == before) return false;
  return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

AsAnyUser::AsAnyUser() : x_dropped(setOverrides(false)) {}

// Without a successful drop nothing is raised, so an ordinary user's thread is left as it was.
AsAnyUser::~AsAnyUser() {
  if (x_dropped) setOverrides(true);
}

std::vector<std::pair<std::string, std::string>> TreeContents(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Folders and file modes are not part of the result; a test that cares about them has to check
    // them itself.
    if (!entry.is_regular_file()) continue;
    files.emplace_back(std::filesystem::relative(entry.path(), folder).string(),
                       suite::testing::readBytes(entry.path().string()));
  }
  // Directory iteration has no fixed order; sorting makes two snapshots comparable with ==.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace brixel::testing
