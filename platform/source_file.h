// A source as the command line holds it: a regular file mapped rather than read (no copy, no
// buffer to fault in and zero, no size limit) unless it is short, any other file or stream read
// to its end within a limit, as before.
//
// A mapped file can shrink while it is mapped (another program truncates it); its pages past
// the new end would then end the process with SIGBUS. Here such pages read as NUL bytes instead
// and Shrank() says so, so that the conversion is refused rather than delivered. A file rewritten
// in place while it is read shows in its size or modification time (ChangedSinceOpened), and
// its conversion is refused too. A regular file that cannot be mapped (those under /sys) is read
// as a stream. Standard input redirected from a regular file is that file, from where its offset
// stands: mapped and guarded the same way.
#pragma once


#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/source_text.h"

// The file status the opening steps share, declared here so that users of this header need not
// include the system header.
struct stat;

namespace tintra::platform {

class SourceFile {
 public:
  SourceFile() = default;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  ~SourceFile();

  // Maps `path` when it is a regular file of more than 64 KiB that can be mapped and guarded;
  // otherwise reads it to its end, refusing more than `stream_limit` bytes (EFBIG) unless it is
  // a regular file that is short or finds every guard taken.
  std::optional<IoError> Open(const std::string& path, std::size_t stream_limit);
  // Reads the stream `fd` to its end, at most `stream_limit` bytes.
  std::optional<IoError> ReadStream(int fd, std::size_t stream_limit);
  // Standard input (`fd`, which stays open): a regular file is taken as Open takes a named one,
  // from its current offset, which is then left at the end of what was taken, as a read would
  // leave it; a pipe, a terminal or a device is read as a stream.
  std::optional<IoError> OpenInput(int fd, std::size_t stream_limit);

  // The bytes as mapped or read, before Prepare changes any of them.
  std::string_view Bytes() const {
    return mapping_ != nullptr ? std::string_view(mapping_, size_) : std::string_view(owned_);
  }

  // The text for the engine (see PrepareSourceText): a view into the mapping where the file
  // needs no change, else into a window made from the mapping as it is read (a large file, see
  // PrepareMappedText) or into a prepared copy.
  SourceText Prepare(EncodingChoice choice = EncodingChoice::Auto, const WindowLayout& layout = {});

  bool Mapped() const { return mapping_ != nullptr; }
  // Lets the system take back the mapped pages before `offset` of the prepared text (they are
  // read again from the file if touched); nothing for a text that is not the mapping itself.
  void ReleaseBefore(std::size_t offset);
  // True when the mapped file became shorter than it was when mapped.
  bool Shrank() const;
  // True when the regular file opened has another size or modification time now than when it
  // was opened; never for a stream.
  bool ChangedSinceOpened() const;

 private:
  void Unmap();
  void ReleaseMappingBefore(std::size_t offset);
  // Takes the regular file `fd` (owned from here on) from byte `offset` of its `status`.
  std::optional<IoError> OpenRegular(int fd, const struct stat& status, std::int64_t offset,
                                     std::size_t stream_limit);

  int fd_ = -1;  // a regular file's, kept open to tell whether the file changed
  std::int64_t opened_size_ = 0;
  std::int64_t opened_modified_ns_ = 0;
  char* mapping_ = nullptr;  // the source's first byte, inside the mapped pages
  std::size_t size_ = 0;
  char* mapped_pages_ = nullptr;  // mmap's offset is whole pages: the mapping may start earlier
  std::size_t mapped_length_ = 0;
  int guard_slot_ = -1;
  std::string owned_;       // the bytes read
  PreparedStore prepared_;  // a mapping's prepared text, when it is not the mapping
  std::string_view text_;   // what Prepare returned
  bool text_is_mapping_ = false;
};

}  // namespace tintra::platform
