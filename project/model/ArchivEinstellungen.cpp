/*
 * Loads the archive flags, memory limits and sizes per area from a controller folder's "pj.ini"
 * and "version.txt", and writes changes back one key at a time. Load has to run first, because it
 * sets the two paths and creates the area entries that the other methods work on. The setters
 * store a value in memory and then write it through writeKey, so a failed write is shown to the
 * user but the new value stays in memory. PasstInSpeicher and BuildSpeicherReport work only on the
 * values in memory and read no file.
 */
#include "project/model/ArchivEinstellungen.h"

#include <algorithm>

#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"
#include "project/model/ProjKonfig.h"

namespace project::model {
namespace {

constexpr const char* kArchiv = "Archivierung";
constexpr const char* kRule = "------------";

// "%u" of a key read with "GetProfileLeer"; 0 when missing or empty.
std::uint32_t readUnsigned(const std::string& file, const std::string& key) {
  const std::string v = platform::profile::getString(file, kArchiv, key, kProfileLeer, kShortValueChars + 1);
  if (v == kProfileLeer || v.empty()) return 0;
  return static_cast<std::uint32_t>(platform::text::toLong(v));
}

std::string areaKey(int area, const char* suffix) { return std::to_string(area) + suffix; }

}  // namespace

std::string FormatThousands(long long value) {
  // At most one dot is set, so 1234567 becomes "1234.567". The remainder of a negative value is
  // negative too, so its sign is dropped: -1500 gives -1 and 500, printed as "-1.500". The padding
  // keeps zeros, as in 5007 to "5.007".
  if (value <= 999 && value >= -999) return std::to_string(value);
  const long long rest = value % 1000;
  return platform::text::format("%lld.%03lld", value / 1000, rest < 0 ? -rest : rest);
}

void CArchivEinstellungen::Load(const CProjKonfig& konfig, const std::string& controllerFolder, int areas) {
  // The lambda holds konfig by reference, which is fine because the other Load calls it only while
  // it runs. Without a current controller every area counts as inactive.
  Load(controllerFolder, areas, [&konfig](int i) {
    std::string name;
    return konfig.HasCurrentController() && konfig.GetAchse(i, name) == 1;
  });
}

void CArchivEinstellungen::Load(const std::string& controllerFolder, int areas,
                                const std::function<bool(int)>& sendsProgram) {
  const std::string folder = withoutSlash(controllerFolder);
  m_pjIni = resolvedPath(folder + "/pj.ini");
  m_versionTxt = resolvedPath(folder + "/version.txt");
  m_speicher = readUnsigned(m_versionTxt, "Speicher");
  m_rParameter = readUnsigned(m_versionTxt, "R-Parameter");
  // Only the exact text "1" switches a flag on; a missing key or other text gives 0.
  const auto flag = [this](const char* key) {
    return platform::profile::getString(m_pjIni, kArchiv, key, kProfileLeer, kShortValueChars + 1) == "1" ? 1
                                                                                                          : 0;
  };
  m_aktiv = flag("Aktiv");
  m_ncQuelle = flag("NC-Quelle");
  // Entries of an earlier Load are dropped here. A negative count is raised to 0 before the cast,
  // which would otherwise turn it into a huge size; the loop below then does not run.
  m_bereiche.assign(static_cast<std::size_t>(std::max(areas, 0)), ArchivBereich{});
  for (int i = 0; i < areas; ++i) {
    ArchivBereich& b = m_bereiche[static_cast<std::size_t>(i)];
    // The keys start with the area index, for example "2cod", "2zip" and "2fhr" for area 2.
    b.codeGroesse = readUnsigned(m_pjIni, areaKey(i, "cod"));
    b.zipGroesse = readUnsigned(m_pjIni, areaKey(i, "zip"));
    b.fhrGroesse = readUnsigned(m_pjIni, areaKey(i, "fhr"));
    b.aktiv = sendsProgram(i) ? 1 : 0;
  }
}

void CArchivEinstellungen::writeKey(const std::string& key, const std::string& value) const {
  const int err = platform::profile::writeString(m_pjIni, kArchiv, key, value);
  if (err != 0) showMessage(Message().text(txt::kArchiveWriteFailed, {m_pjIni, err}));
}

void CArchivEinstellungen::SetAktiv(int flag) {
  m_aktiv = flag == 1 ? 1 : 0;
  writeKey("Aktiv", flag == 1 ? "1" : "0");
}

void CArchivEinstellungen::SetNcQuelle(int flag) {
  m_ncQuelle = flag == 1 ? 1 : 0;
  writeKey("NC-Quelle", flag == 1 ? "1" : "0");
}

int CArchivEinstellungen::SetGroesse(int area, int kind, std::uint32_t size) {
  // Before Load there are no areas, so every call ends here with -1 and nothing is written.
  if (kind < 0 || kind > 2 || area < 0 || area >= static_cast<int>(m_bereiche.size())) return -1;
  ArchivBereich& b = m_bereiche[static_cast<std::size_t>(area)];
  std::uint32_t value = 0;
  const char* suffix = "cod";
  if (kind == 0) {
    // The division comes first and drops the remainder: a size of 100 gives 12 blocks and stores
    // 84. The result never exceeds size, so it cannot overflow.
    value = b.codeGroesse = 7u * (size / 8u);
  } else if (kind == 1) {
    value = b.zipGroesse = size;
    suffix = "zip";
  } else {
    // Here size is a count, multiplied by the "R-Parameter" value that Load read: 100 parameters
    // at 4 each store 400.
    value = b.fhrGroesse = m_rParameter * size;
    suffix = "fhr";
  }
  writeKey(areaKey(area, suffix), std::to_string(value));
  return 0;
}

int CArchivEinstellungen::PasstInSpeicher() const {
  // Without areas the answer is yes, whatever the memory size is.
  if (m_bereiche.empty()) return 1;
  std::uint32_t sum = 0;
  for (const auto& b : m_bereiche) {
    if (b.aktiv != 1) continue;
    sum += b.codeGroesse + b.fhrGroesse;
    // Source archives take up room only while NC sources are archived, so SetNcQuelle can change
    // the result without any size changing.
    if (m_ncQuelle == 1) sum += b.zipGroesse;
  }
  return sum <= m_speicher ? 1 : 0;
}

std::string CArchivEinstellungen::BuildSpeicherReport(std::vector<std::string>* lines) const {
  // The sizes are 32-bit values printed with "%d", as the report always showed them.
  const auto asInt = [](std::uint32_t v) { return static_cast<long long>(static_cast<std::int32_t>(v)); };
  // The free memory is an unsigned difference that asInt turns back into a signed number: 1000 in
  // memory and 1500 used wraps around and is shown as "-500".
  std::uint32_t used = 0;
  for (const auto& b : m_bereiche)
    if (b.aktiv == 1) used += b.zipGroesse + b.codeGroesse + b.fhrGroesse;
  const auto text = [](int id, std::vector<TextArg> args) { return formatText(textById(id), args); };
  std::vector<std::string> out{kRule,
                               text(txt::kReportTitle, {}),
                               kRule,
                               text(txt::kReportMemory, {FormatThousands(asInt(m_speicher))}),
                               kRule,
                               text(txt::kReportFree, {FormatThousands(asInt(m_speicher - used))}),
                               text(txt::kReportUsed, {FormatThousands(asInt(used))}),
                               kRule};
  // Area 0 has a text of its own without a number; the others put their index into the text.
  // Inactive areas are skipped but still count, so the numbers match the area indexes.
  for (std::size_t i = 0; i < m_bereiche.size(); ++i) {
    if (m_bereiche[i].aktiv != 1) continue;
    const std::string size = FormatThousands(asInt(m_bereiche[i].zipGroesse));
    out.push_back(i == 0 ? text(txt::kReportArea0Zip, {size})
                         : text(txt::kReportAreaZip, {static_cast<long long>(i), size}));
  }
  out.push_back(kRule);
  for (std::size_t i = 0; i < m_bereiche.size(); ++i) {
    if (m_bereiche[i].aktiv != 1) continue;
    const std::string size = FormatThousands(asInt(m_bereiche[i].codeGroesse + m_bereiche[i].fhrGroesse));
    out.push_back(i == 0 ? text(txt::kReportArea0Code, {size})
                         : text(txt::kReportAreaCode, {static_cast<long long>(i), size}));
  }
  out.push_back(kRule);
  std::string joined;
  // The line break goes between lines only, so the text does not end with one.
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i > 0) joined.append("\r\n");
    joined.append(out[i]);
  }
  if (lines) *lines = out;
  return joined;
}

}  // namespace project::model
