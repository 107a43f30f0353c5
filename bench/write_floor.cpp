// The least a conversion to a file can cost: map the source, and write a new file of the
// output's size through a 1 MiB buffer filled from the source's bytes, with no transform.
//
//   write_floor [--reserve] SOURCE OUTPUT BYTES
//
// Measured beside tintra-colorize on the same source with BYTES the size of its output, the
// ratio says how far the conversion is from the cost of reading and writing alone. --reserve
// asks the file system for BYTES up front (fallocate) before the first write, to see what a
// reservation is worth on the file system the output lives on.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

int Fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "write_floor: %s %s: %s\n", what, name.c_str(), std::strerror(errno));
  return 1;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Fills `block` from the source, starting again at its beginning when it runs out, so every
// output byte is a byte read from the mapping, as a conversion reads it.
void Fill(char* block, std::size_t size, std::string_view source, std::size_t& at) {
  std::size_t filled = 0;
  while (filled < size) {
    if (at == source.size()) at = 0;
    std::size_t piece = std::min(size - filled, source.size() - at);
    std::memcpy(block + filled, source.data() + at, piece);
    filled += piece;
    at += piece;
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool reserve = false;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "--reserve") {
    reserve = true;
    first = 2;
  }
  if (argc - first != 3) {
    std::fprintf(stderr, "usage: write_floor [--reserve] SOURCE OUTPUT BYTES\n");
    return 2;
  }
  const std::string source_name = argv[first];
  const std::string output_name = argv[first + 1];
  const std::size_t bytes = std::strtoull(argv[first + 2], nullptr, 10);

  int in = ::open(source_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail("cannot open", source_name);
  struct stat status {};
  if (::fstat(in, &status) != 0) return Fail("cannot read", source_name);
  const auto source_size = static_cast<std::size_t>(status.st_size);
  if (source_size == 0 && bytes > 0) {
    std::fprintf(stderr, "write_floor: %s is empty\n", source_name.c_str());
    return 1;
  }
  void* mapped =
      source_size > 0 ? ::mmap(nullptr, source_size, PROT_READ, MAP_PRIVATE, in, 0) : nullptr;
  if (mapped == MAP_FAILED) return Fail("cannot map", source_name);
  const std::string_view source(static_cast<const char*>(mapped), source_size);

  int out = ::open(output_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) return Fail("cannot create", output_name);
  if (reserve && bytes > 0 && ::fallocate(out, 0, 0, static_cast<off_t>(bytes)) != 0) {
    return Fail("cannot reserve space for", output_name);
  }
  std::unique_ptr<char[]> block(new char[kBlock]);
  std::size_t at = 0;
  for (std::size_t left = bytes; left > 0;) {
    const std::size_t size = std::min(left, kBlock);
    Fill(block.get(), size, source, at);
    if (!WriteAll(out, block.get(), size)) return Fail("cannot write", output_name);
    left -= size;
  }
  if (::close(out) != 0) return Fail("cannot close", output_name);
  return 0;
}
