// The open clock's edits: each checks, writes, times, marks and announces itself once.
#include "DocumentTestSupport.h"
#include "document/ClockLengthCheck.h"
#include "document/ClockReader.h"
#include "document/ClockWriter.h"

#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace DocumentTestSupport;

namespace {

// Puts one ClockState through its edits and compares what can be read from it before and after.
// The fixture opens a known 55-minute clock in a one-hour frame. A test then starts a spy on the
// changed signal, makes an edit, and reads back rows, times, title, dirty mark and the number of
// announcements. Accepted edits return an empty Refusal; refused ones return a message and must
// leave the snapshot equal. The spy has to be made after the setup, because opening and taking a
// document announce themselves too.
const cmFont DefaultClockFont(QStringLiteral("Arial"), 0, 12);
const cmFont DefaultAnnotationFont(QStringLiteral("Arial"), 0, 10);
const cmFont OtherFont(QStringLiteral("DejaVu Serif"), FontStyle::Bold, 14);

// Everything of the clock an edit may change.
struct Snapshot {
    std::vector<SegmentRow> rows;
    QString name;
    qint64 length, orientation;
    double running, remaining;
    bool dirty;
    QString file, title;
    cmFont clockFont, annotationFont;
    // QImage's cache key stands in for the picture: copies share it, while another image or a
    // change to the pixels gives another key, so no pixel comparison is needed.
    qint64 logo;
    QString pictureData, logoPath;
    bool showsClock, offersLogo;
    // Compares member by member, so a field added above joins the unchanged checks without further
    // code.
    bool operator==(const Snapshot&) const = default;

