// Random one-line sources whose only non-ASCII text is a short comment: the kind of file on
// which telling GB2312 from UTF-8 is hardest, since there is little text to go by.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace tintra::testing {

inline const std::vector<std::string>& CodeLines() {
  static const std::vector<std::string> lines = {"int x = 1;",
                                                 "return a + b;",
                                                 "for (i = 0; i < n; ++i)",
                                                 "",
                                                 "x = y;",
                                                 "if (p == NULL) return -1;",
                                                 "mov eax, [ebx+4]",
                                                 "#define MAX 16",
                                                 "} else {",
                                                 "char *s = \"ok\";",
                                                 "count++;",
                                                 "void f(void);"};
  return lines;
}

inline const std::vector<std::string>& AsciiWords() {
  static const std::vector<std::string> words = {"value", "x",   "tmp1", "buffer", "0",
                                                 "n+1",   "ptr", "API",   "42",     "size_t"};
  return words;
}

// Code, then a comment of 1 to 8 characters drawn evenly from GB2312's 3,755 level-1 Chinese
// characters (rows B0 to D7), now and then with an ASCII word among them.
inline std::string Gb2312CommentLine(std::mt19937& random) {
  std::string line = CodeLines()[random() % CodeLines().size()];
  line += random() % 2 == 0 ? " // " : " /* ";
  const int characters = 1 + static_cast<int>(random() % 8);
  const int word_before = random() % 4 == 0 ? static_cast<int>(random() % characters) : -1;
  for (int i = 0; i < characters; ++i) {
    if (i == word_before) line += " " + AsciiWords()[random() % AsciiWords().size()] + " ";
    const auto index = static_cast<unsigned>(random() % 3755);
    line += static_cast<char>(0xB0 + index / 94);
    line += static_cast<char>(0xA1 + index % 94);
  }
  return line + "\n";
}

// Words of several scripts as UTF-8: Chinese, Japanese, Cyrillic and Latin with accents.
inline const std::vector<std::vector<std::string>>& Utf8Words() {
  static const std::vector<std::vector<std::string>> words = {
      {"中文", "注释", "函数", "变量", "初始化", "返回值", "学习", "时间", "数组", "指针", "循环",
       "错误", "文件", "内存", "线程", "小时", "同时", "之前"},
      {"テスト", "関数", "変数", "初期化", "ファイル", "こんにちは", "配列", "処理", "日本語",
       "メモリ", "ありがとう", "エラー", "です", "ます"},
      {"привет", "мир", "функция", "переменная", "файл", "ошибка", "память", "массив", "да", "нет",
       "строка", "Значение", "Проверка", "цикл", "сила", "для", "это", "Москва"},
      {"café", "Größe", "naïve",  "señor",  "über",   "Ärger",  "façade",  "résumé",
       "déjà", "año",   "prüfen", "Müller", "crème",  "Straße", "à",       "été",
       "São",  "ação",  "Łódź",   "český",  "Zürich", "hôtel",  "fiancée", "Ångström"},
  };
  return words;
}

// Code, then a comment of 1 to 3 words of one script, now and then with an ASCII word too.
inline std::string Utf8CommentLine(std::mt19937& random) {
  std::string line = CodeLines()[random() % CodeLines().size()];
  line += random() % 2 == 0 ? " // " : " /* ";
  const std::vector<std::string>& script = Utf8Words()[random() % Utf8Words().size()];
  const int words = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < words; ++i) {
    if (i > 0) line += " ";
    if (random() % 4 == 0) line += AsciiWords()[random() % AsciiWords().size()] + " ";
    line += script[random() % script.size()];
  }
  return line + "\n";
}

}  // namespace tintra::testing
