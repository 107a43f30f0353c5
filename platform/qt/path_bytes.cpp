#include "platform/qt/path_bytes.h"

#include "platform/edge_pass.h"

namespace tintra::platform {
namespace {

constexpr char16_t kFirstByteMark = 0xDC80;
constexpr char16_t kLastByteMark = 0xDCFF;

bool IsByteMark(QChar c) {
  return c.unicode() >= kFirstByteMark && c.unicode() <= kLastByteMark;
}

}  // namespace

QString PathFromBytes(std::string_view bytes) {
  QString path;
  path.reserve(static_cast<qsizetype>(bytes.size()));
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = at + bytes.size();
  while (at < end) {
    if (*at < 0x80) {
      path.append(QChar(char16_t(*at++)));
      continue;
    }
    const std::size_t length = Utf8SequenceLength(at, end);
    if (length == 0) {
      path.append(QChar(char16_t(kFirstByteMark - 0x80 + *at++)));
      continue;
    }
    path.append(QString::fromUtf8(reinterpret_cast<const char*>(at), static_cast<qsizetype>(length)));
    at += length;
  }
  return path;
}

std::string PathBytes(const QString& path) {
  std::string bytes;
  qsizetype from = 0;
  for (qsizetype at = 0; at <= path.size(); ++at) {
    const bool mark = at < path.size() && IsByteMark(path[at]);
    if (at < path.size() && !mark) continue;
    const QByteArray utf8 = path.mid(from, at - from).toUtf8();
    bytes.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (mark) bytes += static_cast<char>(path[at].unicode() - kFirstByteMark + 0x80);
    from = at + 1;
  }
  return bytes;
}

QString FileUriOfBytes(std::string_view absolute_path) {
  const QByteArray bytes(absolute_path.data(), static_cast<qsizetype>(absolute_path.size()));
  return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

}  // namespace tintra::platform
