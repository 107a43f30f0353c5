// Where the program's messages go: standard error, written straight to its descriptor, or the
// buffer of one conversion in a batch, printed once every earlier conversion's is out.
//
// Not a std::ostream: the first stream of a process builds the C++ library's global locale with
// all its facets, and a program linked to the library's streams sets them up before main. For a
// pasted snippet that was a tenth of the whole run, spent on messages that mostly never come.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tintra::cli {

class MessageOutput {
 public:
  virtual ~MessageOutput() = default;

  MessageOutput& operator<<(std::string_view text) {
    Put(text);
    return *this;
  }
  MessageOutput& operator<<(char c) { return *this << std::string_view(&c, 1); }
  // Numbers are worded by the message functions, in the messages' language; a number here would
  // otherwise turn into a character.
  template <typename Number>
  requires std::is_arithmetic_v<Number> MessageOutput& operator<<(Number) = delete;

  // Sends what is held back, a line not yet ended such as the progress line.
  virtual void Flush() {}

 protected:
  virtual void Put(std::string_view text) = 0;
};

// Messages on a descriptor, a line at a time: a message and its line end go out in one write, so
// that the lines of processes sharing standard error do not mix. What is held at destruction is
// sent then. A message that cannot be written is lost, as with any program's standard error.
class DescriptorMessages final : public MessageOutput {
 public:
  explicit DescriptorMessages(int fd) : fd_(fd) {}
  ~DescriptorMessages() override { Flush(); }
  DescriptorMessages(const DescriptorMessages&) = delete;
  DescriptorMessages& operator=(const DescriptorMessages&) = delete;

  void Flush() override;

 private:
  void Put(std::string_view text) override;

  int fd_;
  std::string held_;
};

// Messages kept in memory, in the order they were written.
class MessageBuffer final : public MessageOutput {
 public:
  const std::string& Text() const { return text_; }
  std::string TakeText() && { return std::move(text_); }

 private:
  void Put(std::string_view text) override { text_ += text; }

  std::string text_;
};

}  // namespace tintra::cli
