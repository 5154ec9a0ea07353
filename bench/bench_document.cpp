// Reading and writing clock documents of 10 to 10,000 segments, with and without a logo of
// about 150 KB, beside `xmllint --noout` on the same files as a yardstick for the reading.
#include "document/ClockReader.h"
#include "document/ClockState.h"
#include "document/ClockWriter.h"
#include "document/TextForms.h"
#include "document/Uuencode.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// A noisy picture does not compress: about 150 KB of PNG.
QByteArray logoPng() {
    QImage image(222, 222, QImage::Format_RGB32);
    QRandomGenerator noise(1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, noise.generate() | 0xFF000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void fillClock(ClockState& clock, int segments, bool withLogo) {
    std::vector<SegmentRow> rows(segments);
    for (int i = 0; i < segments; ++i) {
        SegmentRow& row = rows[i];
        const qlonglong seconds = 5 + i % 120;
        row.durationTag = QVariant::fromValue(seconds);
        row[SegmentRow::Seconds] = QString::number(seconds);
        row[SegmentRow::Duration] = TextForms::durationText(static_cast<double>(seconds));
        row[SegmentRow::Description] = QStringLiteral("Segment %1 <news & weather>").arg(i + 1);
        row[SegmentRow::Color] = TextForms::colorText(QColor::fromHsv((i * 37) % 360, 90, 240));
        row[SegmentRow::ShowAnnotation] = i % 2 ? QStringLiteral("True") : QStringLiteral("False");
        row[SegmentRow::Annotation] = QStringLiteral("Read the \"live\" copy\nthen hand over");
        row[SegmentRow::Notes] = QStringLiteral("Producer's note %1").arg(i);
        row[SegmentRow::TextColor] = QStringLiteral("&h00000000");
    }
    ClockDocument document{.name = QStringLiteral("Benchmark & Co"),
                           .clockFont = cmFont(QStringLiteral("Arial"), 0, 12),
                           .annotationFont = cmFont(QStringLiteral("Arial"), 0, 10),
                           .rows = std::move(rows)};
    if (withLogo) {
        document.logoPath = QStringLiteral("/home/someone/logo.png");
        document.pictureData = Uuencode::encode(logoPng(), QStringLiteral("logo.png"), 493);
    }
    clock.takeDocument(std::move(document));
}

QTemporaryDir& workDir() {
    static QTemporaryDir dir;
    return dir;
}

// The document for a case, written once and kept for the reading and xmllint runs.
QString documentFile(int segments, bool withLogo) {
    static std::map<std::pair<int, bool>, QString> files;
    auto& file = files[{segments, withLogo}];
    if (file.isEmpty()) {
        ClockState clock;
        fillClock(clock, segments, withLogo);
        file = workDir().filePath(
            QStringLiteral("clock-%1%2.clock").arg(segments).arg(withLogo ? "-logo" : ""));
        ClockWriter writer;
        if (!writer.writeFile(clock, file))
            qFatal("cannot write %s", qPrintable(file));
    }
    return file;
}

void setCounters(benchmark::State& state, const QString& file) {
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
    state.SetComplexityN(state.range(0));
}

void BM_ReadDocument(benchmark::State& state) {
    const QString file = documentFile(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        ClockState clock;
        std::optional<ClockDocument> document = ClockReader().readFile(file);
        if (!document)
            state.SkipWithError("document refused");
        else
            clock.takeDocument(std::move(*document));
        benchmark::DoNotOptimize(clock.iRunningTime());
    }
    setCounters(state, file);
}

// Only the XML and the state, into memory: what a save costs before the disk.
void BM_WriteDocumentToMemory(benchmark::State& state) {
    ClockState clock;
    fillClock(clock, static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ClockWriter writer;
        writer.write(clock, &buffer);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetComplexityN(state.range(0));
}

// The whole save: XML, temporary file, flush to disk and rename over the old file.
void BM_WriteDocumentFile(benchmark::State& state) {
    ClockState clock;
    fillClock(clock, static_cast<int>(state.range(0)), state.range(1) != 0);
    const QString file = workDir().filePath(QStringLiteral("written.clock"));
    for (auto _ : state) {
        ClockWriter writer;
        if (!writer.writeFile(clock, file))
            state.SkipWithError("write failed");
    }
    setCounters(state, file);
}

// The yardstick: libxml2's parser as a separate process on the same file. The wall time
// includes starting the process; the "parse_ms" counter is xmllint's own parsing time
// (its --timing report), the fairer comparison with the reading.
void BM_XmllintNoout(benchmark::State& state) {
    const QString file = documentFile(static_cast<int>(state.range(0)), state.range(1) != 0);
    const QRegularExpression parsing(QStringLiteral("Parsing took (\\d+) ms"));
    double parseMilliseconds = 0;
    for (auto _ : state) {
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"),
                      {QStringLiteral("--noout"), QStringLiteral("--timing"), file});
        if (!xmllint.waitForFinished(60000) || xmllint.exitCode() != 0)
            state.SkipWithError("xmllint failed");
        const auto match = parsing.match(QString::fromUtf8(xmllint.readAllStandardError()));
        parseMilliseconds += match.captured(1).toDouble();
    }
    setCounters(state, file);
    state.counters["parse_ms"] =
        benchmark::Counter(parseMilliseconds, benchmark::Counter::kAvgIterations);
}

void documentSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"segments", "logo"});
    for (int logo : {0, 1})
        for (int segments : {10, 1000, 10000})
            b->Args({segments, logo});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadDocument)->Apply(documentSizes);
BENCHMARK(BM_XmllintNoout)->Apply(documentSizes)->UseRealTime();
BENCHMARK(BM_WriteDocumentToMemory)->Apply(documentSizes);
BENCHMARK(BM_WriteDocumentFile)->Apply(documentSizes)->UseRealTime();

} // namespace
