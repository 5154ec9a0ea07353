// Peak memory of opening large clock documents, beside the size of each file, measured twice:
// the reading alone, in a process of its own (this program again, with "--read"), and the
// whole program started on the document on a virtual display of its own, until its window is
// drawn and quiet. The largest resident size of each process is its peak. A record, not a
// test; the goal: the whole program opening any document of about 60 MiB that the reader
// accepts peaks at most five times the file.
//
//   bench_document_memory [MiB]
#include "BenchClocks.h"
#include "ProcessMemory.h"
#include "WindowRuns.h"
#include "document/ClockReader.h"
#include "document/ClockState.h"
#include "document/Uuencode.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// Writes `count` bytes made by `piece` (called with the bytes still wanted) to `file`.
void writeRepeated(QFile& file, qint64 count, const std::function<QByteArray(qint64)>& piece) {
    while (count > 0) {
        const QByteArray bytes = piece(count);
        file.write(bytes.left(count));
        count -= bytes.size();
    }
}

const QByteArray Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quarnix>\n"
                        "<ID Name=\"Large\" ClockDuration=\"3600\" Version=\"3\" "
                        "Orientation=\"0\"/>\n";
const QByteArray Tail = "<FONTS ClockFontName=\"Arial\" ClockFontWeight=\"0\" ClockFontSize=\"12\" "
                        "AnnotationFontName=\"Arial\" AnnotationFontWeight=\"0\" "
                        "AnnotationFontSize=\"10\"/>\n</Quarnix>\n";

// A document whose one attribute holds `size` bytes of text.
bool writeOneAttribute(const QString& path, const QByteArray& element, qint64 size,
                       const std::function<QByteArray(qint64)>& piece) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(Head + "<" + element + " Name=\"");
    writeRepeated(file, size, piece);
    file.write("\"/>\n" + Tail);
    return true;
}

QByteArray letters(qint64) {
    return QByteArray(64 * 1024, 'x');
}

// A PNG of noise, which does not compress, of about `bytes` bytes.
QByteArray noisePng(qint64 bytes) {
    const int side = static_cast<int>(std::sqrt(static_cast<double>(bytes) / 3.0));
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = noise.generate() | 0xFF000000u;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 100);
    return png;
}

// The text as a double-quoted attribute value; line breaks too, unless `rawLineBreaks`.
QByteArray attributeText(const QString& text, bool rawLineBreaks = false) {
    QByteArray value = text.toUtf8().replace("&", "&amp;").replace("\"", "&quot;");
    value.replace("<", "&lt;");
    return rawLineBreaks ? value : value.replace("\n", "&#10;");
}

// The uuencoded text of a noise picture of at most `characters` characters.
QString noiseLogo(qint64 characters) {
    qint64 bytes = characters * 45 / 62;
    for (;;) {
        const QString text = Uuencode::encode(noisePng(bytes), QStringLiteral("l.png"));
        if (text.size() <= characters)
            return text;
        bytes -= (text.size() - characters) * 45 / 62 + 4096;
    }
}

bool writeLogo(const QString& path, const QByteArray& text) {
    return writeOneAttribute(path, "LOGO", text.size(), [&text](qint64) { return text; });
}

struct Document {
    const char* what;
    std::function<bool(const QString&, qint64)> write;
};

const Document Documents[] = {
    {"nothing but the ID",
     [](const QString& path, qint64) {
         QFile file(path);
         return file.open(QIODevice::WriteOnly) && file.write(Head + Tail) > 0;
     }},
    {"a logo of a noise picture",
     [](const QString& path, qint64 size) {
         // Line breaks and some characters are written as references: the file is larger.
         return writeLogo(path, attributeText(noiseLogo(size * 4 / 5)));
     }},
    {"a logo of a noise picture, as long as is decoded",
     [](const QString& path, qint64) {
         return writeLogo(path, attributeText(noiseLogo(ClockReader::MaxLogoTextLength)));
     }},
    {"the same, its line breaks written raw",
     [](const QString& path, qint64) {
         return writeLogo(path, attributeText(noiseLogo(ClockReader::MaxLogoTextLength), true));
     }},
    {"a logo text that is no picture",
     [](const QString& path, qint64 size) {
         return writeOneAttribute(path, "LOGO", size, letters);
     }},
    {"a logo path",
     [](const QString& path, qint64 size) {
         return writeOneAttribute(path, "LOGOPATH", size, letters);
     }},
    {"the notes of one segment",
     [](const QString& path, qint64 size) {
         QFile file(path);
         if (!file.open(QIODevice::WriteOnly))
             return false;
         file.write(Head + "<Entry Duration=\"60\" Notes=\"");
         writeRepeated(file, size, letters);
         file.write("\"/>\n" + Tail);
         return true;
     }},
    {"10,000 segments with long labels, annotations and notes",
     [](const QString& path, qint64 size) {
         QFile file(path);
         if (!file.open(QIODevice::WriteOnly))
             return false;
         file.write(Head);
         const qint64 each = (size / 10000 - 200) / 3;
         const QByteArray description = attributeText(BenchClocks::prose(each, 4)),
                          annotation = attributeText(BenchClocks::prose(each, 5)),
                          notes = attributeText(BenchClocks::prose(each, 6));
         for (int i = 0; i < 10000; ++i)
             file.write("<Entry Duration=\"60\" Description=\"" + description +
                        QByteArray::number(i) +
                        "\" Color=\"&amp;h00FF8000\" ShowAnnotation=\"True\" Annotation=\"" +
                        annotation + "\" Notes=\"" + notes + "\"/>\n");
         file.write(Tail);
         return true;
     }},
    {"10,000 segments with long notes",
     [](const QString& path, qint64 size) {
         QFile file(path);
         if (!file.open(QIODevice::WriteOnly))
             return false;
         file.write(Head);
         const QByteArray notes(size / 10000 - 60, 'n');
         for (int i = 0; i < 10000; ++i)
             file.write("<Entry Duration=\"1\" Description=\"d\" Notes=\"" + notes + "\"/>\n");
         file.write(Tail);
         return true;
     }},
    {"an element nobody reads",
     [](const QString& path, qint64 size) {
         return writeOneAttribute(path, "Other", size, letters);
     }},
    {"a comment",
     [](const QString& path, qint64 size) {
         QFile file(path);
         if (!file.open(QIODevice::WriteOnly))
             return false;
         file.write(Head + "<!--");
         writeRepeated(file, size, letters);
         file.write("-->\n" + Tail);
         return true;
     }},
    {"blanks between elements",
     [](const QString& path, qint64 size) {
         QFile file(path);
         if (!file.open(QIODevice::WriteOnly))
             return false;
         file.write(Head);
         writeRepeated(file, size, [](qint64) { return QByteArray(64 * 1024, ' '); });
         file.write(Tail);
         return true;
     }},
};

