// Where the About dialog's two links lead: the author's web site and a mail to the author, on
// the same host that the written HTML documents name.
#pragma once

#include <QString>

#include "engine/html_document.h"

namespace tintra {

inline QString AuthorSiteHost() {
  return QString::fromUtf8(kAuthorSiteHost.data(), static_cast<qsizetype>(kAuthorSiteHost.size()));
}

// "http://www.orvel.net/".
inline QString AuthorSiteUrl() {
  return QStringLiteral("http://") + AuthorSiteHost() + QStringLiteral("/");
}

// The mail domain is the site's host without its "www." label.
inline QString AuthorMailAddress() {
  QString domain = AuthorSiteHost();
  if (domain.startsWith(QStringLiteral("www."))) domain.remove(0, 4);
  return QStringLiteral("orvel@") + domain;
}

inline QString AuthorMailUrl() {
  return QStringLiteral("mailto:") + AuthorMailAddress();
}

// The link texts shown in the dialog; the tooltips show the urls above.
inline QString AuthorSiteTitle() {
  return QString::fromUtf8("Orvel的主页");
}

}  // namespace tintra
