#pragma once
// The undecoded bytes of a picture file with its name and a status, as kept
// in the picture file of a mask family. Only BMP, PICT and JPEG pictures
// are taken; the status says why a picture was not.

#include <cstddef>
#include <cstdint>
#include <string>

namespace masks {

class ArchiveReader;
class ArchiveWriter;

class CImageBuf {
 public:
  CImageBuf() = default;
  CImageBuf(const CImageBuf&) = default;
  CImageBuf& operator=(const CImageBuf&) = default;

  void Clear();
  void Copy(const CImageBuf& other) { *this = other; }
  // True when the file was read and is a picture we take; sets the status.
  bool ReadFile(const std::string& path);
  bool LoadFile(const std::string& path, int& status);
  // The status, reset to 0 by the call.
  int GetStatus();
  bool IsValid() const { return !bytes_.empty() && status_ == 0; }

  // The picture file's record: name, DWORD 0, DWORD count, the bytes.
  void Serialize(ArchiveWriter& out) const;
  // Loading never throws: a short or hostile record clears the picture and
  // sets the status.
  void Serialize(ArchiveReader& in);

  const std::string& bytes() const { return bytes_; }
  std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
  const std::string& name() const { return name_; }
  void setBytes(std::string bytes, std::string name);

 private:
  std::string bytes_;
  int status_ = 0;
  std::string name_;
};

// 1 BMP, 2 PICT, 4 JPEG, 0 anything else (GIF included).
int GetImageType(const void* bytes, std::size_t count);
bool IsBmp(const void* bytes, std::size_t count);
bool IsPict(const void* bytes, std::size_t count);
bool IsGif(const void* bytes, std::size_t count);
bool IsJpeg(const void* bytes, std::size_t count);
// The language text of a status (empty for 0 and unknown ones).
std::string GetImageErrorText(int status);

}  // namespace masks
