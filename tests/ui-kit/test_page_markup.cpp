// The markup of pages from the web: a few plain tags are kept, well nested and never deep; the
// rest is reduced to its text, scripts and styles go, entities stay text, and the result is
// never longer than its bound.
#include "support/HostilePages.h"
#include "support/QtPrinters.h"
#include "ui-kit/PageMarkup.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

using PageMarkup::MaximumBlockChars;
using PageMarkup::MaximumDepth;
using PageMarkup::MaximumListItems;
using PageMarkup::MaximumMarkupChars;
using PageMarkup::simplified;

// Runs pages, held as raw bytes, through simplified and checks the markup that comes back. The
// first test compares it letter for letter with a table of small pages, one rule or edge case to a
// row. The other two also load the markup into a QTextDocument, so that what is measured is the
// tables, blocks and lists Qt really builds from it. Large pages have no expected text: their
// markup is held to the PageMarkup limits, with its nesting counted by depthOf. The tests share no
// state and can run in any order.
struct MarkupCase {
    // Goes into the trace, so a failure names its row.
    const char* name;
    // Bytes with a length, not a C string: the control character row holds a NUL and passes its
    // length of 9, without which the page would end after two bytes.
    QByteArray page;
    // The whole result, so markup added by mistake fails a row as surely as markup lost.
    QString markup;
};

// Writes expected nesting in terms of the limits, so the rows follow when a limit changes. One
// "<ul><li>" opens two tags, hence MaximumDepth / 2 of them; emphasis stands in a paragraph that
// takes one level itself, hence MaximumDepth - 1 of "<b>".
QString repeated(const QString& text, int times) {
    return text.repeated(times);
}

