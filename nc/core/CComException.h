#pragma once
// A failed call of the compiler object: its message (the object's error
// description, else "COM-Error: 0x<HRESULT>") and the HRESULT.

#include "platform/com/Unknown.h"

#include <cstddef>
#include <exception>
#include <string>

namespace nc {

class CComException : public std::exception {
 public:
  // Takes the error information the failed call left on this thread.
  CComException(platform::com::IUnknown* object, platform::com::HRESULT hr);

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }
  platform::com::HRESULT result() const { return hr_; }
  // Copies at most size - 1 bytes, terminated; false when the message is empty.
  bool GetErrorMessage(char* buffer, std::size_t size) const;

 private:
  std::string message_;  // Windows-1252
  platform::com::HRESULT hr_;
};

}  // namespace nc
