// Writes the man page of tintra-colorize to the file it is given; the build runs it, so the page
// is made from the same text as --help.
#include <fstream>
#include <iostream>

#include "cli/help_text.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tintra-colorize-man OUTPUT\n";
    return 2;
  }
  std::ofstream page(argv[1], std::ios::binary | std::ios::trunc);
  page << tintra::cli::ManPage(TINTRA_VERSION);
  page.close();
  return page ? 0 : 1;
}
