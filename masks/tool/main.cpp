/*
 * Passes the arguments after the program name to run and exits with its code.
 */
#include <iostream>

#include "masks/tool/MaskTool.h"

int main(int argc, char** argv) {
  return masks::tool::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