// The process's own peak: its largest resident size since it started this program. (The
// resource usage of a child counts what the parent held when it forked.)
long peakResidentKiB() {
    return ProcessMemory::statusKiB("VmHWM:");
}

// The child: reads one document and prints its peak resident size and the reading's time.
int readOne(const QString& path) {
    ClockState clock;
    QElapsedTimer timer;
    timer.start();
    std::optional<ClockDocument> document = ClockReader().readFile(path);
    const bool read = document.has_value();
    if (read)
        clock.takeDocument(std::move(*document));
    const qint64 elapsed = timer.elapsed();
    std::printf("%d %ld %lld %d\n", read ? 1 : 0, peakResidentKiB(), elapsed,
                clock.imgLogo().isNull() ? 0 : 1);
    return 0;
}

// The whole program's peak, started on the document by a user who has seen this build's news
// already (no What's New window), until its window is drawn and quiet; 0 when it never was.
double wholeProgramPeakMiB(WindowRuns::Display& display, const QString& document,
                           const QString& home) {
    WindowRuns::seenTheNews(home);
    const WindowRuns::Run run =
        WindowRuns::measure(display, {QUARNIX, document.toStdString()}, home);
    return run.ok ? run.peakMiB : 0.0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--read") == 0)
        return readOne(QString::fromLocal8Bit(argv[2]));

    // A display server started beside others now and then fails to hand over its number: a
    // few tries.
    std::optional<WindowRuns::Display> display;
    for (int attempt = 0; attempt < 5 && !display; ++attempt) {
        display.emplace();
        if (!display->start())
            display.reset();
    }
    if (!display) {
        std::fprintf(stderr, "bench_document_memory: no virtual display (Xvfb with DAMAGE)\n");
        return 1;
    }

    const qint64 size = argc == 2 ? QByteArray(argv[1]).toLongLong() * MiB : 60 * MiB;
    // KEEP_DOCUMENTS=1 keeps the documents for a look with other tools; otherwise each goes
    // once it was read.
    const bool keep = !qEnvironmentVariableIsEmpty("KEEP_DOCUMENTS");
    QTemporaryDir dir;
    dir.setAutoRemove(!keep);
    if (keep)
        std::printf("Documents in %s\n\n", qPrintable(dir.path()));
    std::printf(
        "| document | file | read | logo shown | reading: peak | peak / file | added / file "
        "| time | whole program: peak | peak / file |\n"
        "|---|---:|:---:|:---:|---:|---:|---:|---:|---:|---:|\n");
    double baseline = 0; // the peak of reading the first document, nothing but an ID
    for (const Document& document : Documents) {
        const QString path =
            dir.filePath(QStringLiteral("document%1.clock").arg(&document - Documents));
        if (!document.write(path, size))
            return 1;
        const qint64 bytes = QFile(path).size();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), path});
        if (!child.waitForFinished(600000))
            return 1;
        const double whole = wholeProgramPeakMiB(
            *display, path, dir.filePath(QStringLiteral("home%1").arg(&document - Documents)));
        if (!keep)
            QFile::remove(path);
        int read = 0, shown = 0;
        long peakKiB = 0;
        long long milliseconds = 0;
        std::sscanf(child.readAllStandardOutput().constData(), "%d %ld %lld %d", &read, &peakKiB,
                    &milliseconds, &shown);
        const double peak = peakKiB / 1024.0;
        if (&document == Documents)
            baseline = peak;
        const double fileMiB = static_cast<double>(bytes) / MiB;
        if (fileMiB < 1) {
            std::printf("| %s | %.0f KiB | %s | %s | %.0f MiB | — | — | %lld ms | %.0f MiB | — |\n",
                        document.what, fileMiB * 1024, read ? "yes" : "no", shown ? "yes" : "no",
                        peak, milliseconds, whole);
            continue;
        }
        std::printf("| %s | %.1f MiB | %s | %s | %.0f MiB | %.2f | %.2f | %lld ms | %.0f MiB | "
                    "%.2f |\n",
                    document.what, fileMiB, read ? "yes" : "no", shown ? "yes" : "no", peak,
                    peak / fileMiB, (peak - baseline) / fileMiB, milliseconds, whole,
                    whole / fileMiB);
        std::fflush(stdout);
    }
    return 0;
}
