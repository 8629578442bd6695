#include "HtmlText.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace trv {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// Collects text with HTML's whitespace rules: runs of blanks become one,
// block boundaries become line breaks.
class TextSink {
 public:
  void Text(const std::string& s, bool preformatted) {
    for (char c : s) {
      if (preformatted) {
        if (c == '\r') continue;
        if (c == '\n') {
          breaks_ = breaks_ < 1 ? 1 : breaks_;
          FlushBreaks(true);
          continue;
        }
        Put(c);
      } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        space_ = true;
      } else {
        Put(c);
      }
    }
  }
  // 1: a new line; 2: a blank line.
  void Break(int lines) {
    if (lines > breaks_) breaks_ = lines;
    space_ = false;
  }
  // <br>: a second one in a row makes a blank line.
  void LineBreak() {
    breaks_ = breaks_ == 0 ? 1 : 2;
    space_ = false;
  }
  void Space() { space_ = true; }
  const std::string& str() const { return out_; }

 private:
  void Put(char c) {
    FlushBreaks(false);
    if (space_ && !out_.empty() && !AtLineStart()) out_ += ' ';
    space_ = false;
    out_ += c;
  }
  void FlushBreaks(bool evenAtStart) {
    if (breaks_ == 0) return;
    if (!out_.empty() || evenAtStart)
      for (int i = 0; i < breaks_; ++i) out_ += "\r\n";
    breaks_ = 0;
    space_ = false;
  }
  bool AtLineStart() const { return out_.size() >= 1 && out_.back() == '\n'; }

  std::string out_;
  int breaks_ = 0;
  bool space_ = false;
};

struct Tag {
  std::string name;  // lower case
  bool closing = false;
};

// Reads the tag that starts at html[i] == '<'; i ends after its '>'.
// Comments and declarations give an empty name.
Tag ReadTag(const std::string& html, size_t& i) {
  Tag tag;
  if (html.compare(i, 4, "<!--") == 0) {
    size_t end = html.find("-->", i + 4);
    i = end == std::string::npos ? html.size() : end + 3;
    return tag;
  }
  size_t p = i + 1;
  if (p < html.size() && html[p] == '/') {
    tag.closing = true;
    ++p;
  }
  size_t nameStart = p;
  while (p < html.size() && std::isalnum((unsigned char)html[p])) ++p;
  tag.name = Lower(html.substr(nameStart, p - nameStart));
  char quote = 0;
  for (; p < html.size(); ++p) {
    char c = html[p];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  i = p < html.size() ? p + 1 : html.size();
  return tag;
}

// A '<' starts a tag, an end tag, a comment or a declaration only when a
// letter, '/' or '!' follows; otherwise it is text ("a < b").
bool TagStartsAt(const std::string& html, size_t i) {
  if (html[i] != '<' || i + 1 >= html.size()) return false;
  char c = html[i + 1];
  return std::isalpha((unsigned char)c) || c == '/' || c == '!';
}

// The position after the end tag "</name ...>" at or after `from`; the end of
// the text when there is none.
size_t FindEndTag(const std::string& html, size_t from, const std::string& name) {
  std::string lower = Lower(html);
  for (size_t p = lower.find("</" + name, from); p != std::string::npos;
       p = lower.find("</" + name, p + 1)) {
    size_t after = p + 2 + name.size();
    if (after < lower.size() && std::isalnum((unsigned char)lower[after])) continue;
    size_t close = lower.find('>', after);
    return close == std::string::npos ? html.size() : close + 1;
  }
  return html.size();
}

// Characters of the plain-ASCII range; others become a near equivalent or '?'.
std::string DecodeEntity(const std::string& name) {
  struct Named {
    const char* name;
    const char* text;
  };
  static const Named kNamed[] = {
      {"amp", "&"},     {"lt", "<"},      {"gt", ">"},    {"quot", "\""},  {"apos", "'"},
      {"nbsp", " "},    {"copy", "(c)"},  {"reg", "(R)"}, {"trade", "(TM)"}, {"mdash", "-"},
      {"ndash", "-"},   {"hellip", "..."}, {"bull", "-"}, {"middot", "-"}, {"laquo", "<<"},
      {"raquo", ">>"},  {"rarr", "->"},   {"larr", "<-"},
  };
  if (!name.empty() && name[0] == '#') {
    bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const char* digits = name.c_str() + (hex ? 2 : 1);
    char* end = nullptr;
    long code = std::strtol(digits, &end, hex ? 16 : 10);
    if (end == digits || *end) return "";
    if (code == 160) return " ";
    if (code >= 32 && code < 127) return std::string(1, (char)code);
    return "?";
  }
  for (const Named& n : kNamed)
    if (name == n.name) return n.text;
  return "";
}

// Replaces character references; an unknown or unterminated one stays as written.
std::string DecodeText(const std::string& raw) {
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '&') {
      size_t semi = raw.find(';', i + 1);
      if (semi != std::string::npos && semi - i <= 10) {
        std::string decoded = DecodeEntity(raw.substr(i + 1, semi - i - 1));
        if (!decoded.empty()) {
          text += decoded;
          i = semi;
          continue;
        }
      }
    }
    text += raw[i];
  }
  return text;
}

