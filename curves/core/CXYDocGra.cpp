// The recording file "tmp.gra" as the viewer reads it: keyword lines, the
// name and unit lines, one line of values per sample and the rows of the
// channels' references and formats. Lines end in CR LF; the file is
// replaced atomically, so a failed write leaves the previous recording.

#include <algorithm>
#include <string>

#include "curves/core/CXYDoc.h"
#include "curves/core/RecordingConstants.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace curves {

using platform::text::format;

namespace {

constexpr const char* kEol = "\r\n";

// A name or unit as one right-aligned word of the column.
void appendWord(std::string& out, std::string word) {
  platform::text::BlanksToUnderscores(word);
  const int pad = kGraColumnChars - static_cast<int>(word.size());
  if (pad > 0) out.append(static_cast<std::size_t>(pad), ' ');
  out += word;
}

// One row of numbers, the first with its own width and the others with 22.
template <class Get>
void appendRow(std::string& out, const char* head, const char* firstFormat, const char* nextFormat, int n,
               Get get) {
  out += head;
  for (int i = 0; i < n; ++i) out += format(i == 0 ? firstFormat : nextFormat, get(i));
  out += kEol;
}

}  // namespace

int CXYDoc::WriteGraFile(const std::string& path) {
  if (x_display.channels.empty()) return GraWrite::kNoData;
  // The counts came from the controller: never beyond the arrays they name.
  const int n = std::clamp(x_display.channelCount, 0, static_cast<int>(x_display.channels.size()));
  int v = std::max(x_display.valuesPerChannel, 0);
  for (int k = 0; k < n; ++k)
    v = std::min(v, static_cast<int>(x_display.channels[static_cast<std::size_t>(k)].values.size()));
  const double interval = x_display.interval;
  auto& refs = x_display.channelList.refs;
  auto& descs = x_display.channelList.descs;
  refs.resize(static_cast<std::size_t>(n));
  descs.resize(static_cast<std::size_t>(n));

  std::string out;
  out.reserve(static_cast<std::size_t>(v + 20) * static_cast<std::size_t>(6 + kGraColumnChars * (n + 1)));
  out += std::string("Kennung: ZAN_WINGRAFIK") + kEol + "Versionsnummer: 1" + kEol;
  out += format("Kanalanzahl: %d", n) + kEol + format("Kanallaenge: %d", v) + kEol;
  out += format("Zeitabstand: %4.2f", interval) + kEol;
  out += format("Posttrigger: %4.2f", v * interval * x_display.postTrigger * 0.01) + kEol + kEol;

  out += "  Zeit";
  for (auto& d : descs) {
    // Names are cut in the description itself, as the document shows them.
    d.name = platform::text::cut(d.name.value_or(""), kGraMaxTextChars);
    // An empty name would leave the column without a word, which the
    // viewer cannot read; '_' reads back as one blank.
    appendWord(out, d.name->empty() ? std::string("_") : *d.name);
  }
  out += std::string(kEol) + "    ms";
  for (auto& d : descs) {
    if (!d.unit || d.unit->empty()) {
      appendWord(out, "-");
      continue;
    }
    d.unit = platform::text::cut(*d.unit, kGraMaxTextChars);
    appendWord(out, *d.unit);
  }
  out += kEol;

  for (int i = 0; i < v; ++i) {
    out += format("%6.2f", i * interval);
    for (int k = 0; k < n; ++k)
      out += format("%*.6f", kGraColumnChars,
                    x_display.channels[static_cast<std::size_t>(k)].values[static_cast<std::size_t>(i)]);
    out += kEol;
  }
  out += std::string(kEol) + kEol;

  const auto ref = [&refs](int i) -> const AufzeichnungsKanalDef& {
    return refs[static_cast<std::size_t>(i)];
  };
  const auto desc = [&descs](int i) -> const masks::diag::ParaBeschreibung& {
    return descs[static_cast<std::size_t>(i)];
  };
  const auto colour = [this](int i) -> const AufzeichnungsKanal& {
    return x_display.channels[static_cast<std::size_t>(i)];
  };
  appendRow(out, "Steuerungsadresse:", "%10d", "%22d", n,
            [&](int i) { return static_cast<int>(ref(i).controller); });
  appendRow(out, "Achsnummer:", "%17d", "%22d", n, [&](int i) { return static_cast<int>(ref(i).axis); });
  appendRow(out, "Parameternummer:", "%12ld", "%22ld", n,
            [&](int i) { return static_cast<long>(static_cast<std::int32_t>(ref(i).number)); });
  appendRow(out, "Parameterkennung:", "%11d", "%22d", n,
            [&](int i) { return static_cast<int>(ref(i).identifier); });
  out += kEol;
  appendRow(out, "Stellen:", "%20d", "%22d", n,
            [&](int i) { return static_cast<int>(static_cast<std::int8_t>(desc(i).digits)); });
  appendRow(out, "Nachkommastellen:", "%11d", "%22d", n,
            [&](int i) { return static_cast<int>(static_cast<std::int8_t>(desc(i).decimals)); });
  appendRow(out, "1.Farbkomponente:", "%11d", "%22d", n,
            [&](int i) { return static_cast<int>(colour(i).red); });
  appendRow(out, "2.Farbkomponente:", "%11d", "%22d", n,
            [&](int i) { return static_cast<int>(colour(i).green); });
  appendRow(out, "3.Farbkomponente:", "%11d", "%22d", n,
            [&](int i) { return static_cast<int>(colour(i).blue); });

  return platform::fs::writeAtomic(path, out) == 0 ? GraWrite::kOk : GraWrite::kNotCreated;
}

}  // namespace curves
