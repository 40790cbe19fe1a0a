/*
 * Keeps either a heap array of capacity + 1 chars or, at capacity -1, a pointer to one shared
 * empty string, so the text can be read in every state. Allocate and Free set the capacity, while
 * SetText and Assign only fill what is there; the copy operations therefore allocate first.
 */
#include "records/CTextPuffer.h"

#include <cstring>
#include <utility>

// Shared by every empty buffer and written by none.
char CTextPuffer::emptyText[1] = {'\0'};

CTextPuffer::CTextPuffer(const CTextPuffer& other) {
  Allocate(other.capacity);
  Assign(other);
}

CTextPuffer::CTextPuffer(CTextPuffer&& other) noexcept
    : text(std::exchange(other.text, emptyText)), capacity(std::exchange(other.capacity, -1)) {}

CTextPuffer& CTextPuffer::operator=(const CTextPuffer& other) {
  // Without this test Allocate would free the very text that Assign is about to copy.
  if (this == &other) return *this;
  Allocate(other.capacity);
  Assign(other);
  return *this;
}

CTextPuffer& CTextPuffer::operator=(CTextPuffer&& other) noexcept {
  if (this == &other) return *this;
  Free();
  text = std::exchange(other.text, emptyText);
  capacity = std::exchange(other.capacity, -1);
  return *this;
}

CTextPuffer::~CTextPuffer() { Free(); }

void CTextPuffer::Free() {
  // A negative capacity means the shared static text, which must not reach delete[]; capacity 0
  // still owns one byte.
  if (capacity >= 0) delete[] text;
  text = emptyText;
  capacity = -1;
}

void CTextPuffer::Allocate(int newCapacity) {
  Free();
  if (newCapacity < 0) return;
  text = new char[static_cast<std::size_t>(newCapacity) + 1];
  text[0] = '\0';
  capacity = newCapacity;
}

void CTextPuffer::SetText(const char* source) {
  if (capacity < 0 || source == nullptr) return;
  std::size_t length = std::strlen(source);
  if (length > static_cast<std::size_t>(capacity)) length = static_cast<std::size_t>(capacity);
  // memmove, because source may point into this buffer's own text.
  std::memmove(text, source, length);
  text[length] = '\0';
}

void CTextPuffer::Assign(const CTextPuffer& other) {
  if (this == &other) return;
  SetText(other.text);
}
