/*
 * Lets the curve tests run without dialogs and on controller files made up in memory. A
 * RecordingSink puts itself in place as the message sink for its lifetime, keeps what would have
 * been shown and plays back prepared answers. For the document side, a list of ku.def lines is
 * varied with WithKey, joined to text and written by ControllerFolder, on whose folder a CKUDoc is
 * then opened and filled through SetPoints. The sink is shared state of the whole program, so
 * nested sinks must end in reverse order of their start.
 */
#include "curves/core/tests/CurveTestSupport.h"

#include "platform/testing/FileBytes.h"

namespace curves::testing {

RecordingSink::RecordingSink() { previous_ = project::model::setMessageSink(this); }
RecordingSink::~RecordingSink() { project::model::setMessageSink(previous_); }

// Text and ids are stored side by side, so the same index in shown and ids belongs to one message.
// An answer is used up by the message that takes it.
int RecordingSink::show(const project::model::Message& m) {
  shown.push_back(project::model::composeMessage(m));
  ids.push_back(m.ids());
  if (answers.empty()) return project::model::kAnswerOk;
  const int answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

std::string RecordingSink::text(int id) {
  switch (id) {
    case 14000:
      return "Kurve ";
    case 14003:
      return "Geber";
    case 14004:
      return "ms";
    case 14005:
      return "s";
    case 14006:
      return "min";
    case 14007:
      return "gesteuert";
    case 14010:
      return "Geber";
    case 14042:
      return "Geschw.";
    case 14031:
      return "Datei";
    case 14032:
      return "Steuerung";
    case 14033:
      return "y-Typ:";
    case 14034:
      return "x-Typ:";
    case 14035:
      return "Punktanzahl:";
    case 14036:
      return "Punkt ";
    case 14043:
      return "P%s x=%s ";
    case 14044:
      return "[%s..%s] ";
    case 14045:
      return "K%s ";
    case 14047:
      return "P%s eng ";
    case 14048:
      return "K%s ";
    case 14050:
      return "K%s repariert";
    default:
      // An id without a text stays visible, for example "<14022>", so a test can check which texts
      // a message was made of.
      return "<" + std::to_string(id) + ">";
  }
}

std::vector<std::string> ValidKuDef() {
  return {"[Allg]",
          "Name=ku.def",
          "yMin=-100.0",
          "yMax=100.0",
          "xMin=-50.0",
          "xMax=1000.0",
          "GeberAuflMin=0.001",
          "GeberAuflMax=100.0",
          "DigGeberNrMin=1",
          "DigGeberNrMax=4",
          "AnalogGeberNrMin=11",
          "AnalogGeberNrMax=12",
          "MaxKurvenPunkte=400",
          "MaxKurvenAnzahl=10",
          "EEPROM=1",
          "Dateiname=kurven.kuv",
          "[Aktivstatus]",
          "Kurvenanzahl=8",
          "Kurve1=1",
          "Kurve2=1",
          "Kurve3=1",
          "Kurve4=1",
          "Kurve5=1",
          "Kurve6=1",
          "Kurve7=1",
          "Kurve8=1"};
}

std::vector<std::string> WithKey(std::vector<std::string> lines, const std::string& key,
                                 const std::string& value) {
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    // The "=" is part of the comparison and it is made at the start of the line, so "Kurve1" does
    // not match "Kurvenanzahl=8". The first match ends the search, which also means that the
    // iterator is not used after erase.
    if (it->rfind(key + "=", 0) != 0) continue;
    if (value.empty())
      lines.erase(it);
    else
      *it = key + "=" + value;
    return lines;
  }
  // A key that does not occur leaves the lines as they were; nothing is appended.
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  // The last line gets its line end too, and an empty list gives an empty text.
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

ControllerFolder::ControllerFolder(const std::vector<std::string>& kuDef) {
  folder.put("ku.def", Join(kuDef));
}

void SetPoints(CKUDoc& doc, int i, const std::vector<std::pair<double, double>>& xy) {
  // The points must exist before they can be set, and SetPoint works on the current curve, hence
  // this order. Curves count from 0 here but points from 1, and the pairs are (x, y) while
  // SetPoint takes y first.
  doc.CreatePoints(i, static_cast<int>(xy.size()));
  doc.SetCurrentCurve(i);
  int n = 1;
  for (const auto& [x, y] : xy) doc.SetPoint(n++, y, x);
}

}  // namespace curves::testing
