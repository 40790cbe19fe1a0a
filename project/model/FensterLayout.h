#pragma once
// Per-window layout of a window family (rectangle, active mark, scroll
// position, maximised position, show state), kept in an INI file of the
// controller folder.

#include <list>
#include <string>

namespace project::model {

struct LayoutRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct LayoutPoint {
  int x = -1;
  int y = -1;
};

inline constexpr int kUseDefault = static_cast<int>(0x80000000u);

struct FensterLayoutEintrag {
  LayoutRect rect{kUseDefault, kUseDefault, 0, 0};
  int aktiv = 0;
  LayoutPoint scroll{-1, -1};
  LayoutPoint mpos{-1, -1};
  int show = 0;
  int id = 0;
};

class CFensterLayout {
 public:
  virtual ~CFensterLayout() = default;

  bool SetGroesse(int window, int left, int top, int right, int bottom);
  LayoutRect GetGroesse(int window) const;
  bool SetShow(int window, int state);
  int GetShow(int window) const;
  bool SetAktiv(int window);
  void ClearAktiv();
  int GetAktiv(int window) const;
  bool SetSPosX(int window, int x);
  int GetSPosX(int window) const;
  bool SetSPosY(int window, int y);
  int GetSPosY(int window) const;
  bool SetMPos(int window, int x, int y);
  LayoutPoint GetMPos(int window) const;

  const std::list<FensterLayoutEintrag>& Entries() const { return m_entries; }

 private:
  friend int ReadLayout(CFensterLayout&, const std::string&, const std::string&, const std::string&);
  FensterLayoutEintrag* find(int window);
  const FensterLayoutEintrag* find(int window) const;
  // The entry, created with the defaults for numbers below 1000 (or any
  // number when anyNumber); nullptr when none may be created.
  FensterLayoutEintrag* entryFor(int window, bool anyNumber, bool& existed);

  std::list<FensterLayoutEintrag> m_entries;
};

// 0 read (or nothing to read), 1 file missing, 27 a value had the wrong form.
int ReadLayout(CFensterLayout& layout, const std::string& iniPath, const std::string& countKey,
               const std::string& prefix);
// 0 written, 27 writing failed.
int WriteLayout(const CFensterLayout& layout, const std::string& iniPath, const std::string& countKey,
                const std::string& prefix);

}  // namespace project::model
