#include "viewer/core/GrfGrafikfilter.h"

#include <cassert>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/text/Text.h"
#include "viewer/core/FormulaMath.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/Real48.h"
#include "viewer/core/RecordingErrors.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

// GRF layout, little-endian throughout:
//   header, kGrfHeaderSize (125) bytes:
//     0  signature "ZAN_GRAFIK"           kGrfSignatureSize bytes
//    10  version, 1                        1 byte
//    11  channel count                     1 byte
//    12  values per channel                int32
//    16  value encoding                    1 byte: 0 int32, 1 Real48, others refused
//    17  interval in ms (<= 0 reads as 1)  int32
//    21  post-trigger time in ms           int32
//    25  description length                1 byte, more than kGrfDescriptionMaxChars refused
//    26  description text                  up to the end of the header
//   one record of kGrfChannelRecordSize (33) bytes per channel:
//     0  unit, blank-padded                kGrfUnitSize bytes
//    10  name, blank-padded                kGrfNameSize bytes
//    28  axis                              1 byte
//    29  divisor of int32 values           int32
//   then the values channel after channel, each channel's values in order:
//   kReal48Size bytes (Real48) or kGrfIntValueSize bytes (int32 / divisor).
constexpr std::size_t kVersionOffset = kGrfSignatureSize;
constexpr std::size_t kChannelCountOffset = 11;
constexpr std::size_t kValueCountOffset = 12;
constexpr std::size_t kEncodingOffset = 16;
constexpr std::size_t kIntervalOffset = 17;
constexpr std::size_t kPostTriggerOffset = 21;
static_assert(kPostTriggerOffset + 4 == kGrfDescriptionOffset);
constexpr std::size_t kChannelAxisOffset = kGrfUnitSize + kGrfNameSize;
constexpr std::size_t kChannelDivisorOffset = kChannelAxisOffset + 1;
static_assert(kChannelDivisorOffset + 4 == kGrfChannelRecordSize);

constexpr char kSignature[] = "ZAN_GRAFIK";
constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kEncodingInteger = 0;
constexpr std::uint8_t kEncodingReal48 = 1;  // written always

std::int32_t readI32(const unsigned char* p) {
  const std::uint32_t v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                          (std::uint32_t{p[3]} << 24);
  return static_cast<std::int32_t>(v);
}

