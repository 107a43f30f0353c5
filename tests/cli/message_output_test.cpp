// Messages on standard error's descriptor go out a whole line at a time, and nothing written is
// lost: a line not yet ended waits for its end, an explicit flush or the end of the writer.
#include "cli/message_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace tintra::cli {
namespace {

template <typename T>
concept Writable = requires(MessageOutput& out, T value) {
  out << value;
};
static_assert(Writable<char> && Writable<const char*> && Writable<std::string>);
// A number written as it is would come out as a character, not as its digits.
static_assert(!Writable<int> && !Writable<std::size_t> && !Writable<double>);

// A pipe whose reading end never blocks, to see what has been written so far.
class Pipe {
 public:
  Pipe() {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) ADD_FAILURE() << "no pipe";
    read_ = ends[0];
    write_ = ends[1];
  }
  ~Pipe() {
    ::close(read_);
    ::close(write_);
  }
  int WriteEnd() const { return write_; }
  // Everything readable now; nullopt when nothing is.
  std::optional<std::string> Available() const {
    std::string bytes;
    char chunk[4096];
    for (;;) {
      const ssize_t got = ::read(read_, chunk, sizeof chunk);
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
  }

 private:
  int read_ = -1;
  int write_ = -1;
};

TEST(DescriptorMessages, HoldsALineUntilItsEnd) {
  Pipe pipe;
  DescriptorMessages messages(pipe.WriteEnd());
  messages << "tintra-colorize: " << std::string("a.c") << ": ";
  EXPECT_EQ(pipe.Available(), std::nullopt);
  messages << "cannot read" << '\n';
  EXPECT_EQ(pipe.Available(), "tintra-colorize: a.c: cannot read\n");
  messages << "second\nthird ";
  EXPECT_EQ(pipe.Available(), std::nullopt) << "a line that has not ended waits";
  messages << "line\n";
  EXPECT_EQ(pipe.Available(), "second\nthird line\n");
}

TEST(DescriptorMessages, FlushAndTheEndSendWhatIsHeld) {
  Pipe pipe;
  {
    DescriptorMessages messages(pipe.WriteEnd());
    messages << "\r\033[K"
             << "12 of 40";
    messages.Flush();
    EXPECT_EQ(pipe.Available(), "\r\033[K12 of 40");
    messages.Flush();
    EXPECT_EQ(pipe.Available(), std::nullopt) << "a flush sends nothing twice";
    messages << "last words";
  }
  EXPECT_EQ(pipe.Available(), "last words");
}

TEST(DescriptorMessages, AFailingDescriptorLosesOnlyItsMessages) {
  Pipe pipe;
  DescriptorMessages closed(-1);
  closed << "into nowhere\n";
  closed << "and more";
  closed.Flush();
  DescriptorMessages messages(pipe.WriteEnd());
  messages << "still written\n";
  EXPECT_EQ(pipe.Available(), "still written\n");
}

TEST(MessageBuffer, KeepsEveryPieceInOrder) {
  MessageBuffer buffer;
  MessageOutput& out = buffer;
  out << "first" << ' ' << std::string_view("second\n") << std::string(3, 'x');
  out.Flush();
  EXPECT_EQ(buffer.Text(), "first second\nxxx");
  EXPECT_EQ(std::move(buffer).TakeText(), "first second\nxxx");
}

}  // namespace
}  // namespace tintra::cli