    static Snapshot of(const ClockState& c) {
        // The values are matched to the fields by position. Neighbours such as file and title
        // share a type, so a swapped pair would still compile.
        return {c.rows().allRows(), c.szClockName(),    c.iClock(),        c.iClockOrientation(),
                c.iRunningTime(),   c.iRemainingTime(), c.isDirty(),       c.fClockFile(),
                c.title(),          c.fntClock(),       c.fntAnnotation(), c.imgLogo().cacheKey(),
                c.szPictureData(),  c.szLogoFilePath(), c.showsClock(),    c.offersLogo()};
    }
};

// Rows come back in clock order, so comparing the result checks order as well as lengths. The
// whole seconds used here are exact in a double, which makes == sound.
std::vector<double> durations(const ClockState& clock) {
    std::vector<double> seconds;
    for (const SegmentRow& row : clock.rows().allRows())
        seconds.push_back(row.durationSeconds());
    return seconds;
}

// The start times a clock holding the same rows gets afresh.
QStringList startTimesAfresh(const ClockState& clock) {
    // Taking a document works out the start times from the durations, so a second clock gives the
    // expected times without a table. Its name, length and fonts stay at their defaults, as start
    // times depend on the rows alone.
    ClockState afresh;
    afresh.takeDocument({.rows = clock.rows().allRows()});
    return startTimes(afresh);
}

class ClockDoor : public testing::Test {
protected:
    // A clean one-hour clock of 10, 20 and 25 minutes (55 in all) with a logo and a document
    // file, as opening a document leaves it.
    void SetUp() override {
        // The default fonts go in first: the document below names no fonts, and the clock then
        // shows these defaults.
        clock.openWithDefaults(DefaultClockFont, DefaultAnnotationFont, 0);
        QImage logo(6, 4, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // No length is given, so the clock gets 3600 seconds. The rows add up to 600 + 1200 + 1500
        // = 3300, which leaves the 300 seconds the limit cases count on.
        clock.takeDocument({.name = QStringLiteral("Morning"),
                            .pictureData = QStringLiteral("begin 755 logo.png\nend\n"),
                            .logo = logo,
                            .rows = {editorRow(600, QStringLiteral("News")),
                                     editorRow(1200, QStringLiteral("Music")),
                                     editorRow(1500, QStringLiteral("Talk"))}},
                           QStringLiteral("/clocks/morning.clock"));
        // The starting state is asserted here, so a broken setup is reported as such and not as a
        // failure of the edit under test.
        ASSERT_EQ(clock.title(), "Quarnix - morning.clock");
        ASSERT_FALSE(clock.isDirty());
        ASSERT_EQ(clock.iRunningTime(), 3300.0);
    }

    // Made anew for each test by the fixture. Tests that loop over cases call SetUp again to bring
    // it back to the same state.
    ClockState clock;
};

struct EditCase {
    // Also becomes part of the generated test's name, so it must be unique within its table and
    // made of letters, digits or underscores.
    const char* name;
    // Returns an empty optional when the edit was made, or the message when it was refused.
    std::function<ClockState::Refusal(ClockState&)> edit;
    std::vector<double> durations; // of the rows afterwards
    // The clock's length less the sum of the durations; negative once the clock is over-scheduled.
    double remaining;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EditCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the prepared clock with a table row, so every case starts from a fresh 55-minute clock.
class SegmentEdit : public ClockDoor, public testing::WithParamInterface<EditCase> {};

TEST_P(SegmentEdit, WritesTimesMarksAndAnnouncesOnce) {
    const EditCase& c = GetParam();
    // Counts from here on, which leaves out the announcements made during SetUp.
    QSignalSpy changed(&clock, &ClockState::changed);
    EXPECT_EQ(c.edit(clock), std::nullopt);
    EXPECT_EQ(durations(clock), c.durations);
    // The edited clock must hold the times a full recalculation gives. An insert that timed just
    // its own row would leave the later rows too early and fail here.
    EXPECT_EQ(startTimes(clock), startTimesAfresh(clock));
    double sum = 0;
    for (double d : c.durations)
        sum += d;
    EXPECT_EQ(clock.iRunningTime(), sum);
    EXPECT_EQ(clock.iRemainingTime(), c.remaining);
    EXPECT_TRUE(clock.isDirty());
    EXPECT_EQ(clock.title(), "Quarnix - morning.clock:*");
    EXPECT_EQ(changed.count(), 1);

    // A second edit leaves the mark as it is.
    c.edit(clock);
    // The result of the repeated edit is not read, since it may be refused: adding 300 seconds to
    // a clock already full at 3600 is one such case. The title must carry a single mark either
    // way.
    EXPECT_EQ(clock.title(), "Quarnix - morning.clock:*");
}

// The title differs from those of the fixture's rows. Despite the name, adds and inserts use this
// row too.
SegmentRow replacedBy(qint64 seconds) {
    return editorRow(seconds, QStringLiteral("Weather"));
}

// All cases start at 3300 of 3600 seconds. Adding 300 leaves 0, inserting 120 leaves 180, and
// replacing 600 by 900 gives 3300 - 600 + 900 = 3600, exactly full and still allowed. Copying 600
// gives 3900, so -300 remains and over-scheduling has to be allowed. Replacing a row by itself
// changes no value but still counts as an edit that marks and announces.
INSTANTIATE_TEST_SUITE_P(
    Edits, SegmentEdit,
    testing::Values(
        EditCase{"AddFillingTheHourExactly",
                 [](ClockState& c) { return c.addSegment(replacedBy(300), false); },
                 {600, 1200, 1500, 300},
                 0},
        EditCase{"InsertBeforeTheSecond",
                 [](ClockState& c) { return c.insertSegment(1, replacedBy(120), false); },
                 {600, 120, 1200, 1500},
                 180},
        EditCase{"ReplaceCountingTheOldLengthOut",
                 [](ClockState& c) { return c.replaceSegment(0, replacedBy(900), false); },
                 {900, 1200, 1500},
                 0},
        EditCase{"ReplaceByTheSameRow",
                 [](ClockState& c) { return c.replaceSegment(1, c.rows().row(1), false); },
                 {600, 1200, 1500},
                 300},
        EditCase{"CopyWithOverScheduling",
                 [](ClockState& c) { return c.copySegment(0, true); },
                 {600, 1200, 1500, 600},
                 -300},
        EditCase{"Remove",
                 [](ClockState& c) {
                     c.removeSegment(0);
                     // removeSegment has no refusal to hand back, so an empty one is supplied to
                     // fit the table's signature.
                     return ClockState::Refusal();
                 },
                 {1200, 1500},
                 900},
        EditCase{"TwoHoursLong",
                 [](ClockState& c) {
                     // The rows stay as they are and just the frame grows: 7200 - 3300 = 3900
                     // seconds remain.
                     return c.setProperties(
                         {QStringLiteral("Evening"), 7200, 1, OtherFont, OtherFont}, false);
                 },
                 {600, 1200, 1500},
                 3900}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(ClockDoor, ACopyLeavesItsNotesBehindAndStandsLast) {
    SegmentRow noted = clock.rows().row(0);
    noted[SegmentRow::Notes] = QStringLiteral("call the studio");
    // A Refusal is false when empty, so ASSERT_FALSE here means that the edit was accepted. The
    // row keeps its 600 seconds, so the total still fits.
    ASSERT_FALSE(clock.replaceSegment(0, noted, false));
    // Over-scheduling must be allowed, because 3300 + 600 = 3900 seconds is more than the hour.
    ASSERT_FALSE(clock.copySegment(0, true));
    SegmentRow copy = clock.rows().row(3);
    EXPECT_TRUE(copy[SegmentRow::Notes].isEmpty());
    // The copy starts where the three earlier rows end, at 3300 seconds.
    EXPECT_EQ(copy[SegmentRow::StartTime], "55:00");
    // Notes and start time are the two fields meant to differ. Once they are set back, comparing
    // whole rows shows that every other field was copied.
    copy[SegmentRow::Notes] = noted[SegmentRow::Notes];
    copy[SegmentRow::StartTime] = noted[SegmentRow::StartTime];
    EXPECT_EQ(copy, noted);
}

TEST_F(ClockDoor, ThePropertiesAreStoredWithTheRemainingTimeAndNoNewTimes) {
    // The two fonts differ on purpose of the check: were they stored the wrong way round, the
    // comparisons below would fail.
    ASSERT_FALSE(clock.setProperties(
        {QStringLiteral("Evening"), 7200, 1, OtherFont, DefaultClockFont}, false));
    EXPECT_EQ(clock.szClockName(), "Evening");
    EXPECT_EQ(clock.iClock(), 7200);
    EXPECT_EQ(clock.iClockOrientation(), 1);
    EXPECT_EQ(clock.fntClock(), OtherFont);
    EXPECT_EQ(clock.fntAnnotation(), DefaultClockFont);
    EXPECT_EQ(clock.iRemainingTime(), 3900.0);
    // Reads the values back through the struct that setProperties takes, so a caller can fetch it,
    // change one field and store it again.
    const ClockState::Properties stored = clock.properties();
    EXPECT_EQ(stored.name, "Evening");
    EXPECT_EQ(stored.length, 7200);
}

struct RefusalCase {
    const char* name;
    std::function<ClockState::Refusal(ClockState&)> edit;
    // The whole text is compared, including the overrun worked into it.
    QString message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedEdit : public ClockDoor, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedEdit, SaysWhyAndChangesNothing) {
    // Taken before the edit and compared after it, so a value written ahead of the check that
    // refuses would show up.
    const Snapshot before = Snapshot::of(clock);
    QSignalSpy changed(&clock, &ClockState::changed);
    // An empty optional never equals a string, so an edit that is wrongly accepted fails here as
    // well.
    EXPECT_EQ(GetParam().edit(clock), GetParam().message);
    EXPECT_EQ(Snapshot::of(clock), before);
    EXPECT_EQ(changed.count(), 0);
}

// The placeholder takes the overrun as minutes and seconds, which each case works out by hand.
const QString Over60By = QStringLiteral("This clock cannot exceed 60 minutes. You are %1 over "
                                        "(mins:secs)");

// From 3300 seconds, adding 301 makes 3601, one second over; inserting 400 is 100 over, shown as
// 01:40; replacing 1500 by 1801 makes 3601 again; copying 600 is 300 over, shown as 05:00. A
// 3601-second segment is longer than the clock itself and gets the duration message, although the
// total is exceeded too.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedEdit,
    testing::Values(
        RefusalCase{"ASegmentLongerThanTheClock",
                    [](ClockState& c) { return c.addSegment(replacedBy(3601), false); },
                    QStringLiteral("The Duration must be less than 60 minutes")},
        RefusalCase{"AnAddASecondTooLong",
                    [](ClockState& c) { return c.addSegment(replacedBy(301), false); },
                    Over60By.arg("00:01")},
        RefusalCase{"AnInsertTooLong",
                    [](ClockState& c) { return c.insertSegment(0, replacedBy(400), false); },
                    Over60By.arg("01:40")},
        RefusalCase{"AReplaceTooLong",
                    [](ClockState& c) { return c.replaceSegment(2, replacedBy(1801), false); },
                    Over60By.arg("00:01")},
        RefusalCase{"ACopyTooLong", [](ClockState& c) { return c.copySegment(0, false); },
                    Over60By.arg("05:00")},
        RefusalCase{"ABlankName",
                    [](ClockState& c) {
                        // The two-hour length would be accepted, so the empty name alone causes
                        // the refusal.
                        return c.setProperties({QString(), 7200, 1, OtherFont, OtherFont}, false);
                    },
                    QStringLiteral("Clockname cannot be blank")},
        RefusalCase{"ThirtyMinutesForFiftyFive",
                    [](ClockState& c) {
                        // Starts from the stored values and alters just length and orientation, so
                        // the name cannot be what is refused.
                        ClockState::Properties p = c.properties();
                        p.length = 1800;
                        p.orientation = 1;
                        // Over-scheduling is allowed here and does not help: 3300 seconds cannot
                        // go into a 1800-second clock.
                        return c.setProperties(p, true);
                    },
                    ClockLengthCheck::Over30Message},
        // The name is not kept either: the clock is neither renamed nor marked.
        RefusalCase{"ThirtyMinutesUnderANewName",
                    [](ClockState& c) {
                        return c.setProperties(
                            {QStringLiteral("Evening"), 1800, 1, OtherFont, OtherFont}, false);
                    },
                    ClockLengthCheck::Over30Message}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A clock holding as many segments as a document may bring takes no more, whatever its length
// allows; one short of that takes one, and the clock it makes opens again.
TEST(SegmentLimit, AFullClockRefusesEveryNewSegmentAndChangesNothing) {
    // Rows of zero seconds keep the running time at 0, so the number of rows is what reaches a
    // limit. The clock is handed over by pointer because a QObject can be neither copied nor
    // moved.
    const auto clockOf = [](int segments) {
        auto clock = std::make_unique<ClockState>();
        clock->takeDocument({.rows = std::vector<SegmentRow>(static_cast<size_t>(segments),
                                                             editorRow(0, QStringLiteral("m")))});
        return clock;
    };
    // The three edits that add a row. Over-scheduling is allowed in each, which keeps the length
    // rule from refusing first and hiding the count rule.
    const std::pair<const char*, std::function<ClockState::Refusal(ClockState&)>> edits[] = {
        {"add",
         [](ClockState& c) {
             return c.addSegment(replacedBy(0), true);
         }},
        {"insert",
         [](ClockState& c) {
             // Index 3 lies inside both the full and the nearly full clock, so the edit is not
             // passed over as out of range.
             return c.insertSegment(3, replacedBy(0), true);
         }},
        {"copy", [](ClockState& c) {
             return c.copySegment(0, true);
         }}};
    for (const auto& [what, edit] : edits) {
        // A new clock is built for each edit, so one result cannot influence the next.
        const auto full = clockOf(ClockDocument::MaxSegments);
        const Snapshot before = Snapshot::of(*full);
        QSignalSpy changed(full.get(), &ClockState::changed);
        EXPECT_EQ(edit(*full), ClockState::TooManySegmentsMessage) << what;
        EXPECT_EQ(Snapshot::of(*full), before) << what;
        EXPECT_EQ(changed.count(), 0) << what;

        // With MaxSegments - 1 rows the same edit must succeed and bring the clock exactly to the
        // limit.
        const auto nearlyFull = clockOf(ClockDocument::MaxSegments - 1);
        EXPECT_EQ(edit(*nearlyFull), std::nullopt) << what;
        // QBuffer writes into this array without owning it, so the array is declared first and
        // outlives the buffer.
        QByteArray document;
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(ClockWriter().write(*nearlyFull, &buffer)) << what;
        // The buffer is closed before it is opened again for reading, which puts the position back
        // at the start of the written bytes.
        buffer.close();
        buffer.open(QIODevice::ReadOnly);
        const std::optional<ClockDocument> read = ClockReader().read(&buffer);
        // Stops before the empty optional could be dereferenced below.
        ASSERT_TRUE(read) << what;
        // The reader accepts a document of exactly MaxSegments rows, so the editing limit and the
        // reading limit agree.
        EXPECT_EQ(read->rows.size(), static_cast<size_t>(ClockDocument::MaxSegments)) << what;
    }
    // The checks above use the constant itself and would follow any change to it; the literal
    // fixes the wording and the number shown to the user.
    EXPECT_EQ(ClockState::TooManySegmentsMessage,
              QStringLiteral("This clock cannot have more than 10,000 segments, either delete "
                             "some entries or start a new clock"));
}

TEST_F(ClockDoor, AnIndexOutsideTheRowsChangesNothing) {
    const Snapshot before = Snapshot::of(clock);
    QSignalSpy changed(&clock, &ClockState::changed);
    // The valid indexes are 0 to 2. An index outside them gives an empty Refusal, the same value
    // as a successful edit, so a caller cannot tell the two apart by the result.
    EXPECT_EQ(clock.replaceSegment(3, replacedBy(60), false), std::nullopt);
    EXPECT_EQ(clock.copySegment(-1, false), std::nullopt);
    clock.removeSegment(7);
    // moveSegment answers with a bool: false for a move onto the same place and for a target past
    // the last row.
    EXPECT_FALSE(clock.moveSegment(1, 1));
    EXPECT_FALSE(clock.moveSegment(0, 3));
    EXPECT_EQ(Snapshot::of(clock), before);
    EXPECT_EQ(changed.count(), 0);
}

// A move is made and marked at once; its start times follow a moment later, and the move is
// announced once, with them.
TEST_F(ClockDoor, AMoveIsAnnouncedOnceWithItsTimes) {
    QSignalSpy changed(&clock, &ClockState::changed);
    ASSERT_TRUE(clock.moveSegment(0, 2));
    // The row leaves index 0 and ends up at index 2, and the two others move up by one.
    EXPECT_EQ(durations(clock), (std::vector<double>{1200, 1500, 600}));
    EXPECT_TRUE(clock.isDirty());
    EXPECT_EQ(clock.title(), "Quarnix - morning.clock:*");
    EXPECT_EQ(changed.count(), 0);
    // The rows still carry the times of their old places: the 1200-second row began at 10:00 and
    // the moved one at 00:00.
    EXPECT_EQ(startTimes(clock), QStringList({"10:00", "30:00", "00:00"}));
    EXPECT_TRUE(clock.timesAfterMove().isActive());
    EXPECT_EQ(clock.timesAfterMove().interval(), 100);

    // qWaitFor keeps the event loop running, which the timer needs in order to fire; a plain sleep
    // would block it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clock.timesAfterMove().isActive(); }));
    // New times add up the durations in the new order: 1200 seconds is 20:00, and 1200 + 1500 =
    // 2700 is 45:00.
    EXPECT_EQ(startTimes(clock), QStringList({"00:00", "20:00", "45:00"}));
    EXPECT_EQ(changed.count(), 1);
}

// A second move while the first waits for its times: the first is settled and announced
// then, the second when its own times follow.
TEST_F(ClockDoor, TwoQuickMovesAreAnnouncedOnceEach) {
    QSignalSpy changed(&clock, &ClockState::changed);
    ASSERT_TRUE(clock.moveSegment(0, 2));
    ASSERT_TRUE(clock.moveSegment(0, 1));
    // The second move finishes the waiting one before it starts, so one announcement is there
    // already, without the event loop having run.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(durations(clock), (std::vector<double>{1500, 1200, 600}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clock.timesAfterMove().isActive(); }));
    // The first move gave 1200, 1500, 600 and the second swapped the leading two, so the starts
    // are 0, 1500 and 2700 seconds.
    EXPECT_EQ(startTimes(clock), QStringList({"00:00", "25:00", "45:00"}));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ClockDoor, ALogoImportedAndClearedCountsAsAChange) {
    QSignalSpy changed(&clock, &ClockState::changed);
    const QImage picture(3, 3, QImage::Format_RGB32);
    clock.setLogo(picture, QStringLiteral("uu"), QStringLiteral("/logos/new.png"));
    // The fixture's logo is 6 by 4 pixels and this one 3 by 3, so a logo left in place could not
    // pass as the new one.
    EXPECT_EQ(clock.imgLogo(), picture);
    EXPECT_EQ(clock.szPictureData(), "uu");
    EXPECT_EQ(clock.szLogoFilePath(), "/logos/new.png");
    EXPECT_TRUE(clock.isDirty());
    EXPECT_EQ(changed.count(), 1);

    // Saving takes the mark away, so the dirty state checked below can come from clearLogo alone.
    // Saving announces itself too, hence the spy is emptied afterwards.
    clock.markSaved(QStringLiteral("/clocks/morning.clock"));
    changed.clear();
    clock.clearLogo();
    EXPECT_TRUE(clock.imgLogo().isNull());
    EXPECT_TRUE(clock.szPictureData().isEmpty());
    // Clearing drops the picture and its text but keeps the path of the logo file.
    EXPECT_EQ(clock.szLogoFilePath(), "/logos/new.png");
    EXPECT_TRUE(clock.isDirty());
    EXPECT_EQ(changed.count(), 1);

    // Nothing to clear: no change.
    clock.markSaved(QStringLiteral("/clocks/morning.clock"));
    changed.clear();
    clock.clearLogo();
    // With no picture left, clearLogo neither marks the clock nor announces anything, so a
    // repeated call does not ask for a save.
    EXPECT_FALSE(clock.isDirty());
    EXPECT_EQ(changed.count(), 0);
}

// Whether the commands that need a clock are offered follows the clock's history.
TEST_F(ClockDoor, TheClockShowsItselfFromADocumentOrAFirstSegmentUntilEmptied) {
    ClockState fresh;
    EXPECT_FALSE(fresh.showsClock());
    EXPECT_FALSE(fresh.offersLogo());
    // The logo can be offered before there is a clock to show; the two flags are separate.
    fresh.offerLogo();
    EXPECT_FALSE(fresh.showsClock());
    EXPECT_TRUE(fresh.offersLogo());
    ASSERT_FALSE(fresh.addSegment(SegmentRow::ofDuration(60), false));
    EXPECT_TRUE(fresh.showsClock());

    EXPECT_TRUE(clock.showsClock());
    clock.hideWhenEmpty(); // it has segments
    EXPECT_TRUE(clock.showsClock());
    for (int i = 0; i < 3; ++i)
        clock.removeSegment(0);
    // Index 0 is removed three times because the rows move up. Taking out the last row hides the
    // clock and withdraws the logo offer.
    EXPECT_FALSE(clock.showsClock());
    EXPECT_FALSE(clock.offersLogo());
    EXPECT_TRUE(clock.isDirty()) << "an emptied clock is still a changed one";

    clock.startNewClock(clock.newClockProperties(0));
    // A new clock offers the logo at once but is not shown until it gets a segment.
    EXPECT_FALSE(clock.showsClock());
    EXPECT_TRUE(clock.offersLogo());
    QSignalSpy changed(&clock, &ClockState::changed);
    // The clock is already hidden, yet this still withdraws the logo offer and therefore counts as
    // a change to announce.
    clock.hideWhenEmpty();
    EXPECT_FALSE(clock.offersLogo());
    EXPECT_EQ(changed.count(), 1);
    clock.hideWhenEmpty();
    EXPECT_EQ(changed.count(), 1) << "nothing left to hide";
    // Index 0 is valid in an empty clock, and a first segment brings back both flags whether it is
    // inserted or added.
    ASSERT_FALSE(clock.insertSegment(0, SegmentRow::ofDuration(60), false));
    EXPECT_TRUE(clock.showsClock());
    EXPECT_TRUE(clock.offersLogo());

    clock.removeSegment(0);
    EXPECT_FALSE(clock.showsClock());
    clock.takeDocument({});
    EXPECT_TRUE(clock.showsClock()) << "a document with no segments is a clock too";
}

TEST_F(ClockDoor, ANewClockKeepsOnlyItsNameAndTheLogoPath) {
    // Moves name, length, orientation and fonts away from their defaults, so that each value reset
    // below can be seen to be reset.
    ASSERT_FALSE(
        clock.setProperties({QStringLiteral("Evening"), 7200, 1, OtherFont, OtherFont}, false));
    QSignalSpy changed(&clock, &ClockState::changed);
    // The properties are built from the clock while it is still open, which is how the name is
    // carried over. The argument becomes the new orientation.
    clock.startNewClock(clock.newClockProperties(1));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(clock.szClockName(), "Evening");
    EXPECT_EQ(clock.rows().count(), 0);
    // The two-hour length is not carried over; a new clock has one hour, all of it remaining.
    EXPECT_EQ(clock.iClock(), 3600);
    EXPECT_EQ(clock.iClockOrientation(), 1);
    EXPECT_EQ(clock.iRunningTime(), 0.0);
    EXPECT_EQ(clock.iRemainingTime(), 3600.0);
    EXPECT_EQ(clock.fntClock(), DefaultClockFont);
    EXPECT_EQ(clock.fntAnnotation(), DefaultAnnotationFont);
    EXPECT_TRUE(clock.fClockFile().isEmpty());
    EXPECT_TRUE(clock.imgLogo().isNull());
    EXPECT_TRUE(clock.szPictureData().isEmpty());
    EXPECT_FALSE(clock.isDirty());
    EXPECT_EQ(clock.title(), "Quarnix");
}

// A document replaces the clock whole, clean and titled after its file, in one announced
// step. Without logo text it leaves the old picture, unless the old one is to be dropped.
TEST_F(ClockDoor, ADocumentIsTakenWholeAndAnnouncedOnce) {
    for (const ClockState::OldLogo oldLogo :
         {ClockState::OldLogo::KeptWithoutNewOne, ClockState::OldLogo::Dropped}) {
        // Called by hand to put the fixture's logo back, since the previous pass may have altered
        // it.
        SetUp();
        // Makes the clock dirty first, so the clean state checked below has to come from taking
        // the document.
        ASSERT_FALSE(clock.addSegment(SegmentRow::ofDuration(60), false));
        QSignalSpy changed(&clock, &ClockState::changed);
        clock.takeDocument({.name = QStringLiteral("Evening"),
                            .length = 1800,
                            .orientation = 1,
                            .version = 1,
                            .logoPath = QStringLiteral("/logos/evening.png"),
                            .clockFont = OtherFont,
                            .rows = {SegmentRow::ofDuration(120), SegmentRow::ofDuration(30)}},
                           QStringLiteral("/clocks/evening.clock"), oldLogo);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(clock.szClockName(), "Evening");
        EXPECT_EQ(clock.iClock(), 1800);
        EXPECT_EQ(clock.iClockOrientation(), 1);
        EXPECT_EQ(clock.iClockVersion(), 1);
        EXPECT_EQ(durations(clock), (std::vector<double>{120, 30}));
        EXPECT_EQ(startTimes(clock), QStringList({"00:00", "02:00"}));
        // 1800 - (120 + 30) = 1650; nothing of the earlier rows is counted.
        EXPECT_EQ(clock.iRemainingTime(), 1650.0);
        EXPECT_EQ(clock.fntClock(), OtherFont);
        // The document names no annotation font, so the default one is used.
        EXPECT_EQ(clock.fntAnnotation(), DefaultAnnotationFont);
        // The picture is gone exactly when the old logo was to be dropped.
        EXPECT_EQ(clock.imgLogo().isNull(), oldLogo == ClockState::OldLogo::Dropped);
        // The old logo text goes in both passes, even where the picture itself stays.
        EXPECT_TRUE(clock.szPictureData().isEmpty());
        EXPECT_EQ(clock.szLogoFilePath(), "/logos/evening.png");
        EXPECT_EQ(clock.fClockFile(), "/clocks/evening.clock");
        EXPECT_FALSE(clock.isDirty());
        EXPECT_EQ(clock.title(), "Quarnix - evening.clock");
        EXPECT_TRUE(clock.showsClock());
    }
}

// The edits that only put the clock's files, fonts and marks in place: each announced once,
// none of them a change to save.
TEST_F(ClockDoor, BookkeepingIsAnnouncedButIsNoChange) {
    struct Case {
        const char* name;
        std::function<void(ClockState&)> edit;
        // Checks what is particular to one edit; the announcement and the clean state are checked
        // for all of them in the loop.
        std::function<void(const ClockState&)> check;
    };
    const Case cases[] = {
        {"saved", [](ClockState& c) { c.markSaved(QStringLiteral("/clocks/evening.clock")); },
         [](const ClockState& c) {
             EXPECT_EQ(c.fClockFile(), "/clocks/evening.clock");
             EXPECT_EQ(c.title(), "Quarnix - evening.clock");
         }},
        {"a document taken",
         [](ClockState& c) {
             c.takeDocument({.name = QStringLiteral("Evening")},
                            QStringLiteral("/clocks/evening.clock"));
         },
         [](const ClockState& c) {
             EXPECT_EQ(c.fClockFile(), "/clocks/evening.clock");
             EXPECT_EQ(c.title(), "Quarnix - evening.clock");
         }},
        {"default fonts", [](ClockState& c) { c.setDefaultFonts(OtherFont, OtherFont); },
         [](const ClockState& c) {
             // New defaults are stored for later use and do not reach the clock that is open.
             EXPECT_EQ(c.fntDefaultClock(), OtherFont);
             EXPECT_EQ(c.fntDefaultAnnotation(), OtherFont);
             EXPECT_EQ(c.fntClock(), DefaultClockFont) << "the open clock keeps its fonts";
         }},
        {"opened with defaults",
         [](ClockState& c) { c.openWithDefaults(OtherFont, DefaultClockFont, 1); },
         [](const ClockState& c) {
             // Opening with defaults sets both the stored defaults and the fonts in use, unlike
             // setting the defaults alone.
             EXPECT_EQ(c.fntDefaultClock(), OtherFont);
             EXPECT_EQ(c.fntClock(), OtherFont);
             EXPECT_EQ(c.fntAnnotation(), DefaultClockFont);
             EXPECT_EQ(c.iClockOrientation(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same clock. The spy comes after this call, or the
        // announcements of SetUp would be counted with the edit's.
        SetUp();
        QSignalSpy changed(&clock, &ClockState::changed);
        c.edit(clock);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_FALSE(clock.isDirty());
        c.check(clock);
    }
}

} // namespace
