// Real PDFs of the export, read back with poppler's tools, and the export command.
#include "app/frmMain.h"
#include "document/FileTypes.h"
#include "pdf/ClockPdf.h"
#include "preferences/Preferences.h"
#include "support/ClockEdits.h"
#include "support/FakeUiServices.h"
#include "support/QtPrinters.h"
#include "support/SmallFileSystem.h"

#include "PdfTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

using ClockEdits::changeProperties;

namespace {

const QString ErrorMessage = QStringLiteral(
    "Sorry, we had an error creating the PDF file. Possibly a font that will not work with the "
    "PDFs etc. Please check the result and maybe try a different font.");

void fillClock(ClockState& clock) {
    clock.takeDocument({
        .name = QStringLiteral("Morning Show"),
        .clockFont = cmFont(QStringLiteral("Arial"), 0, 12),
        .annotationFont = cmFont(QStringLiteral("Arial"), 0, 10),
        .rows =
            {
                PdfTools::segment(QStringLiteral("Headlines"), 1200, QStringLiteral("Lead story"),
                                  true),
                PdfTools::segment(QStringLiteral("Weather"), 1200, QStringLiteral("Hidden note"),
                                  false),
                PdfTools::segment(QStringLiteral("Marker"), 0, QStringLiteral("Top of hour"), true),
                PdfTools::segment(QStringLiteral("Traffic"), 1200),
            },
    });
}

class PdfExport : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fillClock(clock);
    }
    QString write(bool withAnnotations, const ClockPdf::Settings& settings = {}) {
        const QString file = dir.filePath(QStringLiteral("clock.pdf"));
        result = ClockPdf::write(clock, settings, withAnnotations, file);
        return file;
    }

    QTemporaryDir dir;
    ClockState clock;
    ClockPdf::Result result;
};

TEST_F(PdfExport, PageSizeFollowsPaperAndOrientation) {
    struct Case {
        qint64 paper, orientation;
        QString size;
    };
    const Case cases[] = {
        {0, 0, QStringLiteral("612 x 792")},  {0, 1, QStringLiteral("792 x 612")},
        {1, 0, QStringLiteral("792 x 1224")}, {1, 1, QStringLiteral("1224 x 792")},
        {2, 0, QStringLiteral("595 x 842")},  {2, 1, QStringLiteral("842 x 595")},
        {3, 0, QStringLiteral("842 x 1191")}, {3, 1, QStringLiteral("1191 x 842")},
        {7, 0, QStringLiteral("595 x 842")},
    };
    for (const Case& c : cases) {
        changeProperties(clock, [&](ClockState::Properties& p) { p.orientation = c.orientation; });
        const QString file = write(true, {c.paper, 50});
        EXPECT_EQ(PdfTools::pageCount(file), 1) << c.paper;
        EXPECT_EQ(PdfTools::pageSize(file), c.size) << c.paper << " " << c.orientation;
    }
}

