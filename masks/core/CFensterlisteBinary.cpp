// Binary window and picture files. The layout of a window file:
//   DWORD mode (negative) | DWORD version | DWORD window count
//     (a first DWORD of 0 or more is the count of a file without version;
//     such a file has no mode, and the writer always writes the version)
//   per window: string name, 4 x DWORD rect, DWORD number, spare, help id,
//     colour, DWORD control count, the controls
//   per control: DWORD parameter, panel, kind, id, help id, style, extended
//     style, 4 x DWORD rect, DWORD window colour, DWORD combo count + (string,
//     value), string text, DWORD term count + terms, DWORD event count + per
//     event (DWORD code, DWORD action count + actions), DWORD check term count + terms
//   per term: DWORD parameter, DWORD panel, value, BYTE operator, BYTE link
//   per action: then and else part (string name, DWORD next, parameter,
//     panel, double value), DWORD term count + terms
//   value: DWORD type + double or string (no type in files without version)
//   then, with value maps in mode -1: BYTE 0 and every panel's map; mode -3:
//     BYTE 1, DWORD p and panel p's map (the first one not empty).
// Picture file: DWORD count, DWORD 0, the pictures' records.

#include "masks/core/Archive.h"
#include "masks/core/CFensterliste.h"
#include "platform/fs/Fs.h"
#include "project/model/Messages.h"

