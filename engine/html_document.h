// The complete HTML page that file mode writes around the markup.
//
// All of its bytes are in the GB2312 code page, matching the charset the page declares: the
// Chinese product name in the title is stored here as GB2312 bytes, and the output path is
// expected in that code page too.
#pragma once

#include <string>
#include <string_view>

namespace tintra {

// The author's web site, named in every document title and linked from the About dialog.
inline constexpr std::string_view kAuthorSiteHost = "www.orvel.net";

// "<html>" CR LF "<title>" title text " - [" path "]</title>" ... "</body>" CR LF "</html>".
std::string BuildHtmlDocument(std::string_view output_path_gb2312, std::string_view markup);

// The same document in two parts, for building it around markup without a copy: everything
// before the markup, and everything after it.
std::string HtmlDocumentHead(std::string_view output_path_gb2312);
inline constexpr std::string_view kHtmlDocumentTail = "\r\n</body>\r\n</html>";

}  // namespace tintra
