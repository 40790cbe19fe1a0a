/*
 * Sets up the disk folder and the message capture that recording tests run on. XyFolder puts the
 * diagnosis catalogue into a temporary folder, and its context directs the list routine there when
 * StoreXyList writes a list. XyLog replaces the message sink for its own lifetime and keeps shown
 * messages as text, in one sequence with the events that others append.
 */
#include "curves/core/tests/RecordingTestSupport.h"

#include "curves/core/RecordingConstants.h"
#include "masks/core/CParaListeDlg.h"
#include "platform/testing/FileBytes.h"

namespace curves::testing {

XyFolder::XyFolder() {
  folder.put("d_diagnose.def", suite::testing::readBytes(std::string(SUITE_SOURCE_DIR) +
                                                         "/masks/core/tests/data/diag/d_diagnose.def"));
}

masks::diag::DiagContext XyFolder::context() const {
  masks::diag::DiagContext c;
  c.definitionPath = folder / "d_diagnose.def";
  c.controllerFolder = folder.path();
  c.controller = 200;
  c.controllerName = "Presse";
  return c;
}

AufzeichnungsKanalDef XyRef(std::uint32_t identifier, std::uint32_t number, std::int8_t axis) {
  AufzeichnungsKanalDef r;
  r.identifier = identifier;
  r.number = number;
  r.axis = axis;
  return r;
}

int StoreXyList(const XyFolder& f, int k, const std::vector<AufzeichnungsKanalDef>& refs) {
  masks::diag::ParamListe list;
  list.refs = refs;
  masks::diag::CParaListeDlg routines(f.context());
  return routines.FillDescriptions({}, list, f.folder.path(), kXyIni, k);
}

// The former sink comes back on destruction, so nested logs must be destroyed in reverse order of
// creation.
XyLog::XyLog() { previous_ = project::model::setMessageSink(this); }
XyLog::~XyLog() { project::model::setMessageSink(previous_); }

// All ids come first and the literals follow without a separator, whatever their order in the
// message: id 12017 with the literal " 7" gives "msg 12017 7".
int XyLog::show(const project::model::Message& m) {
  std::string e = "msg";
  for (int id : m.ids()) e += " " + std::to_string(id);
  for (const auto& part : m.parts)
    if (part.textId == 0) e += part.literal;
  events.push_back(e);
  return project::model::kAnswerOk;
}

std::string XyLog::text(int) { return {}; }

std::vector<std::string> XyLog::messages() const {
  std::vector<std::string> out;
  for (const std::string& e : events)
    if (e.rfind("msg", 0) == 0) out.push_back(e);
  return out;
}

}  // namespace curves::testing
