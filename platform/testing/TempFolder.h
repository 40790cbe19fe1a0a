#pragma once
// A fresh folder for one test under $TMPDIR (or /tmp), removed with
// everything in it when the object goes.

#include <string>

namespace suite::testing {

class TempFolder {
 public:
  // prefix names the folder ("<prefix>-XXXXXX") so that a leftover shows
  // which test made it.
  explicit TempFolder(const std::string& prefix = "suite-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + rel
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

  // Writes bytes to rel below the folder, creating its folders; returns the
  // full path.
  std::string put(const std::string& rel, const std::string& bytes) const;

 private:
  std::string path_;
};

}  // namespace suite::testing
