// Peak memory of saving large clocks, beside the size of the file saved. Each clock is opened
// and saved by a process of its own (this program again, with "--save"): it reads the document
// as Open does, lets go of what the reading no longer needs, starts its peak afresh and saves
// through ClockWriter::writeFile, as Save does. The peak is the process's whole resident size,
// the clock it holds included. A record, not a test; the goal: a save peaks within five times
// the file.
#include "BenchClocks.h"
#include "ProcessMemory.h"
#include "document/ClockReader.h"
#include "document/ClockState.h"
#include "document/ClockWriter.h"
#include "document/Uuencode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

constexpr qint64 MiB = 1024 * 1024;

SegmentRow segment(const QString& description, const QString& annotation, const QString& notes) {
    SegmentRow row = SegmentRow::ofDuration(60);
    row[SegmentRow::Description] = description;
    row[SegmentRow::Color] = QStringLiteral("&h00FF8000");
    row[SegmentRow::ShowAnnotation] = QStringLiteral("True");
    row[SegmentRow::Annotation] = annotation;
    row[SegmentRow::Notes] = notes;
    row[SegmentRow::TextColor] = QStringLiteral("&h00000000");
    return row;
}

ClockDocument namedClock() {
    return {.name = QStringLiteral("Large"),
            .clockFont = cmFont(QStringLiteral("Arial"), 0, 12),
            .annotationFont = cmFont(QStringLiteral("Arial"), 0, 10)};
}

// Each clock's document is about `size` bytes; every clock has one segment at least.
struct Clock {
    const char* what;
    std::function<ClockDocument(qint64 size)> make;
};

const Clock Clocks[] = {
    {"nothing but one segment",
     [](qint64) {
         ClockDocument clock = namedClock();
         clock.rows.push_back(segment(QStringLiteral("News"), {}, {}));
         return clock;
     }},
    {"one large LOGO",
     [](qint64 size) {
         // Each line of 45 bytes is 61 characters, one in sixteen escaped, and a line break
         // written as "&#10;": about 81 bytes.
         QByteArray bytes(size * 45 / 81, Qt::Uninitialized);
         QRandomGenerator noise(7);
         noise.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
         ClockDocument clock = namedClock();
         clock.pictureData = Uuencode::encode(bytes, QStringLiteral("logo.png"));
         clock.rows.push_back(segment(QStringLiteral("News"), {}, {}));
         return clock;
     }},
    {"three long values (the name, a segment's annotation and notes)",
     [](qint64 size) {
         ClockDocument clock = namedClock();
         clock.name = BenchClocks::prose(size / 3, 1);
         clock.rows.push_back(segment(QStringLiteral("News"), BenchClocks::prose(size / 3, 2),
                                      BenchClocks::prose(size / 3, 3)));
         return clock;
     }},
    {"many entries (10,000 segments)",
     [](qint64 size) {
         ClockDocument clock = namedClock();
         const qsizetype each = (size / ClockDocument::MaxSegments - 200) / 3;
         const QString description = BenchClocks::prose(each, 4),
                       annotation = BenchClocks::prose(each, 5),
                       notes = BenchClocks::prose(each, 6);
         for (int i = 0; i < ClockDocument::MaxSegments; ++i)
             clock.rows.push_back(segment(description + QString::number(i), annotation, notes));
         return clock;
     }},
};

// Starts the process's peak resident size afresh from what it holds now.
bool restartPeak() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The child: opens the document, saves it to `target` and prints what it held before the save,
// its peak during the save and the save's time.
int saveOne(const QString& document, const QString& target) {
    ClockState clock;
    {
        std::optional<ClockDocument> read = ClockReader().readFile(document);
        if (!read)
            return 1;
        clock.takeDocument(std::move(*read));
    }
    malloc_trim(0);
    if (!restartPeak())
        return 2;
    const long heldKiB = ProcessMemory::statusKiB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    ClockWriter writer;
    if (!writer.writeFile(clock, target))
        return 3;
    const qint64 elapsed = timer.elapsed();
    std::printf("%ld %ld %lld\n", heldKiB, ProcessMemory::statusKiB("VmHWM:"), elapsed);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--save") == 0)
        return saveOne(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const qint64 size = argc == 2 ? QByteArray(argv[1]).toLongLong() * MiB : 60 * MiB;
    QTemporaryDir dir;
    std::printf("| clock | file | held before saving | peak while saving | peak / file | "
                "added / file | time |\n|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Clock& made : Clocks) {
        const QString document = dir.filePath(QStringLiteral("document.clock"));
        const QString target = dir.filePath(QStringLiteral("saved.clock"));
        {
            ClockState clock;
            clock.takeDocument(made.make(size));
            ClockWriter writer;
            if (!writer.writeFile(clock, document)) {
                std::fprintf(stderr, "%s\n", qPrintable(writer.errorString()));
                return 1;
            }
        }
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--save"), document, target});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            std::fprintf(stderr, "%s: the save failed (%d)\n", made.what, child.exitCode());
            return 1;
        }
        const double fileMiB = static_cast<double>(QFile(target).size()) / MiB;
        long heldKiB = 0, peakKiB = 0;
        long long milliseconds = 0;
        std::sscanf(child.readAllStandardOutput().constData(), "%ld %ld %lld", &heldKiB, &peakKiB,
                    &milliseconds);
        QFile::remove(document);
        QFile::remove(target);
        const double held = heldKiB / 1024.0, peak = peakKiB / 1024.0;
        if (fileMiB < 1) {
            std::printf("| %s | %.0f KiB | %.0f MiB | %.0f MiB | — | — | %lld ms |\n", made.what,
                        fileMiB * 1024, held, peak, milliseconds);
            continue;
        }
        std::printf("| %s | %.1f MiB | %.0f MiB | %.0f MiB | %.2f | %.2f | %lld ms |\n", made.what,
                    fileMiB, held, peak, peak / fileMiB, (peak - held) / fileMiB, milliseconds);
        std::fflush(stdout);
    }
    return 0;
}
