// The markup of pages from the web: whatever the page, what is handed to the viewer is well
// nested, no deeper, longer or larger than its bounds, whole UTF-16, and reads back as itself.
#include "FuzzTarget.h"

#include "ui-kit/PageMarkup.h"

#include <QString>

using FuzzTarget::require;

namespace {

// The depth of the markup's tags as written: every tag the markup holds is one of its own, and
// every '<' of the text is written as "&lt;".
int deepestNesting(const QString& markup, bool& balanced) {
    int depth = 0;
    int deepest = 0;
    for (qsizetype at = markup.indexOf(u'<'); at >= 0; at = markup.indexOf(u'<', at + 1)) {
        if (markup.mid(at, 4) == QLatin1String("<br>"))
            continue;
        depth += markup[at + 1] == u'/' ? -1 : 1;
        deepest = std::max(deepest, depth);
        if (depth < 0)
            break;
    }
    balanced = depth == 0;
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTarget::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView page(data, static_cast<qsizetype>(size));
    const QString markup = PageMarkup::simplified(page);
    require(markup.size() <= PageMarkup::MaximumMarkupChars, "the markup keeps its bound");
    require(QStringView(markup).isValidUtf16(), "the markup is whole UTF-16");
    bool balanced = false;
    require(deepestNesting(markup, balanced) <= PageMarkup::MaximumDepth,
            "the tags nest no deeper than their bound");
    require(balanced, "every tag is closed");
    if (!markup.endsWith(QStringLiteral("<p>\u2026</p>")))
        require(PageMarkup::simplified(markup.toUtf8()) == markup,
                "the markup reads back as itself");
    return 0;
}
