/*
 * Fills a picture buffer from a file on disk or from an archive record, and writes it back as such
 * a record. Both ways of loading clear the buffer first and take the bytes only once the size has
 * passed its checks; the file path also asks GetImageType whether the format is accepted. A
 * failure leaves its reason in status_, which GetStatus hands out once and GetImageErrorText turns
 * into a message.
 */
#include "masks/core/CImageBuf.h"

#include <fstream>
#include <new>

#include "masks/core/Archive.h"
#include "masks/core/MaskConstants.h"
#include "platform/fs/Fs.h"
#include "platform/picture/PictureType.h"
#include "project/model/Messages.h"

namespace masks {

namespace {
using platform::picture::PictureType;

PictureType typeOf(const void* bytes, std::size_t count) {
  return platform::picture::detectPictureType(static_cast<const unsigned char*>(bytes), count);
}

// Both kinds of slash count as separators, so "bilder\a/b.bmp" gives "b.bmp". A path without one
// is returned whole, and one that ends in a separator gives an empty name.
std::string fileNameOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void CImageBuf::Clear() {
  bytes_.clear();
  // clear() alone keeps the capacity; this asks for the memory of a large picture to be given
  // back.
  bytes_.shrink_to_fit();
  status_ = 0;
  name_.clear();
}

void CImageBuf::setBytes(std::string bytes, std::string name) {
  bytes_ = std::move(bytes);
  name_ = std::move(name);
  status_ = 0;
}

bool CImageBuf::ReadFile(const std::string& path) {
  Clear();
  if (path.empty()) return false;
  // Set before the file is opened, so a failed read still leaves the name next to the status.
  name_ = fileNameOf(path);
  const auto found = platform::fs::findExisting(path);
  // Opening at the end lets tellg() below give the length; binary mode keeps the bytes from being
  // translated.
  std::ifstream in(found ? *found : path, std::ios::binary | std::ios::ate);
  if (!in) {
    status_ = PictureStatus::kCannotOpen;
    return false;
  }
  const std::streamoff length = in.tellg();
  // tellg() gives -1 on failure, so that case and an empty file end here, before the length is
  // cast to an unsigned type.
  if (length <= 0) {
    status_ = PictureStatus::kShortRead;
    return false;
  }
  if (static_cast<std::uint64_t>(length) > kMaxPictureBytes) {
    status_ = PictureStatus::kTooLarge;
    return false;
  }
  std::string bytes(static_cast<std::size_t>(length), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), length)) {
    status_ = PictureStatus::kShortRead;
    return false;
  }
  if (GetImageType(bytes.data(), bytes.size()) == 0) {
    status_ = PictureStatus::kUnknownType;
    return false;
  }
  // The bytes are stored only after the last check. Until then bytes_ is empty, so IsValid stays
  // false after a failure even when GetStatus has already reset the status.
  bytes_ = std::move(bytes);
  return true;
}

// The status moves to the caller: a later GetStatus returns 0 until something sets it again.
bool CImageBuf::LoadFile(const std::string& path, int& status) {
  const bool ok = ReadFile(path);
  status = GetStatus();
  return ok;
}

int CImageBuf::GetStatus() {
  const int s = status_;
  status_ = 0;
  return s;
}

void CImageBuf::Serialize(ArchiveWriter& out) const {
  out.string(name_);
  out.dword(0);
  out.dword(size());
  out.raw(bytes_);
}

void CImageBuf::Serialize(ArchiveReader& in) {
  Clear();
  try {
    name_ = in.string();
    // The writer puts a 0 here; the value is not used but has to be read to reach the count.
    in.dword();
    const std::uint32_t n = in.dword();
    // A record without bytes is accepted: the name stays and the status is 0, but IsValid is
    // false.
    if (n == 0) return;
    // Both limits are tested before raw() is called, so a wrong count cannot ask for up to 4 GB.
    // These two returns keep the name, while the exception paths drop it.
    if (n > kMaxPictureBytes) {
      status_ = PictureStatus::kTooLarge;
      return;
    }
    if (n > in.left()) {
      status_ = PictureStatus::kShortRead;
      return;
    }
    bytes_ = in.raw(n);
  } catch (const ArchiveError&) {
    // Clear also sets the status to 0, so the error has to be assigned after it.
    Clear();
    status_ = PictureStatus::kException;
  } catch (const std::bad_alloc&) {
    Clear();
    status_ = PictureStatus::kTooLarge;
  }
}

// GIF falls into the default although IsGif recognises it, and so ReadFile refuses a GIF with
// kUnknownType.
int GetImageType(const void* bytes, std::size_t count) {
  switch (typeOf(bytes, count)) {
    case PictureType::Bmp:
      return 1;
    case PictureType::Pict:
      return 2;
    case PictureType::Jpeg:
      return 4;
    default:
      return 0;
  }
}

bool IsBmp(const void* bytes, std::size_t count) { return typeOf(bytes, count) == PictureType::Bmp; }
bool IsPict(const void* bytes, std::size_t count) { return typeOf(bytes, count) == PictureType::Pict; }
bool IsGif(const void* bytes, std::size_t count) { return typeOf(bytes, count) == PictureType::Gif; }
bool IsJpeg(const void* bytes, std::size_t count) { return typeOf(bytes, count) == PictureType::Jpeg; }

std::string GetImageErrorText(int status) {
  switch (status) {
    case PictureStatus::kCannotOpen:
      return project::model::textById(TextId::kPictureCannotOpen);
    case PictureStatus::kException:
    case PictureStatus::kShortRead:
      return project::model::textById(TextId::kPictureRead);
    case PictureStatus::kUnknownType:
      return project::model::textById(TextId::kPictureType);
    case PictureStatus::kTooLarge:
      return project::model::textById(TextId::kPictureTooLarge);
    default:
      return {};
  }
}

}  // namespace masks
