#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>

namespace tintra::platform {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (Valid()) ::iconv_close(handle_);
  }
  bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // No transliteration and no skipping: a sequence that does not convert, or one cut short at
  // the end, is a failure.
  std::optional<std::string> Convert(std::string_view input) {
    std::string output(input.size() * 2 + 16, '\0');
    std::size_t used = 0;
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    while (in_left > 0) {
      if (Step(&in, &in_left, output, used) == StepResult::Failed) return std::nullopt;
    }
    // A final call without input writes whatever the shift state still holds back.
    StepResult flushed;
    while ((flushed = Step(nullptr, nullptr, output, used)) == StepResult::Grown) {
    }
    if (flushed == StepResult::Failed) return std::nullopt;
    output.resize(used);
    return output;
  }

 private:
  enum class StepResult { Converted, Grown, Failed };

  // One iconv() call; a full output buffer is grown so that the caller can call again.
  StepResult Step(char** in, std::size_t* in_left, std::string& output, std::size_t& used) {
    char* out = output.data() + used;
    std::size_t out_left = output.size() - used;
    std::size_t result = ::iconv(handle_, in, in_left, &out, &out_left);
    used = output.size() - out_left;
    if (result != static_cast<std::size_t>(-1)) return StepResult::Converted;
    if (errno != E2BIG) return StepResult::Failed;
    output.resize(output.size() * 2);
    return StepResult::Grown;
  }

  iconv_t handle_;
};

std::optional<std::string> ConvertText(const char* to, const char* from, std::string_view text) {
  Converter converter(to, from);
  if (!converter.Valid()) return std::nullopt;
  return converter.Convert(text);
}

}  // namespace

std::optional<std::string> Gb18030FromUtf8(std::string_view utf8) {
  return ConvertText("GB18030", "UTF-8", utf8);
}

std::optional<std::string> Utf8FromGb18030(std::string_view gb) {
  return ConvertText("UTF-8", "GB18030", gb);
}

}  // namespace tintra::platform
