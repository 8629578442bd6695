// The text of an HTML page for a window that cannot show HTML: the header
// panel shows its pages this way where no HTML engine is installed. OS-free.
//
// Handles what simple pages hold: headings, paragraphs, line breaks, lists,
// tables, <pre>, comments and character references. Scripts, styles, the
// head and form controls (buttons among them) are left out.
#pragma once
#include <string>

namespace trv {

struct PlainPage {
  std::string title;  // the first <h1>, else the <title>; empty when neither
  std::string text;   // the rest of the body; lines end in "\r\n", one blank line between blocks
};

PlainPage HtmlToPlainText(const std::string& html);

}  // namespace trv
