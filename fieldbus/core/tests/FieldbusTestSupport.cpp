/*
 * Builds the surroundings in which the fieldbus tests run: it catches messages, lays out a
 * controller folder, assembles tables in memory and stands in for the link. The message sink is
 * global state that a recorder takes over for its lifetime. The fake link answers requests at once
 * with scripted codes but completes none of them, so a test has to fill the fetch buffer and
 * deliver the completion message itself.
 */
#include "fieldbus/core/tests/FieldbusTestSupport.h"

#include <cstring>

#include "platform/testing/FileBytes.h"
#include "records/CSRecordCodec.h"

namespace fieldbus::testing {

// The former sink is kept and put back on destruction, so nested recorders must end in reverse
// order of creation.
RecordingSink::RecordingSink() { previous_ = project::model::setMessageSink(this); }
RecordingSink::~RecordingSink() { project::model::setMessageSink(previous_); }

int RecordingSink::show(const project::model::Message& m) {
  shown.push_back(project::model::composeMessage(m));
  // The ids are kept beside the composed text, so a test can check which texts a message was built
  // from.
  ids.push_back(m.ids());
  if (answers.empty()) return project::model::kAnswerOk;
  const int answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

// The number in brackets stands in for the text, which keeps expectations independent of the
// language.
std::string RecordingSink::text(int id) { return "<" + std::to_string(id) + ">"; }

std::string ShippedDefinition(const std::string& prefix) {
  return suite::testing::readBytes(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Presse/" +
                                   prefix + "KVX-Busmanager.def");
}

std::string Fixture(const std::string& name) {
  return suite::testing::readBytes(std::string(FIELDBUS_FIXTURES) + "/" + name);
}

// Empty bytes leave the table file out altogether; no empty file is written.
ControllerFolder::ControllerFolder(const std::string& tableBytes) {
  folder.put("d_KVX-Busmanager.def", ShippedDefinition());
  if (!tableBytes.empty()) folder.put("bustabelle.abs", tableBytes);
}

void ControllerFolder::putTable(const BusTabelle& table) const {
  std::uint8_t header[kBusHeaderBytes];
  std::uint8_t text[kBusTextBytes];
  TableToHostBytes(table, header, text);
  CSRecordCodec().WriteBusTableFile(path("bustabelle.abs"), header, text);
}

namespace {
// Expects a fresh table, because the data length is added up from its present value. Callers must
// stay within the table's block and entry counts.
void fill(BusBlock* blocks, std::uint8_t& inUse, const std::vector<std::vector<EntryFields>>& wanted,
          bool rx) {
  inUse = static_cast<std::uint8_t>(wanted.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    BusBlock& b = blocks[i];
    b.blockMode = rx ? 1 : 2;
    b.entryCount = static_cast<std::uint8_t>(wanted[i].size());
    for (std::size_t k = 0; k < wanted[i].size(); ++k) {
      const EntryFields& s = wanted[i][k];
      // The field order differs here: option and length come before the value in the table's
      // entry, but the value comes before the option in EntryFields.
      b.entries[k] = {s.number, s.option, s.length, s.value, s.axis, {}};
      b.dataLength = static_cast<std::uint8_t>(b.dataLength + s.length);
    }
  }
}
}  // namespace

BusTabelle MakeTable(std::uint8_t busType, const std::vector<std::vector<EntryFields>>& rx,
                     const std::vector<std::vector<EntryFields>>& tx, const std::string& busName) {
  BusTabelle t;
  t.headerLength = kBusHeaderLength;
  t.formatCode = kBusFormatCode;
  t.busType = busType;
  fill(t.rxBlocks, t.rxBlocksInUse, rx, true);
  fill(t.txBlocks, t.txBlocksInUse, tx, false);
  // One byte less than the field is copied at most, leaving room for the terminator.
  std::memcpy(t.busName, busName.data(), std::min(busName.size(), kBusTextChars - 1));
  return t;
}

// Takes the codes from the front; 0 means that the request was accepted.
int FakeBusLink::next() {
  if (queueCodes.empty()) return 0;
  const int code = queueCodes.front();
  queueCodes.erase(queueCodes.begin());
  return code;
}

int FakeBusLink::BustabelleHolen(Hwnd, std::uint32_t, std::uint8_t* buffer, std::uint32_t) {
  calls.push_back("fetch");
  // Only the address is kept, so the caller's buffer must stay valid until the test completes the
  // fetch.
  fetchBuffer = buffer;
  return next();
}

int FakeBusLink::BustabelleSenden(Hwnd, std::uint32_t, const std::uint8_t* table, int size, int option) {
  calls.push_back("send");
  // Copied during the call, before the result is known, so even a refused send leaves its bytes
  // here for checking.
  std::memcpy(sent.data(), table, std::min<std::size_t>(static_cast<std::size_t>(size), sent.size()));
  sendOption = option;
  return next();
}

}  // namespace fieldbus::testing