TEST_F(PdfExport, TextsAndEmbeddedFonts) {
    const QString with = write(true);
    EXPECT_FALSE(result.inError);
    const QString text = PdfTools::text(with);
    for (const char* expected : {"Morning Show", "Headlines", "Weather", "Traffic", "Lead story",
                                 "Top of hour", "15", "59"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Hidden note")));
    EXPECT_FALSE(text.contains(QStringLiteral("Marker"))) << "a marker has no label";
    EXPECT_GE(PdfTools::fontCount(with), 1);
    EXPECT_TRUE(PdfTools::unembeddedFonts(with).isEmpty()) << qPrintable(PdfTools::fonts(with));

    const QString without = PdfTools::text(write(false));
    EXPECT_TRUE(without.contains(QStringLiteral("Headlines")));
    EXPECT_FALSE(without.contains(QStringLiteral("Lead story")));
    EXPECT_FALSE(without.contains(QStringLiteral("Top of hour")));
}

TEST_F(PdfExport, TwoHourClockNumbersTheSecondHour) {
    changeProperties(clock, [](ClockState::Properties& p) { p.length = 7200; });
    const QString text = PdfTools::text(write(false));
    EXPECT_TRUE(text.contains(QStringLiteral("1:58")));
    EXPECT_TRUE(text.contains(QStringLiteral("1:02")));
    EXPECT_FALSE(text.contains(QStringLiteral("1:03")));
}

TEST_F(PdfExport, OverrunClockCountsItsMinutes) {
    // 4920 seconds: 82 marks, 0 to 81
    ASSERT_FALSE(clock.addSegment(PdfTools::segment(QStringLiteral("Extra"), 1320), true));
    const QString file = write(false);
    EXPECT_EQ(PdfTools::pageCount(file), 1);
    const QString text = PdfTools::text(file);
    EXPECT_TRUE(text.contains(QStringLiteral("81")));
    EXPECT_FALSE(text.contains(QStringLiteral("82")));
    EXPECT_TRUE(text.contains(QStringLiteral("Extra")));
}

TEST_F(PdfExport, HugeDurationsStillGiveOnePage) {
    ASSERT_FALSE(clock.addSegment(PdfTools::segment(QStringLiteral("Forever"), 1e18), true));
    EXPECT_EQ(PdfTools::pageCount(write(true)), 1);
}

TEST_F(PdfExport, FontSizesFromOutsideStillGiveOnePage) {
    for (qint64 size : {qint64(0), qint64(-12), qint64(1) << 40}) {
        changeProperties(clock, [&](ClockState::Properties& p) {
            p.clockFont = cmFont(QStringLiteral("Arial"), 3, size);
            p.annotationFont = cmFont(QStringLiteral("Arial"), 7, size);
        });
        const QString file = write(true);
        EXPECT_EQ(PdfTools::pageCount(file), 1) << size;
        EXPECT_TRUE(PdfTools::text(file).contains(QStringLiteral("Morning Show"))) << size;
    }
}

TEST_F(PdfExport, EmptyClockHasTitleAndScale) {
    while (clock.rows().count() > 0)
        clock.removeSegment(0);
    const QString file = write(true);
    EXPECT_EQ(PdfTools::pageCount(file), 1);
    const QString text = PdfTools::text(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Morning Show")));
    EXPECT_TRUE(text.contains(QStringLiteral("45")));
}

// The letters of words as the page shows them, in the order of their codes, whatever way they
// were laid out: presentation forms read as the letters they stand for, blanks left out.
QString lettersOf(const QString& text) {
    QString letters;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            letters += c;
    std::sort(letters.begin(), letters.end());
    return letters;
}

// The title shows every text the labels show, at its place: right-aligned 48 points from the
// page's right and top edges. The title is italic, and the upright face of a family may have
// letters that its italic face lacks (here Arabic); such a title is set upright.
TEST_F(PdfExport, TheTitleShowsEveryTextTheLabelsShow) {
    const struct {
        QString name;
        bool shownEverywhere; // else only where a font has its letters
    } cases[] = {
        {QStringLiteral("Morning Show"), true},     {QStringLiteral("الأخبار والطقس"), true},
        {QStringLiteral("T الأخبار والطقس"), true}, {QStringLiteral("חדשות ומזג אוויר"), true},
        {QStringLiteral("新闻和天气"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        clock.takeDocument({
            .name = c.name,
            .clockFont = cmFont(QStringLiteral("Arial"), 0, 12),
            .rows = {PdfTools::segment(c.name, 1800), PdfTools::segment(QString(), 1800)},
        });
        QString title, labels;
        QRectF titleBox;
        // Above the minute numbers lies the title alone.
        for (const PdfTools::Word& word : PdfTools::words(write(false))) {
            if (word.box.bottom() < 100) {
                title += word.text;
                titleBox |= word.box;
            } else if (!QRegularExpression(QStringLiteral("^\\d+$")).match(word.text).hasMatch()) {
                labels += word.text;
            }
        }
        EXPECT_EQ(lettersOf(title), lettersOf(labels));
        if (c.shownEverywhere) {
            EXPECT_EQ(lettersOf(labels), lettersOf(c.name));
            EXPECT_NEAR(titleBox.right(), 612 - 48, 2);
            EXPECT_NEAR(titleBox.top(), 48, 4);
        }
    }
}

// A label starts at the text radius from the centre, in the font the page shows it in: on the
// right half its left end lies there, on the left half, turned, its right end. An italic clock
// font whose italic face lacks the label's letters (here Arabic) shows it upright, and the
// label is measured upright too, or the turned one slides off its place.
TEST_F(PdfExport, LabelsStartAtTheTextRadiusInEveryStyleAndScript) {
    const double cx = 612 / 2, textRadius = 50;
    for (const qint64 weight : {0, 1, 2, 3}) {
        for (const QString& text : {QStringLiteral("Western"), QStringLiteral("الأخبار"),
                                    QStringLiteral("الأخبار والطقس")}) {
            SCOPED_TRACE(testing::Message() << "weight " << weight << ", " << text.toStdString());
            clock.takeDocument({
                .name = QStringLiteral("Labels"),
                .clockFont = cmFont(QStringLiteral("Arial"), weight, 12),
                .rows = {PdfTools::segment(text, 1800), PdfTools::segment(text, 1800)},
            });
            QRectF right, left;
            // Below the title and within the minute numbers lie the two labels.
            for (const PdfTools::Word& word : PdfTools::words(write(false))) {
                if (word.box.bottom() < 100 || std::abs(word.box.center().x() - cx) > 200 ||
                    QRegularExpression(QStringLiteral("^\\d+$")).match(word.text).hasMatch())
                    continue;
                (word.box.center().x() > cx ? right : left) |= word.box;
            }
            ASSERT_FALSE(right.isNull());
            ASSERT_FALSE(left.isNull());
            EXPECT_NEAR(right.left(), cx + textRadius, 2);
            EXPECT_NEAR(left.right(), cx - textRadius, 2);
            EXPECT_NEAR(left.width(), right.width(), 1) << "both shown in the same face";
        }
    }
}

TEST_F(PdfExport, LogoIsPlacedAsAnImage) {
    QImage logo(300, 150, QImage::Format_ARGB32);
    logo.fill(Qt::darkGreen);
    clock.setLogo(logo, QString(), QString());
    const QString file = write(true);
    EXPECT_FALSE(result.inError);
    const QString images =
        PdfTools::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    EXPECT_TRUE(images.contains(QRegularExpression(QStringLiteral("\\b300\\s+150\\b"))))
        << qPrintable(images);
}

TEST_F(PdfExport, UnknownFontIsReportedAndTheFileStillWritten) {
    changeProperties(clock, [](ClockState::Properties& p) {
        p.clockFont = cmFont(QStringLiteral("No Such Family Xyz"), 1, 12);
    });
    const QString file = write(true);
    EXPECT_TRUE(result.inError);
    EXPECT_TRUE(result.fileError.isEmpty());
    EXPECT_EQ(PdfTools::pageCount(file), 1);
    EXPECT_TRUE(PdfTools::text(file).contains(QStringLiteral("Headlines")));
}

// A canvas whose page cannot be started, as when its device is already being painted.
class RefusingCanvas : public PdfCanvas {
public:
    int errors = 0;
    qint64 Event_Error(qint64, const QString&, qint64) override {
        ++errors;
        return 0;
    }

protected:
    bool beginPainting(QPainter&, QPaintDevice*) override { return false; }
};

TEST(PdfCanvasFile, PageThatCannotBeStartedWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("old.pdf"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
    old.close();

    RefusingCanvas canvas;
    ASSERT_TRUE(canvas.CreateNewPDF(file));
    canvas.Append();
    canvas.DrawCircle(100, 100, 50);
    canvas.WriteText(10, 10, QStringLiteral("text"));
    canvas.EndPage();
    EXPECT_FALSE(canvas.CloseFile());
    EXPECT_FALSE(canvas.fileError().isEmpty());
    EXPECT_EQ(canvas.errors, 1) << "reported once, not once per drawing call";
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("earlier export"));
}

// The command, through the window and the scripted dialogs.
class PdfCommand : public testing::Test {
protected:
    void SetUp() override {
        Preferences::resetToInitial();
        ASSERT_TRUE(dir.isValid());
        fillClock(frmMain::instance().clock());
    }
    void TearDown() override { Preferences::resetToInitial(); }
    QTemporaryDir dir;
    FakeUiServices ui;
};

TEST_F(PdfCommand, WritesChosenFileAndOpensIt) {
    Preferences::iPaperSize = 2;
    ClockState& clock = frmMain::instance().clock();
    const QString title = clock.title();
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    ui.saveAnswers.enqueue(file);
    frmMain::instance().CreatePDF(true);

    ASSERT_EQ(ui.saveRequests.size(), 1);
    EXPECT_EQ(ui.saveRequests[0].suggestedName, QStringLiteral("Morning Show.pdf"));
    EXPECT_EQ(ui.saveRequests[0].filter, FileTypes1::Pdf()->filter());
    EXPECT_TRUE(ui.saveRequests[0].filter.contains(QStringLiteral("*.pdf")));
    EXPECT_TRUE(ui.messages.isEmpty());
    ASSERT_EQ(ui.openedUrls.size(), 1);
    EXPECT_EQ(ui.openedUrls[0], QUrl::fromLocalFile(file));
    EXPECT_EQ(PdfTools::pageSize(file), QStringLiteral("595 x 842"));
    EXPECT_TRUE(PdfTools::text(file).contains(QStringLiteral("Lead story")));
    // The export changes nothing of the clock.
    EXPECT_FALSE(clock.isDirty());
    EXPECT_EQ(clock.title(), title);
}

// Without a program to show it, the PDF is kept, and a message says where it was saved and
// that it could not be shown.
TEST_F(PdfCommand, WithoutAProgramToShowItThePdfIsKeptAndTheMessageSaysWhere) {
    ui.systemOpens = false;
    const QString file = dir.filePath(QStringLiteral("unshown.pdf"));
    ui.saveAnswers.enqueue(file);
    frmMain::instance().CreatePDF(true);

    EXPECT_EQ(ui.openedUrls, QList<QUrl>{QUrl::fromLocalFile(file)});
    EXPECT_TRUE(PdfTools::text(file).contains(QStringLiteral("Lead story")));
    ASSERT_EQ(ui.messages.size(), 1);
    const QString told = ui.messages[0].message + ui.messages[0].explanation;
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(file))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("could not be shown"))) << told.toStdString();
}

// The labels start at the text radius of the preferences: exported at 50 and at 90 points,
// each label lies 40 points further out along its ray, on the right half of the clock and on
// the left, where the text is turned. Labels across the clock's middle read as whole words.
TEST_F(PdfCommand, LabelsStartAtTheTextRadiusOfThePreferences) {
    frmMain::instance().clock().takeDocument({
        .name = QStringLiteral("Radius"),
        .clockFont = cmFont(QStringLiteral("Arial"), 0, 12),
        .annotationFont = cmFont(QStringLiteral("Arial"), 0, 10),
        .rows = {PdfTools::segment(QStringLiteral("Eastern"), 1800),
                 PdfTools::segment(QStringLiteral("Western"), 1800)},
    });
    auto labelCentres = [&](qint64 radius) {
        Preferences::iTextRadius = radius;
        const QString file = dir.filePath(QStringLiteral("radius%1.pdf").arg(radius));
        ui.saveAnswers.enqueue(file);
        frmMain::instance().CreatePDF(false);
        std::map<QString, QPointF> centres;
        for (const PdfTools::Word& word : PdfTools::words(file))
            centres[word.text] = word.box.center();
        return centres;
    };
    auto near = labelCentres(50);
    auto far = labelCentres(90);
    for (const auto& [label, outward] : {std::pair{"Eastern", 40.0}, {"Western", -40.0}}) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(near.count(label) && far.count(label));
        EXPECT_NEAR(far[label].x() - near[label].x(), outward, 1.0);
        EXPECT_NEAR(far[label].y(), near[label].y(), 1.0);
    }
}

// The save dialog is offered a file name only, whatever the clock is called, and no folder of
// its own: it starts where it would for any name.
TEST_F(PdfCommand, TheSuggestedNameIsAFileNameOnly) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Morning Show"), QStringLiteral("Morning Show.pdf")},
        {QStringLiteral("AM/PM Show"), QStringLiteral("AM-PM Show.pdf")},
        {QStringLiteral("../../../elsewhere/evil"), QStringLiteral("..-..-..-elsewhere-evil.pdf")},
        {QStringLiteral("/"), QStringLiteral("-.pdf")},
    };
    for (const auto& [name, offered] : cases) {
        changeProperties(frmMain::instance().clock(),
                         [&](ClockState::Properties& p) { p.name = name; });
        ui.saveRequests.clear();
        frmMain::instance().CreatePDF(true);
        ASSERT_EQ(ui.saveRequests.size(), 1);
        EXPECT_EQ(ui.saveRequests[0].suggestedName, offered);
        EXPECT_TRUE(ui.saveRequests[0].directory.isEmpty()) << qPrintable(name);
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(PdfCommand, CancelledDialogWritesNothing) {
    frmMain::instance().CreatePDF(false);
    EXPECT_EQ(ui.saveRequests.size(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.openedUrls.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(PdfCommand, UnwritablePlaceNamesTheFileAndWritesNothing) {
    const QString file = dir.filePath(QStringLiteral("missing/out.pdf"));
    ui.saveAnswers.enqueue(file);
    frmMain::instance().CreatePDF(true);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].message.contains(file)) << qPrintable(ui.messages[0].message);
    EXPECT_FALSE(ui.messages[0].explanation.isEmpty());
    EXPECT_TRUE(ui.openedUrls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(PdfCommand, ExistingFileIsReplacedWhole) {
    const QString file = dir.filePath(QStringLiteral("old.pdf"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not a pdf");
    old.close();
    ui.saveAnswers.enqueue(file);
    frmMain::instance().CreatePDF(true);
    EXPECT_EQ(PdfTools::pageCount(file), 1);
}

// A real full disk: the export gets part of the way, then the disk has no more room. The
// message names the file and the cause, nothing is opened, and the disk holds what it held
// before: the earlier export whole, or no file at all.
TEST_F(PdfCommand, AnExportThatFillsTheDiskKeepsTheOldFileSaysSoAndOpensNothing) {
    const QByteArray old = "%PDF-1.4 an earlier export";
    for (bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "over an earlier export" : "a new file");
        const QString disk =
            dir.filePath(earlier ? QStringLiteral("disk1") : QStringLiteral("disk2"));
        ASSERT_TRUE(QDir().mkpath(disk));
        const QString file = disk + QStringLiteral("/clock.pdf");
        const QByteArray reply = SmallFileSystem::run(disk, 1024 * 1024, [&]() -> QByteArray {
            QFile previous(file);
            if (earlier && (!previous.open(QIODevice::WriteOnly) ||
                            previous.write(old) != old.size() || !previous.flush()))
                return "skip: the earlier export could not be written";
            previous.close();
            if (!SmallFileSystem::fillUpTo(disk + QStringLiteral("/filler"), 8 * 1024))
                return "skip: the small file system could not be prepared";
            ui.saveAnswers.enqueue(file);
            frmMain::instance().CreatePDF(true);
            QByteArray said;
            for (const UiServices::Message& message : ui.messages)
                said += message.message.toUtf8() + " / " + message.explanation.toUtf8() + '\n';
            QFile left(file);
            const QByteArray content = left.open(QIODevice::ReadOnly) ? left.readAll() : "";
            const QByteArray kept = !left.exists()   ? "no file"
                                    : content == old ? "the earlier export whole"
                                                     : "a changed file";
            return said + QByteArray::number(ui.openedUrls.size()) + " opened\n" + kept + '\n' +
                   QByteArray::number(QDir(disk).entryList(QDir::Files | QDir::Hidden).size()) +
                   " files";
        });
        if (reply.startsWith("skip: "))
            GTEST_SKIP() << reply.constData();
        EXPECT_EQ(QString::fromUtf8(reply),
                  QStringLiteral("The PDF file \"%1\" could not be written. / %2\n0 opened\n")
                          .arg(file, QString::fromLocal8Bit(std::strerror(ENOSPC))) +
                      (earlier ? QStringLiteral("the earlier export whole\n2 files")
                               : QStringLiteral("no file\n1 files")));
    }
}

TEST_F(PdfCommand, FontErrorShowsTheMessageAndStillOpensTheFile) {
    changeProperties(frmMain::instance().clock(), [](ClockState::Properties& p) {
        p.annotationFont = cmFont(QStringLiteral("No Such Family Xyz"), 0, 10);
    });
    const QString file = dir.filePath(QStringLiteral("font.pdf"));
    ui.saveAnswers.enqueue(file);
    frmMain::instance().CreatePDF(true);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].message, ErrorMessage);
    EXPECT_EQ(ui.messages[0].buttons, QStringList{QStringLiteral("OK")});
    ASSERT_EQ(ui.openedUrls.size(), 1);
    EXPECT_EQ(PdfTools::pageCount(file), 1);

    // Without annotations the annotation font is never used.
    ui.messages.clear();
    ui.saveAnswers.enqueue(file);
    frmMain::instance().CreatePDF(false);
    EXPECT_TRUE(ui.messages.isEmpty());
}

} // namespace