namespace masks {

namespace {
// Smallest sizes of records in a file, to refuse counts the bytes cannot hold.
constexpr std::size_t kMinWindow = 37;
constexpr std::size_t kMinControl = 65;
constexpr std::size_t kMinCombo = 5;
constexpr std::size_t kMinTerm = 14;
constexpr std::size_t kMinEvent = 8;
constexpr std::size_t kMinAction = 46;

void writeRect(ArchiveWriter& out, const MaskRect& r) {
  out.int32(r.left);
  out.int32(r.top);
  out.int32(r.right);
  out.int32(r.bottom);
}

MaskRect readRect(ArchiveReader& in) {
  MaskRect r;
  r.left = in.int32();
  r.top = in.int32();
  r.right = in.int32();
  r.bottom = in.int32();
  return r;
}

void writeTerms(ArchiveWriter& out, const std::vector<BedingungsEintrag>& terms) {
  out.dword(static_cast<std::uint32_t>(terms.size()));
  for (const BedingungsEintrag& t : terms) {
    out.int32(t.param);
    out.int32(t.panel);
    t.value.SerializeValue(out);
    out.byte(static_cast<std::uint8_t>(t.op));
    out.byte(static_cast<std::uint8_t>(t.link));
  }
}

void readTerms(ArchiveReader& in, unsigned version, std::vector<BedingungsEintrag>& terms) {
  const std::uint32_t n = in.count(kMinTerm, kMaxCount);
  terms.resize(n);
  for (BedingungsEintrag& t : terms) {
    t.param = in.int32();
    t.panel = in.int32();
    t.value.SerializeValue(in, version);
    t.op = static_cast<char>(in.byte());
    t.link = static_cast<char>(in.byte());
  }
}

void writePart(ArchiveWriter& out, const AktionsTeil& p) {
  out.string(p.name);
  out.int32(p.next);
  out.int32(p.param);
  out.int32(p.panel);
  out.real(p.value);
}

void readPart(ArchiveReader& in, AktionsTeil& p) {
  p.name = in.string();
  p.next = in.int32();
  p.param = in.int32();
  p.panel = in.int32();
  p.value = in.real();
}

void writeEvents(ArchiveWriter& out, const std::vector<EreignisEintrag>& events) {
  out.dword(static_cast<std::uint32_t>(events.size()));
  for (const EreignisEintrag& e : events) {
    out.dword(e.code);
    out.dword(static_cast<std::uint32_t>(e.actions.size()));
    for (const AktionsEintrag& a : e.actions) {
      writePart(out, a.then);
      writePart(out, a.otherwise);
      writeTerms(out, a.conditions);
    }
  }
}

void message(int textId, const std::string& path) {
  project::model::showMessage(project::model::Message().text(textId, {path}));
}
}  // namespace

void CFensterliste::WriteWindow(ArchiveWriter& out, const FensterEintrag& w,
                                std::vector<const CImageBuf*>* pictures) const {
  out.string(w.definition);
  writeRect(out, w.rect);
  out.int32(w.number);
  out.dword(w.spare);
  out.dword(w.helpId);
  out.dword(w.colour);
  out.dword(static_cast<std::uint32_t>(w.controls.size()));
  for (const ControlEintrag& c : w.controls) {
    for (std::int32_t v : {c.param, c.panel, static_cast<std::int32_t>(c.kind), c.id}) out.int32(v);
    out.dword(c.helpId);
    out.dword(c.style);
    out.dword(c.exStyle);
    writeRect(out, c.rect);
    out.dword(w.colour);
    out.dword(static_cast<std::uint32_t>(c.combo.size()));
    for (const ComboEintrag& e : c.combo) {
      out.string(e.definition);
      e.value.SerializeValue(out);
    }
    out.string(c.definition);
    writeTerms(out, c.visibility);
    writeEvents(out, c.events);
    writeTerms(out, c.check);
    if (pictures && c.kind == ControlKind::Bitmap) pictures->push_back(c.picture.get());
  }
}

std::string CFensterliste::WindowFileBytes(std::vector<const CImageBuf*>* pictures) const {
  ArchiveWriter out;
  out.int32(mode_);
  out.dword(kFormatVersion);
  out.dword(static_cast<std::uint32_t>(windows_.size()));
  for (const auto& w : windows_) WriteWindow(out, *w, pictures);
  if (maps_ && mode_ == ListMode::kAllPanels) {
    out.byte(0);
    for (const auto& map : *maps_) out.wordMap(map);
  } else if (maps_ && mode_ == ListMode::kOnePanel) {
    std::size_t p = 0;
    while (p < maps_->size() && (*maps_)[p].empty()) ++p;
    if (p == maps_->size()) p = 0;
    out.byte(1);
    out.dword(static_cast<std::uint32_t>(p));
    out.wordMap(p < maps_->size() ? (*maps_)[p] : std::set<std::uint16_t>());
  }
  return out.bytes();
}

std::string CFensterliste::PictureFileBytes(const std::vector<const CImageBuf*>& pictures) {
  ArchiveWriter out;
  out.dword(static_cast<std::uint32_t>(pictures.size()));
  out.dword(0);
  const CImageBuf empty;
  for (const CImageBuf* p : pictures) (p ? *p : empty).Serialize(out);
  return out.bytes();
}

int CFensterliste::WriteBinaryFiles(const std::string& windowFile, const std::string& pictureFile) const {
  std::vector<const CImageBuf*> pictures;
  if (platform::fs::writeAtomic(windowFile, WindowFileBytes(&pictures)) != 0) return MaskResult::kWriteFailed;
  if (pictures.empty() || pictureFile.empty()) return MaskResult::kOk;
  if (platform::fs::writeAtomic(pictureFile, PictureFileBytes(pictures)) == 0) return MaskResult::kOk;
  project::model::showMessage(project::model::Message().literal(kWriteImagesFailed));
  return MaskResult::kWriteFailed;
}

void CFensterliste::ReadControl(ArchiveReader& in, FensterEintrag& window, ControlEintrag& c,
                                std::vector<CImageBuf*>& pictures) {
  const unsigned version = version_;
  c.param = in.int32();
  c.panel = in.int32();
  c.kind = static_cast<ControlKind>(in.int32());
  c.id = in.int32();
  c.helpId = in.dword();
  c.style = in.dword();
  c.exStyle = in.dword();
  c.rect = readRect(in);
  window.colour = in.dword();
  c.combo.resize(in.count(kMinCombo, kMaxCount));
  for (ComboEintrag& e : c.combo) {
    e.definition = in.string();
    e.value.SerializeValue(in, version);
    e.text = ComboText(e.definition);
  }
  c.definition = in.string();
  c.text = ResolveText(c.definition, true, false);
  readTerms(in, version, c.visibility);
  c.events.resize(in.count(kMinEvent, kMaxCount));
  for (EreignisEintrag& e : c.events) {
    e.code = in.dword();
    e.actions.resize(in.count(kMinAction, kMaxCount));
    for (AktionsEintrag& a : e.actions) {
      readPart(in, a.then);
      readPart(in, a.otherwise);
      readTerms(in, version, a.conditions);
      BindAktion(a);
    }
  }
  readTerms(in, version, c.check);
  if (c.kind != ControlKind::Bitmap) return;
  c.picture = std::make_unique<CImageBuf>();
  pictures.push_back(c.picture.get());
}

void CFensterliste::ReadWindow(ArchiveReader& in, FensterEintrag& w, std::vector<CImageBuf*>& pictures) {
  w.definition = in.string();
  w.title = ResolveText(w.definition, false, false);
  w.rect = readRect(in);
  w.number = in.int32();
  w.spare = in.dword();
  w.helpId = in.dword();
  w.colour = in.dword();
  w.controls.resize(in.count(kMinControl, kMaxCount));
  for (ControlEintrag& c : w.controls) ReadControl(in, w, c, pictures);
}

void CFensterliste::ReadMaps(ArchiveReader& in, const std::string& path) {
  const std::uint8_t kind = in.byte();
  if (kind == 0) {
    EnsureMaps();
    for (auto& map : *maps_) in.wordMap(map);
    return;
  }
  if (kind != 1) throw ArchiveError("bad mode byte");
  const std::int32_t p = in.int32();
  EnsureMaps();
  if (p < 0 || p >= panelCount_) throw ArchiveError("bad panel " + path);
  in.wordMap((*maps_)[static_cast<std::size_t>(p)]);
}

int CFensterliste::ReadWindowBytes(std::string_view bytes, const std::string& path,
                                   std::vector<CImageBuf*>& pictures) {
  ArchiveReader in(bytes);
  try {
    const std::int32_t m = in.int32();
    // A file without version has no mode: its first DWORD is the window
    // count, and the list keeps the mode it has, so that writing it again
    // gives a file with a mode that reads back.
    const bool versioned = m < 0;
    const std::uint32_t version = versioned ? in.dword() : 0;
    const std::uint32_t count = versioned ? in.dword() : static_cast<std::uint32_t>(m);
    const bool fits = windows_.empty() || (versioned && m == mode_) ||
                      (mode_ == ListMode::kSummary && m == ListMode::kOnePanel) ||
                      (mode_ == ListMode::kOnePanel && m == ListMode::kSummary);
    if (!fits) {
      mode_ = ListMode::kDidNotFit;
      message(TextId::kWindowFileMismatch, path);
      return MaskResult::kWindowFile;
    }
    if (versioned) mode_ = m;
    version_ = version;
    if (count > kMaxCount || count > in.left() / kMinWindow)
      throw ArchiveError("window count beyond the file");
    for (std::uint32_t i = 0; i < count; ++i) {
      // A window joins the list only when it was read whole.
      auto window = std::make_unique<FensterEintrag>();
      std::vector<CImageBuf*> own;
      ReadWindow(in, *window, own);
      windows_.push_back(std::move(window));
      pictures.insert(pictures.end(), own.begin(), own.end());
    }
    if (!in.atEnd()) ReadMaps(in, path);
  } catch (const ArchiveError&) {
    message(TextId::kWindowFileBad, path);
    return MaskResult::kWindowFile;
  }
  return MaskResult::kOk;
}

int CFensterliste::ReadBinaryFiles(const std::string& windowFile, const std::string& pictureFile,
                                   const std::string& secondPictureFile) {
  std::string bytes;
  const auto found = platform::fs::findExisting(windowFile);
  if (!found || platform::fs::readFile(*found, bytes) != 0) return MaskResult::kWindowFile;
  std::vector<CImageBuf*> pictures;
  if (const int err = ReadWindowBytes(bytes, windowFile, pictures)) return err;
  if (!pictures.empty() && ReadPictureFile(pictureFile, pictures) != 0)
    ReadPictureFile(secondPictureFile, pictures);
  return MaskResult::kOk;
}

int CFensterliste::ReadPictureFile(const std::string& path, const std::vector<CImageBuf*>& pictures) {
  std::string bytes;
  const auto found = path.empty() ? std::nullopt : platform::fs::findExisting(path);
  if (!found) return MaskResult::kPictureFileMissing;
  if (platform::fs::readFile(*found, bytes) != 0)
    return PictureStatus::kFileResultBase + PictureStatus::kException;
  ArchiveReader in(bytes);
  std::uint32_t count = 0;
  try {
    count = in.dword();
    in.dword();
  } catch (const ArchiveError&) {
    return PictureStatus::kFileResultBase + PictureStatus::kException;
  }
  for (CImageBuf* picture : pictures) {
    if (count == 0) break;
    picture->Serialize(in);
    if (const int status = picture->GetStatus()) return PictureStatus::kFileResultBase + status;
    --count;
  }
  return MaskResult::kOk;
}

}  // namespace masks
