#pragma once
// A text whose capacity is fixed when the buffer is allocated; every text put
// into it is cut to that capacity. Holds the value of a string parameter, so
// the value never grows beyond what the controller accepts.
//
// The member order (text, then capacity) is relied upon by the interface
// libraries, which follow a record's buffer to its text.

#include <cstdint>

class CTextPuffer {
 public:
  CTextPuffer() = default;
  CTextPuffer(const CTextPuffer& other);
  CTextPuffer(CTextPuffer&& other) noexcept;
  // Takes the other buffer's capacity and text (a deep copy, like the copy
  // constructor); records rely on this when they are copied.
  CTextPuffer& operator=(const CTextPuffer& other);
  CTextPuffer& operator=(CTextPuffer&& other) noexcept;
  ~CTextPuffer();

  // Frees the array and returns to the empty state.
  void Free();
  // Frees, then allocates capacity + 1 bytes holding the empty text; a
  // negative capacity leaves the buffer empty.
  void Allocate(int capacity);
  // Copies at most the capacity's worth of text; an empty buffer stays empty.
  void SetText(const char* text);
  // Copies the other buffer's text cut to this buffer's own capacity.
  void Assign(const CTextPuffer& other);

  const char* GetText() const { return text; }
  std::int32_t GetCapacity() const { return capacity; }

 private:
  static char emptyText[1];

  char* text = emptyText;
  std::int32_t capacity = -1;
};