TEST(PageMarkup, KeepsAFewPlainTagsAndTheTextOfTheRest) {
    // Rows about a limit go just past it: MaximumBlockChars + 10 letters must give a full
    // paragraph and one of 10. In the numeric entity row, 65, hex 42, hex 43 and 0068 without its
    // semicolon give ABCD; zero, a surrogate, a number past hex 10FFFF and one too large for an
    // integer each give the replacement character, while the two without digits stay text.
    const MarkupCase cases[] = {
        {"the kept tags",
         "<h1>Quarnix 3.1</h1><h2>New</h2><p>Faster <b>clocks</b>, <i>new</i> <em>colours</em> "
         "and <strong>more</strong>.<br>Next line</p><ol><li>One</li></ol>",
         "<h1>Quarnix 3.1</h1><h2>New</h2><p>Faster <b>clocks</b>, <i>new</i> <em>colours</em> "
         "and <strong>more</strong>.<br>Next line</p><ol><li>One</li></ol>"},
        {"tags in capitals, attributes dropped",
         "<P STYLE=\"color:red\" onclick=\"steal()\" class=x>Hi</P>", "<p>Hi</p>"},
        {"ends left out, as pages do", "<ul><li>One<li>Two</ul><p>A<p>B<h2>C",
         "<ul><li>One</li><li>Two</li></ul><p>A</p><p>B</p><h2>C</h2>"},
        {"a list in an item stays in it", "<ul><li>One<ul><li>Inner</ul><li>Two</ul>",
         "<ul><li>One<ul><li>Inner</li></ul></li><li>Two</li></ul>"},
        {"text outside a block stands in a paragraph", "Plain <b>bold</b> text",
         "<p>Plain <b>bold</b> text</p>"},
        {"and so does emphasis", "<b>Note:</b> text", "<p><b>Note:</b> text</p>"},
        {"an end without its start", "</b>text</p></li>", "<p>text</p>"},
        {"an end closes what opened inside", "<p><b>bold<i>both</p>after",
         "<p><b>bold<i>both</i></b></p><p>after</p>"},
        {"links keep their address and name, nothing else",
         "<a href=\"https://x.example/?a=1&amp;b=2\" title=t name=top onclick=go()>x</a>"
         "<a href='say\"hi'>q</a><a href=plain>p</a>",
         "<p><a href=\"https://x.example/?a=1&amp;b=2\" name=\"top\">x</a>"
         "<a href=\"say&quot;hi\">q</a><a href=\"plain\">p</a></p>"},
        {"an address is kept on links only", "<p href=\"https://x.example/\">p</p>", "<p>p</p>"},
        {"tables become lines of text",
         "<table><tr><td>A</td><td>B</td></tr><tr><th>C</th></tr></table>After",
         "<p>A B </p><p>C </p><p>After</p>"},
        {"blocks become paragraphs, without empty ones", "<div>One</div><div><div>Two</div></div>",
         "<p>One</p><p>Two</p>"},
        {"or lines in an item", "<ul><li><div>One</div><div>Two</div></ul>",
         "<ul><li>One<br>Two</li></ul>"},
        {"inline tags keep words whole", "<span>Qu</span>ar<code>nix</code>", "<p>Quarnix</p>"},
        {"scripts, styles and the title go whole",
         "<head><title>T</title><style>p{color:red}</style></head>"
         "<script>document.write(\"<p>x</p>\")</script><SCRIPT src=a.js/>b</SCRIPT>"
         "<p>Text</p><noscript>Enable</noscript><template><p>t</p></template>",
         "<p>Text</p>"},
        {"a picture's content goes, unless it has none",
         "<p>a<svg/>b<svg><text>x</text></svg>c</p>", "<p>abc</p>"},
        {"comments and declarations go",
         "<!DOCTYPE html><?xml version=\"1.0\"?><!-- <p>hidden</p> --><p>shown</p><!-- open",
         "<p>shown</p>"},
        {"a '<' that starts no tag is text", "a < b <3 c<", "<p>a &lt; b &lt;3 c&lt;</p>"},
        {"entities decoded, then written as text",
         "&lt;script&gt;alert(1)&lt;/script&gt; &amp;amp; &copy;&nbsp;&hellip; &bogus; & x",
         QStringLiteral("<p>&lt;script&gt;alert(1)&lt;/script&gt; &amp;amp; \u00a9\u00a0\u2026 "
                        "&amp;bogus; &amp; x</p>")},
        {"numeric entities, and those that are no character",
         "&#65;&#x42;&#X43;&#0068&#0;&#xD800;&#x110000;&#99999999999999999999;&#;&#x;",
         QStringLiteral("<p>ABCD\ufffd\ufffd\ufffd\ufffd&amp;#;&amp;#x;</p>")},
        {"an entity beyond the basic plane", "&#x1F600;", QStringLiteral("<p>\U0001F600</p>")},
        {"control characters go", QByteArray("a\x01\x00z&#1;b", 9) + "\tc",
         QStringLiteral("<p>azb\tc</p>")},
        {"tags of an endless attribute go", "<p>x</p><a href=\"never closed>y</a>", "<p>x</p>"},
        {"nesting stops at its depth",
         QByteArray("<ul><li>").repeated(1000) + "deep" + QByteArray("</li></ul>").repeated(1000),
         repeated(QStringLiteral("<ul><li>"), MaximumDepth / 2) + QStringLiteral("deep") +
             repeated(QStringLiteral("</li></ul>"), MaximumDepth / 2)},
        {"and emphasis in the paragraph that a list's text opens",
         QByteArray("<ul><li>").repeated(MaximumDepth / 2 - 1) + "<ul><b>x",
         repeated(QStringLiteral("<ul><li>"), MaximumDepth / 2 - 1) +
             QStringLiteral("<ul><p>x</p></ul>") +
             repeated(QStringLiteral("</li></ul>"), MaximumDepth / 2 - 1)},
        {"emphasis too", QByteArray("<b>").repeated(100) + "x",
         QStringLiteral("<p>") + repeated(QStringLiteral("<b>"), MaximumDepth - 1) +
             QStringLiteral("x") + repeated(QStringLiteral("</b>"), MaximumDepth - 1) +
             QStringLiteral("</p>")},
        {"a long paragraph goes on in a new one",
         "<p>" + QByteArray(MaximumBlockChars + 10, 'x') + "</p>",
         QStringLiteral("<p>%1</p><p>%2</p>")
             .arg(QString(MaximumBlockChars, u'x'), QString(10, u'x'))},
        {"a long heading in a paragraph", "<h1>" + QByteArray(MaximumBlockChars + 1, 'x'),
         QStringLiteral("<h1>%1</h1><p>x</p>").arg(QString(MaximumBlockChars, u'x'))},
        {"line breaks count", "<p>" + QByteArray("<br>").repeated(MaximumBlockChars + 1),
         QStringLiteral("<p>%1</p><p><br></p>")
             .arg(repeated(QStringLiteral("<br>"), MaximumBlockChars))},
        {"a long item in a new item", "<ul><li>" + QByteArray(MaximumBlockChars + 1, 'x'),
         QStringLiteral("<ul><li>%1</li><li>x</li></ul>").arg(QString(MaximumBlockChars, u'x'))},
        {"a long list in a new list", "<ol>" + QByteArray("<li>x").repeated(MaximumListItems + 1),
         QStringLiteral("<ol>") + repeated(QStringLiteral("<li>x</li>"), MaximumListItems) +
             QStringLiteral("</ol><ol><li>x</li></ol>")},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT, not ASSERT, so one failing row does not hide those after it.
        EXPECT_EQ(simplified(c.page), c.markup);
    }
}

