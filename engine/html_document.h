// The complete HTML page that file mode writes around the markup.
//
// All of its bytes are in the source's encoding, matching the charset the page declares: GB2312
// for code-page text (the Chinese product name in the title is stored here as GB2312 bytes),
// UTF-8 for a UTF-8 source. The output path is expected in the same encoding; what of it is not
// is replaced visibly in the title, and "&", "<", ">" in it are written as entities.
#pragma once

#include <string>
#include <string_view>

#include "engine/text_encoding.h"

namespace tintra {

// The author's web site, named in every document title and linked from the About dialog.
inline constexpr std::string_view kAuthorSiteHost = "www.orvel.net";

// "<html>" CR LF "<title>" title text " - [" path "]</title>" ... "</body>" CR LF "</html>".
std::string BuildHtmlDocument(std::string_view output_path, std::string_view markup,
                              TextEncoding encoding = TextEncoding::CodePage);

// The same document in two parts, for building it around markup without a copy: everything
// before the markup, and everything after it.
std::string HtmlDocumentHead(std::string_view output_path,
                             TextEncoding encoding = TextEncoding::CodePage);
inline constexpr std::string_view kHtmlDocumentTail = "\r\n</body>\r\n</html>";

}  // namespace tintra