// Trailing blanks of each line and blank lines at the ends go.
std::string Tidy(const std::string& s) {
  std::string out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find("\r\n", start);
    if (end == std::string::npos) end = s.size();
    std::string line = s.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    if (end == s.size()) break;
    out += "\r\n";
    start = end + 2;
  }
  while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  size_t first = 0;
  while (out.compare(first, 2, "\r\n") == 0) first += 2;
  return out.substr(first);
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

}  // namespace

PlainPage HtmlToPlainText(const std::string& html) {
  TextSink body, heading, docTitle;
  TextSink* sink = &body;
  std::string skipping;  // the element whose content is left out
  bool inTitle = false, headingTaken = false, inHeading = false;
  int pre = 0;
  std::vector<int> listNumbers;  // per open list: 0 for <ul>, else the next number

  for (size_t i = 0; i < html.size();) {
    if (!TagStartsAt(html, i)) {
      size_t next = i + 1;
      while (next < html.size() && !TagStartsAt(html, next)) ++next;
      if (skipping.empty()) {
        std::string text = DecodeText(html.substr(i, next - i));
        (inTitle ? &docTitle : sink)->Text(text, pre > 0);
      }
      i = next;
      continue;
    }
    Tag tag = ReadTag(html, i);
    const std::string& n = tag.name;
    if (n.empty()) continue;
    if (!skipping.empty()) {
      if (tag.closing && n == skipping) skipping.clear();
      continue;
    }
    if (!tag.closing && IsOneOf(n, {"script", "style", "textarea"})) {
      // Raw text: nothing in it is a tag until its end tag.
      i = FindEndTag(html, i, n);
      continue;
    }
    if (!tag.closing && IsOneOf(n, {"button", "select", "object", "noscript"})) {
      skipping = n;
      continue;
    }
    if (n == "title") {
      inTitle = !tag.closing;
    } else if (n == "h1" && !headingTaken) {
      if (!tag.closing) {
        inHeading = true;
        sink = &heading;
      } else if (inHeading) {
        inHeading = false;
        headingTaken = true;
        sink = &body;
      }
    } else if (n == "br") {
      sink->LineBreak();
    } else if (n == "li") {
      sink->Break(1);
      if (!tag.closing) {
        if (!listNumbers.empty() && listNumbers.back() > 0)
          sink->Text(std::to_string(listNumbers.back()++) + ". ", true);
        else
          sink->Text("- ", true);
      }
    } else if (n == "ul" || n == "ol") {
      sink->Break(listNumbers.empty() ? 2 : 1);
      if (!tag.closing)
        listNumbers.push_back(n == "ol" ? 1 : 0);
      else if (!listNumbers.empty())
        listNumbers.pop_back();
    } else if (n == "pre") {
      sink->Break(2);
      pre += tag.closing ? (pre > 0 ? -1 : 0) : 1;
    } else if (IsOneOf(n, {"p", "h1", "h2", "h3", "h4", "h5", "h6", "table", "blockquote", "hr",
                           "dl", "address"})) {
      sink->Break(2);
    } else if (IsOneOf(n, {"div", "tr", "dt", "dd", "caption"})) {
      sink->Break(1);
    } else if (n == "td" || n == "th") {
      sink->Space();
    }
  }
  PlainPage page;
  page.title = Trim(headingTaken || !heading.str().empty() ? heading.str() : docTitle.str());
  page.text = Tidy(body.str());
  return page;
}

}  // namespace trv
