// The encoding judgement of the text edge beside two detection libraries, on the samples the
// tests use: random short GB2312 comments and UTF-8 comments in several scripts. For each judge
// it prints the share of each kind judged right and the time per sample.
//
// Two figures per library: alone (its answer taken as it is) and as the edge would use it (text
// that is not valid UTF-8 is the code page; on valid UTF-8 a GB answer means the code page and
// any other answer UTF-8), which is the fair comparison.
#include <uchardet.h>
#include <unicode/ucsdet.h>

#include <strings.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/encoding_judgement.h"
#include "platform/source_text.h"
#include "tests/platform/sample_comments.h"

namespace {

using tintra::TextEncoding;

bool NamesGb(const char* name) {
  return name != nullptr && (strncasecmp(name, "GB", 2) == 0);
}

bool NamesUtf8(const char* name) {
  return name != nullptr && strcasecmp(name, "UTF-8") == 0;
}

std::string UchardetName(const std::string& text) {
  uchardet_t detector = uchardet_new();
  uchardet_handle_data(detector, text.data(), text.size());
  uchardet_data_end(detector);
  std::string name = uchardet_get_charset(detector);
  uchardet_delete(detector);
  return name;
}

std::string IcuName(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  UCharsetDetector* detector = ucsdet_open(&status);
  ucsdet_setText(detector, text.data(), static_cast<int32_t>(text.size()), &status);
  const UCharsetMatch* match = ucsdet_detect(detector, &status);
  std::string name = match != nullptr && U_SUCCESS(status) ? ucsdet_getName(match, &status) : "";
  ucsdet_close(detector);
  return name;
}

struct Judge {
  const char* name;
  std::function<TextEncoding(const std::string&)> judge;
};

// A library's name as the edge would use it on valid UTF-8.
std::function<TextEncoding(const std::string&)> AtTheEdge(
    std::function<std::string(const std::string&)> detect) {
  return [detect](const std::string& text) {
    if (!tintra::platform::IsUtf8Text(text)) return TextEncoding::CodePage;
    return NamesGb(detect(text).c_str()) ? TextEncoding::CodePage : TextEncoding::Utf8;
  };
}

// A library's name taken as it is: right only when it names the text's own encoding.
std::function<TextEncoding(const std::string&)> Alone(
    std::function<std::string(const std::string&)> detect) {
  return [detect](const std::string& text) {
    const std::string name = detect(text);
    if (NamesGb(name.c_str())) return TextEncoding::CodePage;
    if (NamesUtf8(name.c_str())) return TextEncoding::Utf8;
    return static_cast<TextEncoding>(-1);
  };
}

}  // namespace

int main() {
  constexpr int kSamples = 100000;
  std::mt19937 random(2026);
  std::vector<std::string> gb, utf8;
  for (int i = 0; i < kSamples; ++i) gb.push_back(tintra::testing::Gb2312CommentLine(random));
  for (int i = 0; i < kSamples; ++i) utf8.push_back(tintra::testing::Utf8CommentLine(random));

  const Judge judges[] = {
      {"edge (own rule)",
       [](const std::string& text) {
         std::string bytes = text;
         return tintra::platform::PrepareSourceText(bytes).encoding;
       }},
      {"edge, valid UTF-8 only",
       [](const std::string& text) {
         return tintra::platform::IsUtf8Text(text) ? TextEncoding::Utf8 : TextEncoding::CodePage;
       }},
      {"uchardet alone", Alone(UchardetName)},
      {"uchardet at the edge", AtTheEdge(UchardetName)},
      {"ICU alone", Alone(IcuName)},
      {"ICU at the edge", AtTheEdge(IcuName)},
  };
  std::printf("%-24s %12s %12s %14s\n", "judge", "GB2312 right", "UTF-8 right", "us per sample");
  for (const Judge& judge : judges) {
    const auto start = std::chrono::steady_clock::now();
    int gb_right = 0, utf8_right = 0;
    for (const std::string& text : gb) gb_right += judge.judge(text) == TextEncoding::CodePage;
    for (const std::string& text : utf8) utf8_right += judge.judge(text) == TextEncoding::Utf8;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-24s %11.3f%% %11.3f%% %14.2f\n", judge.name, 100.0 * gb_right / kSamples,
                100.0 * utf8_right / kSamples, 1e6 * seconds / (2 * kSamples));
  }
}
