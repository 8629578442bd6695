/*
 * Feeds literal HTML strings to HtmlToPlainText and compares the returned title or text exactly,
 * so one extra space or line break fails a case. Line breaks are expected as CR LF, whatever the
 * input used. No state passes between the tests; each call stands alone.
 */
#include "HtmlText.h"

#include <gtest/gtest.h>

using trv::HtmlToPlainText;

TEST(HtmlText, TitleIsTheFirstHeadingElseTheDocumentTitle) {
  auto page = HtmlToPlainText(
      "<html><head><title>Doc</title><style>p{color:red}</style></head>"
      "<body><h1>Trevalis &amp; you</h1><p>Hello</p><h1>Second</h1></body></html>");
  // The heading that became the title is missing from the text below, while the second h1 stays
  // there as an ordinary block.
  EXPECT_EQ(page.title, "Trevalis & you");
  EXPECT_EQ(page.text, "Hello\r\n\r\nSecond");

  EXPECT_EQ(HtmlToPlainText("<title> Only\n title </title><p>x</p>").title, "Only title");
  EXPECT_EQ(HtmlToPlainText("<p>x</p>").title, "");
}

TEST(HtmlText, BlocksListsAndWhitespace) {
  struct Case {
    const char* html;
    const char* text;
  } cases[] = {
      {"<p>one\n   two</p><p>three</p>", "one two\r\n\r\nthree"},
      {"a<br>b<br><br>c", "a\r\nb\r\n\r\nc"},
      {"<p>Buttons:</p><ul><li>Favourites</li><li>Recent\n</li></ul><p>End</p>",
       "Buttons:\r\n\r\n- Favourites\r\n- Recent\r\n\r\nEnd"},
      {"<ol><li>Open<li>Click</ol>", "1. Open\r\n2. Click"},
      {"<ul><li>a<ul><li>b</li></ul></li></ul>", "- a\r\n- b"},
      {"<table><tr><td>Ctrl</td><td>F</td></tr><tr><td>x</td></tr></table>", "Ctrl F\r\nx"},
      {"<pre>a  b\n  c</pre>", "a  b\r\n  c"},
      {"<div>x</div><div>y</div>", "x\r\ny"},
      {"  <p>  </p>  <p> z </p> ", "z"},
      {"<p>1 < 2 and 3 > 2</p>", "1 < 2 and 3 > 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlToPlainText(c.html).text, c.text) << c.html;
}

TEST(HtmlText, LeavesOutScriptsCommentsAndControls) {
  // The button's title attribute holds a quoted '>'. A tag scan that ended at the first '>' would
  // let " b'>Hide" into the text.
  auto page = HtmlToPlainText(
      "<!DOCTYPE html><!-- a <p>comment</p> --><p>Keep</p>"
      "<script>if (a < b) document.write('<p>no</p>');</script>"
      "<button id=\"ButtonOK\" title='a > b'>Hide</button><p>this</p>");
  EXPECT_EQ(page.text, "Keep\r\n\r\nthis");
}

TEST(HtmlText, CharacterReferences) {
  // The plain space and the &nbsp; after &copy; come out as one space, so the reference is decoded
  // before whitespace is collapsed.
  EXPECT_EQ(HtmlToPlainText("a&lt;b&gt;c &quot;d&quot; &#65;&#x42; &copy; &nbsp;x").text,
            "a<b>c \"d\" AB (c) x");
  // Unknown, unterminated or out-of-range references are shown, never dropped.
  EXPECT_EQ(HtmlToPlainText("&bogus; &amp &#9731; AT&T").text, "&bogus; &amp ? AT&T");
}

TEST(HtmlText, BrokenMarkupEnds) {
  EXPECT_EQ(HtmlToPlainText("<p>open <b unterminated").text, "open");
  EXPECT_EQ(HtmlToPlainText("x <!-- never closed").text, "x");
  EXPECT_EQ(HtmlToPlainText("<script>never closed <p>y</p>").text, "");
  EXPECT_EQ(HtmlToPlainText("").text, "");
}
