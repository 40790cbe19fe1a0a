// Test program. "arg_echo <file> <code> [args...]" writes all its arguments
// after argv[0], each ended by a NUL byte, to <file> and exits with <code>.
// "arg_echo --sleep <ms>" sleeps that long and exits with 0.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--sleep") == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
  }
  if (argc < 3) return 100;
  std::ofstream out(argv[1], std::ios::binary);
  for (int i = 1; i < argc; ++i) out.write(argv[i], static_cast<std::streamsize>(std::strlen(argv[i]) + 1));
  return std::atoi(argv[2]);
}
