#pragma once
// Recording file filters: one class per file format, chosen by the file's
// extension, reading into and writing from a curve set. A read that fails
// leaves the set's curves as they were; a write replaces the file whole or
// not at all.

#include <memory>
#include <string>
#include <vector>

namespace viewer {

class TKurve;
class TKurven;

class TGrafikfilter {
 public:
  TGrafikfilter(TKurven& kurven, std::string dateiname);
  virtual ~TGrafikfilter();
  TGrafikfilter(const TGrafikfilter&) = delete;
  TGrafikfilter& operator=(const TGrafikfilter&) = delete;

  virtual void Lesen() = 0;
  virtual void Schreiben() = 0;

  const std::string& Dateiname() const { return dateiname_; }

 protected:
  // Refuses a file whose time base does not match the curves already open.
  void pruefeHinzuladen(int werteanzahl, double zeitabstand) const;
  // Hands the curves read to the set; an empty set takes the file's time base.
  void uebernehmen(std::vector<std::unique_ptr<TKurve>> gelesen, int werteanzahl, double zeitabstand,
                   double triggerzeit);
  void dateiSchreiben(const std::string& path, const std::string& bytes) const;
  [[noreturn]] void cannotOpen() const;

  TKurven& kurven_;
  std::string dateiname_;
};

// A file name's extension with its dot, in capitals (".GRA"); empty without one.
std::string upperExtension(const std::string& path);
std::unique_ptr<TGrafikfilter> CreateFilter(TKurven& kurven, const std::string& dateiname);
void LoadRecording(TKurven& kurven, const std::string& dateiname);
void SaveRecording(TKurven& kurven, const std::string& dateiname);

}  // namespace viewer
