// A file name's bytes as Qt text and back, without loss.
//
// Linux names are bytes. Qt reads them as UTF-8, so a name written in Latin-1 or GBK long ago
// would come back as other bytes and open nothing. Here the UTF-8 stretches of a name become
// their characters, and every other byte a character of its own that is no real character
// (U+DC80 to U+DCFF); the way back gives the very bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace tintra::platform {

QString PathFromBytes(std::string_view bytes);
std::string PathBytes(const QString& path);

// The `file:` URI of an absolute path, its bytes percent-encoded as they are.
QString FileUriOfBytes(std::string_view absolute_path);

}  // namespace tintra::platform