// How deep the tags of `markup` nest, read as written.
int depthOf(const QString& markup) {
    // Group 1 is the slash of an end tag, group 2 the name; attributes are skipped up to the '>'.
    // A '<' in the text does not count, as the markup writes it as an entity.
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-z0-9]+)[^>]*>"));
    int depth = 0;
    int deepest = 0;
    for (const QRegularExpressionMatch& match : tag.globalMatch(markup)) {
        // A line break has no end tag; counted, each one would leave the depth one too high for
        // good.
        if (match.captured(2) == QLatin1String("br"))
            continue;
        // "<ul><li>x</li></ul>" goes 1, 2, 1, 0, so its deepest is 2.
        depth += match.captured(1).isEmpty() ? 1 : -1;
        deepest = std::max(deepest, depth);
    }
    // A start without its end leaves the sum above 0. The check has to be an EXPECT: ASSERT
    // returns without a value, which a function returning int cannot do.
    EXPECT_EQ(depth, 0) << "every tag is closed";
    return deepest;
}

TEST(PageMarkup, ANestedTablePageBecomesItsText) {
    const QByteArray page = nestedTablePage(50 * 1024, "Deep notes");
    const QString markup = simplified(page);
    EXPECT_EQ(markup, QStringLiteral("<p>Deep notes</p>"));
    QTextDocument document;
    document.setHtml(markup);
    // Qt makes each table a frame within the root frame, so none here means that no table got
    // through.
    EXPECT_EQ(document.rootFrame()->childFrames().size(), 0);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Deep notes"));
}

// The viewer lays out a paragraph, and numbers a list, in time that grows faster than its length:
// what it is handed is short, in short blocks and lists, whatever the page.
TEST(PageMarkup, NoPageGivesMoreThanItsBounds) {
    // One character, but two UTF-16 units in a QString. The two surrogate rows differ by a single
    // leading "x", so a cut after a fixed number of units, odd or even, would split a pair in one
    // of them.
    const QByteArray emoji = QStringLiteral("\U0001F600").toUtf8();
    const struct {
        const char* name;
        QByteArray page;
    } cases[] = {
        {"one word", QByteArray(1024 * 1024, 'x')},
        {"text in a paragraph", "<p>" + QByteArray("word ").repeated(200000)},
        {"characters that are escaped", QByteArray(1024 * 1024, '&')},
        {"line breaks", QByteArray("<br>").repeated(300000)},
        {"directions that alternate", QStringLiteral("\u05d0a").repeated(300000).toUtf8()},
        {"emphasis that alternates", QByteArray("<b>x</b>y").repeated(100000)},
        {"list items", "<ol>" + QByteArray("<li>x").repeated(100000)},
        {"deep lists", QByteArray("<ol><li>").repeated(100000)},
        {"links", QByteArray("<a href=\"https://quarnix.example/x\">a</a>").repeated(30000)},
        {"pairs of surrogates", emoji.repeated(300001)},
        {"pairs of surrogates across the ends of blocks", "x" + emoji.repeated(300001)},
        {"a nested table page", nestedTablePage(4 * 1024 * 1024, "Deep notes")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString markup = simplified(c.page);
        // Counted after escaping: a page of '&' grows fivefold as "&amp;", so a bound on the input
        // alone would not hold this.
        EXPECT_LE(markup.size(), MaximumMarkupChars);
        EXPECT_LE(depthOf(markup), MaximumDepth);
        // Half a surrogate pair, left by a cut in its middle, makes the string invalid.
        EXPECT_TRUE(QStringView(markup).isValidUtf16());
        QTextDocument document;
        document.setHtml(markup);
        int longestBlock = 0;
        int longestList = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // length() counts the block's separator too, so a block of 10 letters gives 11.
            longestBlock = std::max(longestBlock, block.length());
            // Null for a block outside any list. Otherwise count() is of that block's own list, so
            // a long list carried on in a new one is measured as two.
            if (block.textList())
                longestList = std::max(longestList, block.textList()->count());
        }
        EXPECT_LE(longestBlock, MaximumBlockChars + 1); // with the block's end
        EXPECT_LE(longestList, MaximumListItems);
    }
    // Only the end is compared, which keeps the check free of the bound's value. The open
    // paragraph is closed before the ellipsis gets one of its own, so even cut markup stays well
    // nested.
    const QString cut = simplified("<p>" + QByteArray(1024 * 1024, 'x'));
    EXPECT_TRUE(cut.endsWith(QStringLiteral("x</p><p>\u2026</p>"))) << "a cut page says so";
}

} // namespace
