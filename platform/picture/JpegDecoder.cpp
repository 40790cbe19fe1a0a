// JPEG through libjpeg's 6b interface. The library reports fatal errors by
// calling error_exit, which must not return: we jump back to the decode
// call, where only plain data lives, so no destructor is skipped.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/picture/Picture.h"

namespace platform::picture {

namespace {
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr) {}  // warnings are not shown

// Reads the rows into out; false when the picture is too large.
bool readRows(jpeg_decompress_struct& info, RgbImage& out, JSAMPLE* row) {
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {row};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < out.width; ++x) out.set(x, y, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
  }
  return true;
}

// Plain data only between setjmp and longjmp.
int decodeInto(const std::string& bytes, RgbImage& out, std::vector<JSAMPLE>& row, ErrorManager& err) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = onError;
  err.base.output_message = onMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return DecodeCode::kMalformed;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (static_cast<std::int64_t>(info.output_width) * info.output_height > kMaxPixels ||
      info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return DecodeCode::kTooLarge;
  }
  out.resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  row.resize(static_cast<std::size_t>(info.output_width) * 3);
  readRows(info, out, row.data());
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return 0;
}
}  // namespace

DecodeResult decodeJpeg(const std::string& bytes, RgbImage& out) {
  ErrorManager err{};
  std::vector<JSAMPLE> row;
  const int code = decodeInto(bytes, out, row, err);
  if (code == 0) return DecodeResult{true, 0, {}};
  if (code == DecodeCode::kTooLarge) return decodeFailure(code, "JPEG too large");
  return decodeFailure(code, err.message);
}

}  // namespace platform::picture
