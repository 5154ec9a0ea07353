#pragma once

#include "document/ClockState.h"
#include "document/TextForms.h"

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

// Reads written PDFs with poppler's command-line tools.
namespace PdfTools {

inline QString run(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString info(const QString& pdf) {
    return run(QStringLiteral("pdfinfo"), {pdf});
}
inline QString text(const QString& pdf) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
}
inline QString fonts(const QString& pdf) {
    return run(QStringLiteral("pdffonts"), {pdf});
}

inline int pageCount(const QString& pdf) {
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// "612 x 792" from "Page size: 612 x 792 pts (letter)".
inline QString pageSize(const QString& pdf) {
    const auto match = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                           .match(info(pdf));
    return match.hasMatch() ? match.captured(1) + QStringLiteral(" x ") + match.captured(2)
                            : QString();
}

// The font lines of pdffonts whose "emb" column says no.
inline QStringList unembeddedFonts(const QString& pdf) {
    QStringList lines = fonts(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList missing;
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // name type [encoding] emb sub uni object ID: emb is the fifth field from the end.
        if (columns.size() >= 6 && columns[columns.size() - 5] != QStringLiteral("yes"))
            missing.append(lines[i]);
    }
    return missing;
}

inline int fontCount(const QString& pdf) {
    return qMax(
        0, static_cast<int>(fonts(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2);
}

// One word of the page as pdftotext -bbox places it: page points, y downward.
struct Word {
    QString text;
    QRectF box;
};

inline std::vector<Word> words(const QString& pdf) {
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" "
                       "yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    std::vector<Word> found;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        found.push_back({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return found;
}

// The page as pdftoppm draws it, without smoothing so that every pixel shows one colour.
// `dotsPerPoint` pixels stand for one point.
inline QImage renderPage(const QString& pdf, int dotsPerPoint) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(72 * dotsPerPoint), QStringLiteral("-aa"),
         QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

inline SegmentRow segment(const QString& description, double seconds,
                          const QString& annotation = {}, bool show = false) {
    SegmentRow row;
    row[SegmentRow::Description] = description;
    row[SegmentRow::Seconds] = TextForms::decimalText(seconds);
    row[SegmentRow::Color] = QStringLiteral("&h0080C0FF");
    row[SegmentRow::TextColor] = QStringLiteral("&h00000000");
    row[SegmentRow::Annotation] = annotation;
    row[SegmentRow::ShowAnnotation] = TextForms::flagText(show);
    row.durationTag = seconds;
    return row;
}

} // namespace PdfTools