void appendI32(std::string& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A fixed-width text field: ends at the first zero byte, trailing blanks and
// control characters removed.
std::string fieldText(const unsigned char* p, std::size_t size) {
  std::size_t n = 0;
  while (n < size && p[n] != 0) ++n;
  while (n > 0 && p[n - 1] <= ' ') --n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

std::string padded(const std::string& text, std::size_t size) {
  std::string s = text.substr(0, size);
  s.resize(size, ' ');
  return s;
}

std::int32_t nearestInt32(double x) {
  const double r = formula::roundHalfEven(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
    throw RecordingError("Zeitabstand oder Posttrigger sind f\xFCr die Datei zu gro\xDF.");
  }
  return static_cast<std::int32_t>(r);
}

struct GrfHeader {
  int kanaele = 0;
  std::int32_t werte = 0;
  bool real48 = true;
  std::int32_t zeitabstand = 0;
  std::int32_t posttrigger = 0;
  std::string beschreibung;
  std::uint64_t valueSize() const { return real48 ? kReal48Size : kGrfIntValueSize; }
};

struct GrfKanal {
  std::string einheit;
  std::string name;
  int achse = 0;
  double divisor = 1.0;
};

// Nothing in the header is trusted beyond what the file holds.
GrfHeader readHeader(std::istream& in, std::uint64_t fileSize) {
  unsigned char h[kGrfHeaderSize] = {};
  in.read(reinterpret_cast<char*>(h), kGrfHeaderSize);
  if (fileSize < kGrfSignatureSize + 1 || std::memcmp(h, kSignature, kGrfSignatureSize) != 0 ||
      h[kVersionOffset] != kVersion) {
    throw DateiStrukturFehlerException(kSignaturFehlerText);
  }
  if (fileSize < kGrfHeaderSize) throw DateiStrukturFehlerException(kDateiZuKurzText);
  if (h[kEncodingOffset] != kEncodingInteger && h[kEncodingOffset] != kEncodingReal48)
    throw DateiStrukturFehlerException(kKodierungFehlerText);
  if (h[kGrfDescriptionOffset] > kGrfDescriptionMaxChars)
    throw DateiStrukturFehlerException(kBeschreibungFehlerText);
  GrfHeader head;
  head.kanaele = h[kChannelCountOffset];
  head.werte = readI32(h + kValueCountOffset);
  head.real48 = h[kEncodingOffset] == kEncodingReal48;
  const std::int32_t interval = readI32(h + kIntervalOffset);
  head.zeitabstand = interval <= 0 ? 1 : interval;
  head.posttrigger = readI32(h + kPostTriggerOffset);
  const std::size_t length = h[kGrfDescriptionOffset];
  head.beschreibung.assign(reinterpret_cast<const char*>(h + kGrfDescriptionOffset + 1), length);
  if (head.werte < 0) throw DateiStrukturFehlerException(kWerteanzahlFehlerText);
  const std::uint64_t needed = kGrfHeaderSize + kGrfChannelRecordSize * head.kanaele +
                               head.valueSize() * head.kanaele * static_cast<std::uint64_t>(head.werte);
  if (fileSize < needed) throw DateiStrukturFehlerException(kDateiZuKurzText);
  return head;
}

std::vector<GrfKanal> readChannels(std::istream& in, const GrfHeader& head) {
  std::vector<GrfKanal> kanaele;
  for (int c = 0; c < head.kanaele; ++c) {
    unsigned char r[kGrfChannelRecordSize];
    in.read(reinterpret_cast<char*>(r), kGrfChannelRecordSize);
    const std::int32_t divisor = readI32(r + kChannelDivisorOffset);
    if (!head.real48 && head.werte > 0 && divisor == 0) throw RecordingError("Gleitkommadivision durch Null");
    kanaele.push_back({fieldText(r, kGrfUnitSize), fieldText(r + kGrfUnitSize, kGrfNameSize),
                       r[kChannelAxisOffset], static_cast<double>(divisor)});
  }
  return kanaele;
}

// Values are read in pieces that stay in the processor's cache and decoded
// straight into each curve's array, so that every page of the recording is
// touched once, by one thread: faulting memory in does not get faster with
// more threads.
void decodePiece(const unsigned char* bytes, std::size_t count, const GrfHeader& head, const GrfKanal& kanal,
                 double* out) {
  if (head.real48) {
    real48::decodeMany(bytes, count, out);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = readI32(bytes + i * kGrfIntValueSize) / kanal.divisor;
}

// The channels' values, channel after channel, from where the stream stands.
std::vector<TKurve::Werte> readChannelValues(std::istream& in, const GrfHeader& head,
                                             const std::vector<GrfKanal>& kanaele) {
  const std::size_t valueSize = head.valueSize();
  const auto werte = static_cast<std::size_t>(head.werte);
  std::vector<unsigned char> piece(kGrfPieceValues * valueSize);
  std::vector<TKurve::Werte> out(kanaele.size());
  for (std::size_t c = 0; c < kanaele.size(); ++c) {
    out[c].resize(werte);  // left as it is until decoded into
    for (std::size_t done = 0; done < werte;) {
      const std::size_t count = std::min(kGrfPieceValues, werte - done);
      in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(count * valueSize));
      if (!in) throw DateiStrukturFehlerException(kDateiZuKurzText);
      decodePiece(piece.data(), count, head, kanaele[c], out[c].data() + done);
      done += count;
    }
  }
  return out;
}

std::vector<std::unique_ptr<TKurve>> readValues(std::istream& in, const GrfHeader& head,
                                                const std::vector<GrfKanal>& kanaele) {
  std::vector<std::unique_ptr<TKurve>> gelesen;
  // Without channels the file holds no values, whatever count it announces:
  // a channel buffer would be filled for nothing.
  if (kanaele.empty()) return gelesen;
  std::vector<TKurve::Werte> values = readChannelValues(in, head, kanaele);
  for (std::size_t c = 0; c < kanaele.size(); ++c) {
    const GrfKanal& kanal = kanaele[c];
    auto k = std::make_unique<TKurve>(std::move(values[c]));
    k->SetEinheit(kanal.einheit);
    k->SetName(kanal.name);
    k->SetAchse(kanal.achse);
    gelesen.push_back(std::move(k));
  }
  return gelesen;
}

// Every channel's values as 6-byte reals, channel after channel.
int writeValues(TKurven& kurven, int kanaele, int werte, const platform::fs::ByteSink& sink) {
  std::string piece;
  piece.reserve(kGrfPieceValues * kReal48Size);
  for (int c = 0; c < kanaele; ++c) {
    TKurve* k = kurven.LogischeKurve(c);
    for (int i = 0; i < werte; ++i) {
      unsigned char b[kReal48Size];
      if (!real48::encode(k->Rohwert(i), b))
        throw RecordingError(
            "Gleitkomma\xFC"
            "berlauf");
      piece.append(reinterpret_cast<const char*>(b), kReal48Size);
      if (piece.size() < kGrfPieceValues * kReal48Size) continue;
      if (const int err = sink(piece)) return err;
      piece.clear();
    }
  }
  return sink(piece);
}

}  // namespace

void TGrfGrafikfilter::Lesen() {
  std::ifstream in(dateiname_, std::ios::binary);
  if (!in) cannotOpen();
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  const GrfHeader head = readHeader(in, fileSize);
  pruefeHinzuladen(head.werte, head.zeitabstand);
  const auto kanaele = readChannels(in, head);
  auto gelesen = readValues(in, head, kanaele);
  const double t = head.zeitabstand;
  uebernehmen(std::move(gelesen), head.werte, t, head.werte * t - head.posttrigger);

  std::vector<std::string> lines = BeschreibungLesen().value_or(kurven_.Beschreibung());
  if (!head.beschreibung.empty()) lines.insert(lines.begin(), head.beschreibung);
  kurven_.SetBeschreibung(lines);
}

void TGrfGrafikfilter::Schreiben() {
  const int kanaele = kurven_.LogischeAnzahl();
  if (kanaele > kGrfMaxChannels) {
    throw RecordingError(
        "Eine GRF-Datei nimmt h\xF6"
        "chstens 255 Kan\xE4le auf.");
  }
  const int werte = kurven_.Werteanzahl();
  const std::int32_t zeitabstand = nearestInt32(kurven_.Zeitabstand());
  const std::int32_t posttrigger = nearestInt32(werte * kurven_.Zeitabstand() - kurven_.Triggerzeit());

  std::string out(kSignature, kGrfSignatureSize);
  out.push_back(static_cast<char>(kVersion));
  out.push_back(static_cast<char>(kanaele));
  appendI32(out, werte);
  out.push_back(static_cast<char>(kEncodingReal48));
  appendI32(out, zeitabstand);
  appendI32(out, posttrigger);
  assert(out.size() == kGrfDescriptionOffset);
  out.append(kGrfHeaderSize - out.size(), '\0');  // empty description line
  for (int c = 0; c < kanaele; ++c) {
    const TKurve* k = kurven_.LogischeKurve(c);
    out += padded(k->Einheit(), kGrfUnitSize);
    out += padded(k->Name(), kGrfNameSize);
    out.push_back(static_cast<char>(k->Achse() & 0xFF));
    appendI32(out, 1);
  }
  // The values go to the file in pieces: a recording is never held twice.
  MitBeschreibungSchreiben([&](const platform::fs::ByteSink& sink) {
    if (const int err = sink(out)) return err;
    return writeValues(kurven_, kanaele, werte, sink);
  });
}

}  // namespace viewer
