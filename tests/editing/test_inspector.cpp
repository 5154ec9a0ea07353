// The side-panel inspector: its dictionaries, change tracking, Update and closing.
#include "app/frmMain.h"
#include "document/TextForms.h"
#include "editing/ColorSwatch.h"
#include "editing/SegmentListView.h"
#include "editing/contInspector.h"
#include "editing/myNSColorPanel.h"
#include "preferences/Preferences.h"
#include "support/FakeUiServices.h"
#include "support/LookContrast.h"
#include "support/SegmentListClicks.h"
#include "support/TextInSight.h"
#include "support/WholeText.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/RoundedRect.h"

#include "support/QtPrinters.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Tests the inspector mostly as a user meets it: rows are loaded into the clock, a click on a card
// opens the panel, controls are changed, and Update or a close writes or drops the edits. The
// outcome is read from the clock's rows, the status line, the recorded messages and the shared
// colour panel. Main window, preferences, forced look and colour panel outlive single statements
// and are shared, so the fixture resets the first three around tests and some loops delete the
// window between cases. Rows must be loaded before a card can be clicked.
const QString NoRowSelected = QStringLiteral(
    "An error has occured. Have you selected the segment in the left hand side or deselected in "
    "error?");

// Test data for one row. The defaults make a plain three-minute segment, and since the length
// comes first, Segment{120} changes just that.
struct Segment {
    double seconds = 180;
    QString description = QStringLiteral("News");
    // Kept as text because a row stores text. The fill test shows that "TRUE" and "True" tick the
    // box while "yes" does not.
    QString flag = QStringLiteral("false");
    QString annotation{};
    QString notes{};
    // Deliberately usable for press tests: pressing the swatch of this colour counts as a change,
    // whereas pressing the swatch of a black segment does not.
    QColor background = QColor(0xC0, 0x39, 0x2B);
    QColor text = QColor(0xFF, 0xFF, 0xFF);
};

// Wraps both values under one key so that they are judged by the inspector's own rule. Under it
// the integer 60 equals the double 60.0, so expected values can be written as plain integers.
bool sameValue(const QVariant& first, const QVariant& second) {
    return contInspector::CompareDictionaries(QVariantMap{{"v", first}},
                                              QVariantMap{{"v", second}});
}

// Builds the row in the form a document supplies it: the flag stays text and the colours become
// text too, for example 112233 as "&h00112233".
SegmentRow rowOf(const Segment& s) {
    SegmentRow row;
    row.setDocumentDuration(s.seconds); // as a document loads it
    row[SegmentRow::Description] = s.description;
    row[SegmentRow::Color] = TextForms::colorText(s.background);
    row[SegmentRow::ShowAnnotation] = s.flag;
    row[SegmentRow::Annotation] = s.annotation;
    row[SegmentRow::TextColor] = TextForms::colorText(s.text);
    row[SegmentRow::Notes] = s.notes;
    return row;
}

// Holds the fake services as a member, which is destroyed after TearDown has run. A window deleted
// there can therefore still reach them.
class InspectorTest : public testing::Test {
protected:
    // Preferences are reset before a test first asks for the window, because the window reads them
    // when it is made. The light look is forced so that expected colours do not depend on the
    // desktop.
    void SetUp() override {
        Preferences::resetToInitial();
        Appearance::force(false);
    }
    void TearDown() override {
        // Asking for the instance would create a window, so tests that use a panel alone skip the
        // deletion.
        if (frmMain::exists())
            delete &frmMain::instance();
        // Widgets released with deleteLater wait for an event loop that a test does not run.
        // Sending these events destroys them before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Takes the forced look away again, so that later tests in the same program are not left
        // with it.
        Appearance::force(std::nullopt);
        Preferences::resetToInitial();
    }

    // The first call creates the window, and so does the next call after a deletion. Loops use
    // this to give a case a fresh window.
    frmMain& window() { return frmMain::instance(); }
    ClockState& clock() { return window().clock(); }
    int contentWidth() { return window().contentArea()->width(); }

    // Replaces the clock's rows with the given ones. The length is in seconds, so the default of
    // 3600 is a clock of 60 minutes.
    void setSegments(const std::vector<Segment>& segments, qint64 length = 3600) {
        std::vector<SegmentRow> rows;
        for (const Segment& s : segments)
            rows.push_back(rowOf(s));
        clock().takeDocument({.length = length, .rows = rows});
    }

    // A click on a row's card: the list embeds the panel once, then fills it from the row.
    contInspector& openOn(int row) {
        SegmentListClicks::clickCard(row);
        EXPECT_EQ(window().lbClock()->selectedRow(), row);
        // The pointer is null while no panel is open, so this relies on the click having opened
        // one. The reference must not be used once the panel has been closed and destroyed.
        return *window().conSidePanel();
    }

    // Index and value coincide in both popups, so 3 and 5 select 03:05, or 185 seconds. Minutes
    // run from 0 to 60 and seconds from 0 to 59. The panel sees two separate changes.
    void setDuration(contInspector& panel, int minutes, int seconds) {
        panel.popMins->setCurrentIndex(minutes);
        panel.popSecs->setCurrentIndex(seconds);
    }

    // Records the messages shown and answers questions from a queue, so an answer has to be queued
    // before the action that asks.
    FakeUiServices ui;
};

TEST(CompareDictionariesTest, EqualByKeysAndValues) {
    const QVariantMap loaded{{"seconds", 60.0},
                             {"description", "News"},
                             {"useAnnotation", false},
                             {"colorBackground", QColor(0, 0, 0)}};
    // Copies the loaded map and replaces a single entry, so that a case differs from it in one
    // value at most.
    const auto with = [&](const QString& key, const QVariant& value) {
        QVariantMap changed = loaded;
        changed.insert(key, value);
        return changed;
    };
    QVariantMap missing = loaded;
    missing.remove(QStringLiteral("description"));
    QVariantMap renamed = missing;
    renamed.insert(QStringLiteral("Description"), QStringLiteral("News"));
    struct Case {
        const char* name;
        SegmentDictionary first, second;
        bool equal;
    };
    // An absent dictionary equals another absent one but not an empty map. Numbers and colours
    // compare by value: 60 matches 60.0, and Qt::black matches a colour built from three zeros.
    const Case cases[] = {
        {"none and none", std::nullopt, std::nullopt, true},
        {"none and empty", std::nullopt, QVariantMap(), false},
        {"empty and none", QVariantMap(), std::nullopt, false},
        {"same map", loaded, loaded, true},
        {"integer seconds equal double", loaded, with("seconds", 60), true},
        {"other seconds", loaded, with("seconds", 61), false},
        {"missing key", loaded, missing, false},
        {"same count, other key", missing, renamed, false},
        {"other text", loaded, with("description", "Sport"), false},
        {"other flag", loaded, with("useAnnotation", true), false},
        {"other colour", loaded, with("colorBackground", QColor(0, 0, 1)), false},
        {"colour by value", loaded, with("colorBackground", QColor(Qt::black)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contInspector::CompareDictionaries(c.first, c.second), c.equal);
        // Repeated with the sides swapped, since the answer must not depend on which dictionary
        // comes first.
        EXPECT_EQ(contInspector::CompareDictionaries(c.second, c.first), c.equal);
    }
}

TEST_F(InspectorTest, DesignedControlsAndTheirPlaces) {
    contInspector panel;
    EXPECT_EQ(panel.size(), QSize(400, 686));
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(panel.RoundRectangle1->fillColor(), QColor(0xD6, 0xD6, 0xD6));
    EXPECT_EQ(panel.backgroundColor(), QColor(0xEB, 0xEB, 0xEB));
    // Sixty-one entries, 0 to 60, so that a segment can fill a whole 60-minute clock.
    EXPECT_EQ(panel.popMins->count(), 61);
    EXPECT_EQ(panel.popMins->itemText(60), QStringLiteral("60"));
    EXPECT_EQ(panel.popSecs->count(), 60);
    EXPECT_EQ(panel.popSecs->itemText(5), QStringLiteral("05"));
    EXPECT_EQ(panel.popMins->currentIndex(), 3);
    // The unfilled panel shows the minutes with two digits. Once filled from a row it writes them
    // without padding, as in "Duration: 3:05".
    EXPECT_EQ(panel.txtDuration->text(), QStringLiteral("Duration: 03:00"));
    EXPECT_EQ(panel.chkShowAnnotation->text(), QStringLiteral("&Show Annotation"));
    EXPECT_EQ(panel.btnTextColor->fillColor(), QColor(0x05, 0x05, 0x04));
    EXPECT_TRUE(panel.lblUpdated->text().isEmpty());
    struct Place {
        QWidget* control;
        const char* name;
        QRect geometry;
    };
    for (const Place& p : {Place{panel.lblClose, "lblClose", {370, 2, 19, 20}},
                           Place{panel.btnColor, "btnColor", {98, 73, 67, 22}},
                           Place{panel.popMins, "popMins", {100, 41, 50, 20}},
                           Place{panel.txtAnnotation, "txtAnnotation", {100, 174, 272, 80}},
                           Place{panel.txtNotes, "txtNotes", {100, 330, 272, 185}},
                           Place{panel.txtDescription, "txtDescription", {100, 105, 272, 22}},
                           Place{panel.btnUpdate, "btnUpdate", {292, 559, 80, 20}},
                           Place{panel.lblUpdated, "lblUpdated", {126, 527, 246, 20}}}) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.control->objectName(), QString::fromUtf8(p.name));
        // A control's own position is relative to its parent, which need not be the panel. Mapping
        // its corner to the panel makes the places comparable.
        EXPECT_EQ(QRect(p.control->mapTo(&panel, QPoint(0, 0)), p.control->size()), p.geometry);
    }
    // Focus order: the description comes after the notes.
    const QList<QWidget*> order{panel.popMins,           panel.popSecs,  panel.txtAnnotation,
                                panel.chkShowAnnotation, panel.txtNotes, panel.txtDescription,
                                panel.btnCancel,         panel.btnUpdate};
    QList<QWidget*> visited{order.first()};
    // The focus chain is a ring, so the walk ends when it returns to the first control. Widgets
    // outside the expected list, such as labels, are passed over; the test fixes the relative
    // order of the listed ones.
    for (QWidget* w = order.first()->nextInFocusChain(); w != order.first();
         w = w->nextInFocusChain())
        if (order.contains(w))
            visited.append(w);
    EXPECT_EQ(visited, order);
}

// A caption whose text outgrows its designed place stands 8 pixels or more from the inner
// rectangle's left edge, however close to it the design put it, at system fonts of 9 to 14
// points.
TEST_F(InspectorTest, ACaptionThatGrowsKeepsItsRoomFromThePanelsEdge) {
    struct Caption {
        const char* name;
        int designedWidth;
    };
    const Caption captions[] = {{"Label2", 78}, {"Label3", 78}, {"Label4", 48},
                                {"Label6", 78}, {"Label7", 71}, {"Label8", 78}};
    int grown = 0;
    for (int points = 9; points <= 14; ++points) {
        // Must be in force before the panel is built, because the panel lays its captions out
        // while it is constructed. It lasts for one pass of the loop.
        const WholeText::ScopedApplicationFont font(WholeText::systemFontOf(points));
        contInspector panel;
        for (const Caption& c : captions) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << points << " pt");
            const auto* caption = panel.RoundRectangle1->findChild<QLabel*>(c.name);
            ASSERT_NE(caption, nullptr);
            // Captions that still fit their designed width are not judged, since the rule concerns
            // those that had to grow.
            if (caption->fontMetrics().horizontalAdvance(caption->text()) > c.designedWidth) {
                ++grown;
                EXPECT_GE(caption->x(), 8);
            }
        }
    }
    // Guards against an empty success: if no caption outgrew its place at the sizes tried, the
    // distance check above would never have run.
    EXPECT_GT(grown, 0) << "at 14 points a caption outgrows its place";
}

TEST_F(InspectorTest, DarkLookAtOpening) {
    for (bool dark : {false, true}) {
        // The look is set before the panel exists, since the test is about the colours a panel
        // takes when it is built.
        Appearance::force(dark);
        contInspector panel;
        SCOPED_TRACE(dark);
        EXPECT_EQ(panel.RoundRectangle1->fillColor(),
                  dark ? QColor(0x55, 0x55, 0x55) : QColor(0xD6, 0xD6, 0xD6));
        EXPECT_EQ(panel.backgroundColor(), dark ? QColor(0, 0, 0) : QColor(0xEB, 0xEB, 0xEB));
    }
}

TEST_F(InspectorTest, FillEndsCleanAndShowsTheRow) {
    struct Case {
        double seconds;
        const char* flag;
        int minutes, secs;
        bool ticked;
        const char* duration;
    };
    // A length of 0 is a clock marker and not a duration. The others split into minutes and
    // seconds: 185 is 3 * 60 + 5, and 3600 selects the last minute entry with 0 seconds.
    for (const Case& c : {Case{0, "TRUE", 0, 0, true, "Clock Marker"},
                          Case{185.0, "True", 3, 5, true, "Duration: 3:05"},
                          Case{3599, "false", 59, 59, false, "Duration: 59:59"},
                          Case{3600, "yes", 60, 0, false, "Duration: 60:00"}}) {
        SCOPED_TRACE(c.seconds);
        Segment s;
        s.seconds = c.seconds;
        s.flag = QString::fromUtf8(c.flag);
        s.annotation = QStringLiteral("Read the weather"); // ticks the box on the way in
        setSegments({s}, 7200);
        contInspector& panel = openOn(0);
        EXPECT_EQ(panel.popMins->currentIndex(), c.minutes);
        EXPECT_EQ(panel.popSecs->currentIndex(), c.secs);
        // The row's flag decides in the end. With "false" the box must be clear although filling
        // in the annotation ticked it.
        EXPECT_EQ(panel.chkShowAnnotation->isChecked(), c.ticked);
        EXPECT_EQ(panel.txtDuration->text(), QString::fromUtf8(c.duration));
        // Filling sets off the same change handling as a user's edit, so the panel must finish
        // with both dictionaries equal and no status text.
        EXPECT_TRUE(contInspector::CompareDictionaries(panel.originalData(), panel.newData()));
        EXPECT_TRUE(panel.lblUpdated->text().isEmpty());
        const bool marker = c.seconds == 0;
        // Bold and red set a marker's line apart. In the light look the other durations are plain
        // black.
        EXPECT_EQ(panel.txtDuration->font().bold(), marker);
        EXPECT_EQ(panel.txtDuration->palette().color(QPalette::WindowText),
                  marker ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
    }
}

// Texts longer than their fields, as a document brings them, show how they begin: as the panel
// is filled, as it is filled again from another row, and when Tab brings the keyboard to the
// description, which it selects whole as before.
TEST_F(InspectorTest, LongTextsShowTheirBeginning) {
    using TextInSight::showsItsBeginning;
    // Yields about 245 characters, far more than the one-line field can show. The leading word
    // differs between the rows.
    const auto longLine = [](const char* start) {
        return QString::fromUtf8(start) + QStringLiteral(" that keeps going on").repeated(12);
    };
    const auto longLines = [](const char* start) {
        // Makes 41 lines, which is more than either text area shows at once.
        return QString::fromUtf8(start) + QStringLiteral("\nand on").repeated(40);
    };
    std::vector<Segment> segments;
    for (const char* which : {"First", "Second"}) {
        Segment s;
        s.description = longLine(which);
        s.annotation = longLines(which);
        s.notes = longLines(which);
        segments.push_back(s);
    }
    setSegments(segments);
    window().show();
    // Keyboard focus needs an active window, and the Tab step below depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        contInspector& panel = openOn(row);
        EXPECT_TRUE(showsItsBeginning(panel.txtDescription));
        EXPECT_TRUE(showsItsBeginning(panel.txtAnnotation));
        EXPECT_TRUE(showsItsBeginning(panel.txtNotes));
    }
    contInspector& panel = *window().conSidePanel();
    panel.txtNotes->setFocus();
    // Tab in the notes moves on to the description instead of inserting a tab character.
    QTest::keyClick(panel.txtNotes, Qt::Key_Tab);
    ASSERT_TRUE(panel.txtDescription->hasFocus());
    EXPECT_TRUE(showsItsBeginning(panel.txtDescription));
    // Selecting a whole text usually leaves the cursor, and with it the view, at the end.
    // Selection and visible beginning are therefore checked together.
    EXPECT_EQ(panel.txtDescription->selectedText(), panel.txtDescription->text());
}

TEST_F(InspectorTest, EveryChangeIsRecordedAndUndoingItClearsTheStatus) {
    Segment s;
    s.annotation = QStringLiteral("Weather");
    s.flag = QStringLiteral("true");
    s.notes = QStringLiteral("Call in");
    setSegments({s});
    contInspector& panel = openOn(0);
    struct Case {
        const char* key;
        std::function<void()> change, undo;
        QVariant written;
    };
    // The loaded segment lasts 180 seconds. Four minutes give 240, and three minutes nine seconds
    // give 189. The undo steps put back the loaded values exactly, so the next case starts from an
    // unchanged panel.
    const Case cases[] = {
        {"seconds", [&] { panel.popMins->setCurrentIndex(4); },
         [&] { panel.popMins->setCurrentIndex(3); }, 240},
        {"seconds", [&] { panel.popSecs->setCurrentIndex(9); },
         [&] { panel.popSecs->setCurrentIndex(0); }, 189},
        {"description", [&] { panel.txtDescription->setText(QStringLiteral("Sport")); },
         [&] { panel.txtDescription->setText(QStringLiteral("News")); }, "Sport"},
        {"annotation", [&] { panel.txtAnnotation->setPlainText(QStringLiteral("Rain")); },
         [&] { panel.txtAnnotation->setPlainText(QStringLiteral("Weather")); }, "Rain"},
        {"notes", [&] { panel.txtNotes->setPlainText(QString()); },
         [&] { panel.txtNotes->setPlainText(QStringLiteral("Call in")); }, ""},
        {"useAnnotation", [&] { panel.chkShowAnnotation->setChecked(false); },
         [&] { panel.chkShowAnnotation->setChecked(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.change();
        // The expected value may have another number type than the stored one, so it is compared
        // by the inspector's rule and not by type.
        EXPECT_TRUE(sameValue(panel.newData()->value(QString::fromUtf8(c.key)), c.written));
        EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Segment Data Changed"));
        c.undo();
        EXPECT_TRUE(panel.lblUpdated->text().isEmpty());
        // The status follows from comparing the two dictionaries and does not remember that an
        // edit took place, so restoring a value makes the panel unchanged again.
        EXPECT_TRUE(contInspector::CompareDictionaries(panel.originalData(), panel.newData()));
    }
    // Popups write whole seconds as an integer, as the fill's baseline holds them.
    EXPECT_EQ(panel.newData()->value(QStringLiteral("seconds")).typeId(), QMetaType::LongLong);
    // QVariant compares numbers across integer types, so the int 180 matches a stored long
    // integer. That is why the type has its own check above.
    EXPECT_EQ(panel.originalData()->value(QStringLiteral("seconds")), QVariant(180));
}

TEST_F(InspectorTest, TypingIntoTheAnnotationTicksTheBoxAndEmptyingItClearsIt) {
    setSegments({Segment{}});
    contInspector& panel = openOn(0);
    // The loaded flag is "false" and the annotation is empty, which is the state that the
    // Backspace below has to restore.
    ASSERT_FALSE(panel.chkShowAnnotation->isChecked());
    QTest::keyClicks(panel.txtAnnotation, QStringLiteral("R"));
    EXPECT_TRUE(panel.chkShowAnnotation->isChecked());
    EXPECT_EQ(panel.newData()->value(QStringLiteral("useAnnotation")), QVariant(true));
    EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Segment Data Changed"));
    // Removing the single letter empties the annotation and clears the box. Both entries match the
    // loaded row again, so the status goes blank.
    QTest::keyClick(panel.txtAnnotation, Qt::Key_Backspace);
    EXPECT_FALSE(panel.chkShowAnnotation->isChecked());
    EXPECT_TRUE(panel.lblUpdated->text().isEmpty());
}

TEST_F(InspectorTest, TextAreasTakeAtMost128TypedCharacters) {
    setSegments({Segment{}});
    contInspector& panel = openOn(0);
    for (QPlainTextEdit* area : {panel.txtAnnotation, panel.txtNotes}) {
        // Types two characters more than the limit; the surplus must be dropped.
        QTest::keyClicks(area, QString(130, QLatin1Char('a')));
        EXPECT_EQ(area->toPlainText().length(), 128) << area->objectName().toStdString();
    }
    // A longer text from a document is shown whole; nothing of it is lost.
    const QString longText(200, QLatin1Char('b'));
    panel.txtNotes->setPlainText(longText);
    EXPECT_EQ(panel.txtNotes->toPlainText(), longText);
}

TEST_F(InspectorTest, SwatchPressTargetsTheColourPanelAndCountsAsAChange) {
    Segment black;
    black.background = QColor(0, 0, 0);
    setSegments({Segment{}, black});
    contInspector& panel = openOn(0);
    myNSColorPanel* picker = myNSColorPanel::shared();
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(panel.btnColor, Qt::LeftButton);
    EXPECT_EQ(picker->iChoice, 2);
    EXPECT_EQ(picker->rectColor, panel.btnColor);
    EXPECT_TRUE(picker->isVisible());
    // The wide border marks the swatch that the colour panel now serves. It must return to 1 as
    // soon as the other swatch is pressed.
    EXPECT_EQ(panel.btnColor->borderWidth(), 3);
    EXPECT_EQ(panel.btnColor->fillColor(), QColor(0xC0, 0x39, 0x2B)); // the press paints nothing
    EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Segment Data Changed"));

    QTest::mouseClick(panel.btnTextColor, Qt::LeftButton);
    EXPECT_EQ(picker->iChoice, 3);
    EXPECT_EQ(panel.btnTextColor->borderWidth(), 3);
    EXPECT_EQ(panel.btnColor->borderWidth(), 1);

    // A segment whose background is black: pressing its swatch changes nothing.
    ui.buttonAnswers.enqueue(QStringLiteral("Don't Save"));
    // The press above counted as a change, so closing asks, and the queued answer lets it go on.
    // The close box acts on the press itself; no release is needed. From here on the first panel
    // must not be used.
    QTest::mousePress(panel.lblClose, Qt::LeftButton);
    contInspector& next = openOn(1);
    ASSERT_TRUE(next.lblUpdated->text().isEmpty());
    QTest::mouseClick(next.btnColor, Qt::LeftButton);
    EXPECT_TRUE(next.lblUpdated->text().isEmpty());
    // The press still directs the colour panel at the background, even though it changed nothing
    // in the segment.
    EXPECT_EQ(picker->iChoice, 2);
}

TEST_F(InspectorTest, UpdateAppliesTheClockLengthRule) {
    struct Case {
        const char* name;
        qint64 length;
        // More than one length lets a case reach the limit through the rows together and not
        // through the edited row alone.
        std::vector<double> rows; // the first row is the one edited
        int minutes, seconds;
        bool allowOver;
        QString message; // empty when written
    };
    // A length equal to the clock's is accepted: 60:00 in 3600 seconds. 31:00 is 1860 seconds and
    // exceeds 1800 by itself. In the third case the old 120 is left out, so 300 + 3380 = 3680 is
    // 80 seconds over, reported as 01:20. With over-scheduling allowed, 3659 seconds go into a
    // clock of 1800.
    const Case cases[] = {
        {"whole clock", 3600, {180}, 60, 0, false, {}},
        {"longer than the clock",
         1800,
         {180},
         31,
         0,
         false,
         QStringLiteral("The Duration must be less than 30 minutes")},
        {"the row's own length counts out",
         3600,
         {120, 3380},
         5,
         0,
         false,
         QStringLiteral("This clock cannot exceed 60 minutes. You are 01:20 over (mins:secs)")},
        {"over-scheduling allowed", 1800, {180}, 60, 59, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake services outlive the window that is deleted after a case, so messages from the
        // case before would still be there.
        ui.messages.clear();
        std::vector<Segment> segments;
        for (double seconds : c.rows)
            segments.push_back(Segment{seconds});
        setSegments(segments, c.length);
        Preferences::bAllowOverScheduling = c.allowOver; // after the window read its preferences
        contInspector& panel = openOn(0);
        // Opens the colour panel with a target, so that both outcomes can be told apart: a success
        // closes it, a refusal must leave both as they are.
        if (myNSColorPanel* picker = myNSColorPanel::shared()) {
            picker->show();
            picker->iChoice = 2;
        }
        setDuration(panel, c.minutes, c.seconds);
        QTest::mouseClick(panel.btnUpdate, Qt::LeftButton);
        const bool written = c.message.isEmpty();
        EXPECT_EQ(ui.messageTexts(), written ? QStringList() : QStringList{c.message});
        const qint64 duration = c.minutes * 60 + c.seconds;
        // A refusal must leave the row's old length in place, so the expected value falls back to
        // the one loaded.
        EXPECT_EQ(clock().rows().cellTag(0).toDouble(), written ? duration : c.rows[0]);
        EXPECT_EQ(clock().isDirty(), written);
        // The colour panel is closed with no target only after a success.
        EXPECT_EQ(myNSColorPanel::shared()->isVisible(), !written);
        EXPECT_EQ(myNSColorPanel::shared()->iChoice, written ? 99 : 2);
        if (frmMain::exists())
            delete &frmMain::instance();
    }
}

TEST_F(InspectorTest, UpdateWritesTheRowMarksTheClockAndRecalculates) {
    setSegments({Segment{120}, Segment{60}});
    contInspector& panel = openOn(0);
    // Remembered before the edit, because the mark of unsaved changes is appended to it.
    const QString cleanTitle = clock().title();
    setDuration(panel, 3, 5);
    panel.txtDescription->setText(QStringLiteral("Sport"));
    // Setting the annotation also ticks the box, which started clear. That is why the row's flag
    // is expected to be "True" below.
    panel.txtAnnotation->setPlainText(QStringLiteral("Scores"));
    panel.txtNotes->setPlainText(QStringLiteral("Ask Bea"));
    // The colour is changed on the swatch itself, without the colour panel; Update must still
    // write it to the row.
    panel.btnColor->setFillColor(QColor(0x11, 0x22, 0x33));
    panel.btnTextColor->setFillColor(QColor(0x44, 0x55, 0x66));
    ASSERT_EQ(panel.lblUpdated->text(), QStringLiteral("Segment Data Changed"));

    QTest::mouseClick(panel.btnUpdate, Qt::LeftButton);
    const SegmentTable& rows = clock().rows();
    // Three minutes five seconds are 185. The row holds that length in several forms, as tag, as
    // duration text and as seconds text, and they must agree after the update.
    EXPECT_EQ(rows.cellTag(0), QVariant::fromValue<qlonglong>(185));
    EXPECT_EQ(rows.cell(0, SegmentRow::Duration), QStringLiteral("03:05"));
    EXPECT_EQ(rows.cell(0, SegmentRow::Description), QStringLiteral("Sport"));
    EXPECT_EQ(rows.cell(0, SegmentRow::Color), QStringLiteral("&h00112233"));
    EXPECT_EQ(rows.cell(0, SegmentRow::Seconds), QStringLiteral("185"));
    EXPECT_EQ(rows.cell(0, SegmentRow::ShowAnnotation), QStringLiteral("True"));
    EXPECT_EQ(rows.cell(0, SegmentRow::Annotation), QStringLiteral("Scores"));
    EXPECT_EQ(rows.cell(0, SegmentRow::Notes), QStringLiteral("Ask Bea"));
    EXPECT_EQ(rows.cell(0, SegmentRow::TextColor), QStringLiteral("&h00445566"));
    // Proof that the rows were recalculated: the second segment starts where the lengthened first
    // one ends, and the running time becomes 185 + 60 = 245.
    EXPECT_EQ(rows.cell(1, SegmentRow::StartTime), QStringLiteral("03:05"));
    EXPECT_EQ(clock().iRunningTime(), 245.0);
    EXPECT_EQ(clock().title(), cleanTitle + QStringLiteral(":*"));
    EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Updated Segment Entry"));
    EXPECT_TRUE(contInspector::CompareDictionaries(panel.originalData(), panel.newData()));
    // The new baseline must be a copy. If both were one object, a later edit would alter the
    // baseline too and could not be noticed as a change.
    EXPECT_NE(&*panel.originalData(), &*panel.newData());
    EXPECT_EQ(window().conSidePanel(), &panel);

    // A second success leaves the title alone; the next edit is a change again.
    panel.txtDescription->setText(QStringLiteral("Sports"));
    EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Segment Data Changed"));
    QTest::mouseClick(panel.btnUpdate, Qt::LeftButton);
    // The mark appears once however many updates follow.
    EXPECT_EQ(clock().title(), cleanTitle + QStringLiteral(":*"));

    // A refusal keeps the status line and the baseline.
    setDuration(panel, 60, 0);
    // 60:00 alone would fit the clock, but with the other row's 60 seconds the total is 3660
    // against 3600, so this update is refused.
    QTest::mouseClick(panel.btnUpdate, Qt::LeftButton);
    EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Segment Data Changed"));
    // After a refusal the edits are still pending, so the baseline must not have moved up to them.
    EXPECT_FALSE(contInspector::CompareDictionaries(panel.originalData(), panel.newData()));
}

TEST_F(InspectorTest, UpdateGoesToTheInspectedRowWhateverIsSelected) {
    Segment first{120}, second{60};
    second.description = QStringLiteral("Weather");
    setSegments({first, second});
    contInspector& panel = openOn(0);
    // Typing goes after the text, which shows from its start.
    QTest::keyClick(panel.txtDescription, Qt::Key_End);
    QTest::keyClicks(panel.txtDescription, QStringLiteral(" moved"));
    // First another row is selected, then none. In both cases the update must go to row 0, from
    // which the panel was filled.
    for (int selected : {1, -1}) {
        SCOPED_TRACE(selected);
        window().lbClock()->selectRow(selected);
        QTest::mouseClick(panel.btnUpdate, Qt::LeftButton);
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(clock().rows().cell(0, SegmentRow::Description), QStringLiteral("News moved"));
        // The second row is the one to watch: an update that followed the selection would
        // overwrite its text.
        EXPECT_EQ(clock().rows().cell(1, SegmentRow::Description), QStringLiteral("Weather"));
        EXPECT_EQ(clock().rows().cellTag(1).toDouble(), 60.0);
    }
}

TEST_F(InspectorTest, UpdateWritesNothingOnceItsRowIsGone) {
    // Declared before the panel, so it is destroyed after it and the panel never outlives the
    // clock it was given. No main window takes part.
    ClockState standalone;
    standalone.takeDocument({.rows = {rowOf(Segment{120}), rowOf(Segment{60})}});
    contInspector panel;
    // Fills the panel directly from the second row, without a card or a click.
    panel.setSegment(standalone, 1);
    QTest::keyClick(panel.txtDescription, Qt::Key_End);
    QTest::keyClicks(panel.txtDescription, QStringLiteral(" lost"));
    // Loads one row in place of two, so the row being inspected no longer exists while the panel
    // still holds its edits.
    standalone.takeDocument({.rows = {rowOf(Segment{120})}});
    const SegmentRow kept = standalone.rows().row(0);
    // The panel follows the change of rows: -1 means that it has no row to write to.
    EXPECT_EQ(panel.inspectedRow(), -1);
    QTest::mouseClick(panel.btnUpdate, Qt::LeftButton);
    EXPECT_EQ(ui.messageTexts(), QStringList{NoRowSelected});
    ASSERT_EQ(standalone.rows().count(), 1);
    // The surviving row must be identical in every field, because writing to whichever row remains
    // would damage a different segment.
    EXPECT_EQ(standalone.rows().row(0), kept);
    EXPECT_FALSE(standalone.isDirty());
    // The lost row does not discard what was typed; the edits stay in the panel as unsaved.
    EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Segment Data Changed"));
}

TEST_F(InspectorTest, APickedColourIsAChangeThatTheCloseBoxProtects) {
    // A text colour of the colour value 0: pressing its swatch alone changes nothing.
    Segment segment;
    segment.text = QColor(0, 0, 0);
    setSegments({segment});
    contInspector& panel = openOn(0);
    QTest::mouseClick(panel.btnTextColor, Qt::LeftButton);
    // Without a blank status here, the change seen after picking a colour could have come from the
    // press on the swatch.
    ASSERT_TRUE(panel.lblUpdated->text().isEmpty());

    // A colour picked with the mouse in the colour panel's grid of basic colours.
    myNSColorPanel* picker = myNSColorPanel::shared();
    QWidget* grid = nullptr;
    // The grid is an internal widget of Qt's colour dialog with no public accessor, so it is found
    // by part of its class name. The first match is kept; later ones are ignored.
    for (QWidget* child : picker->findChildren<QWidget*>())
        if (!grid && QByteArray(child->metaObject()->className()).contains("WellArray"))
            grid = child;
    ASSERT_NE(grid, nullptr);
    // The basic colours stand in eight columns and six rows. 5/16 of the width is 2.5 columns and
    // 5/12 of the height is 2.5 rows, so the click lands in the middle of the third cell each way.
    QTest::mouseClick(grid, Qt::LeftButton, {},
                      QPoint(grid->width() * 5 / 16, grid->height() * 5 / 12));
    const QColor picked = picker->currentColor();

    // Picking the colour the segment already had would be no change, and the checks below would
    // then prove nothing.
    ASSERT_NE(picked, QColor(0, 0, 0));
    EXPECT_EQ(panel.btnTextColor->fillColor(), picked);
    EXPECT_EQ(panel.newData()->value(QStringLiteral("colorText")).value<QColor>(), picked);
    EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Segment Data Changed"));

    ui.buttonAnswers.enqueue(QStringLiteral("Update Segment Info"));
    // The close asks because of the colour alone, and the queued answer saves it. The row must
    // then hold the picked colour as text and the panel must be gone.
    QTest::mousePress(panel.lblClose, Qt::LeftButton);
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Do you want to save changes to this segment before closing?"});
    EXPECT_EQ(clock().rows().cell(0, SegmentRow::TextColor), TextForms::colorText(picked));
    EXPECT_EQ(window().conSidePanel(), nullptr);
}

TEST_F(InspectorTest, LabelsAndTheCloseBoxReadInEitherLook) {
    struct Case {
        const char* name;
        bool dark;
        QColor inner;    // the inner rectangle the labels stand on
        QColor text;     // the labels' colour
        QColor closeBox; // the close box's colour
    };
    const Case cases[] = {
        {"light", false, QColor(0xD6, 0xD6, 0xD6), QColor(Qt::black), QColor(0x79, 0x79, 0x79)},
        {"dark", true, QColor(0x55, 0x55, 0x55), QColor(Qt::white), QColor(Qt::white)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Covers the making of the panel as well as its painting, and ends with the pass, so the
        // two looks do not mix.
        const LookContrast::ScopedLook look(c.dark);
        contInspector panel;
        // The status label is blank in an unchanged panel and would leave no letters to examine in
        // the picture.
        panel.lblUpdated->setText(contInspector::kChanged);
        panel.show();
        ASSERT_EQ(panel.RoundRectangle1->fillColor(), c.inner);
        const QImage shot = panel.grab().toImage();
        for (QLabel* label : panel.findChildren<QLabel*>()) {
            SCOPED_TRACE(label->objectName().toStdString());
            // Checks the colour the label is told to use. The close box has a colour of its own in
            // the light look and shares white with the others in the dark one.
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                      label == panel.lblClose ? c.closeBox : c.text);
            // What lands on the screen: letters that stand out from the grey, all one way.
            LookContrast::expectReads(LookContrast::inkOf(shot, &panel, label, c.inner), c.dark);
        }
        // A clock marker's duration line stays red in either look.
        panel.popMins->setCurrentIndex(0);
        // Minutes and seconds are now both 0, which turns the segment into a clock marker.
        panel.popSecs->setCurrentIndex(0);
        EXPECT_EQ(panel.txtDuration->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
        // One second is enough to make it a timed segment again, so the line must leave red for
        // the look's normal text colour.
        panel.popSecs->setCurrentIndex(1);
        EXPECT_EQ(panel.txtDuration->palette().color(QPalette::WindowText), c.text);
    }
}

TEST_F(InspectorTest, CloseAsksOnlyWithChangesAndClosesAsAnswered) {
    const QString question =
        QStringLiteral("Do you want to save changes to this segment before closing?");
    struct Case {
        const char* name;
        bool change;
        bool tooLong; // makes "Update Segment Info" refused
        QString answer;
        bool closed;
        QString description; // of the row afterwards
        bool useCancelButton;
    };
    // An unchanged panel closes without a question by either control. A refused update or the
    // answer "Cancel" must keep it open and leave the row alone, even though an edit was made.
    const Case cases[] = {
        {"clean", false, false, {}, true, "News", false},
        {"clean, Cancel", false, false, {}, true, "News", true},
        {"update", true, false, "Update Segment Info", true, "Sport", false},
        {"update refused", true, true, "Update Segment Info", false, "News", false},
        {"don't save", true, false, "Don't Save", true, "News", true},
        {"cancelled", true, false, "Cancel", false, "News", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        setSegments({Segment{}});
        // A guarded pointer, because it becomes null by itself when the panel is destroyed. The
        // end of the case uses that to prove the deletion.
        QPointer<contInspector> panel = &openOn(0);
        // Shown with a target beforehand, so that it can be seen whether closing the inspector
        // also closes the colour panel.
        myNSColorPanel::shared()->show();
        myNSColorPanel::shared()->iChoice = 3;
        if (c.change)
            panel->txtDescription->setText(QStringLiteral("Sport"));
        if (c.tooLong)
            setDuration(*panel, 60, 1);
        if (!c.answer.isEmpty())
            ui.buttonAnswers.enqueue(c.answer);

        if (c.useCancelButton)
            QTest::mouseClick(panel->btnCancel, Qt::LeftButton);
        else
            QTest::mousePress(panel->lblClose, Qt::LeftButton);

        // Built in the order the messages appear: the question first, then the refusal that the
        // answer "Update Segment Info" runs into. 60:01 is 3601 seconds, one more than the clock
        // has.
        QStringList expected;
        if (c.change)
            expected << question;
        if (c.tooLong)
            expected << QStringLiteral("The Duration must be less than 60 minutes");
        EXPECT_EQ(ui.messageTexts(), expected);
        if (c.change) {
            const auto& asked = ui.messages.first();
            EXPECT_EQ(asked.buttons, (QStringList{"Update Segment Info", "Don't Save", "Cancel"}));
            EXPECT_EQ(asked.explanation,
                      QStringLiteral("If you don't save, your changes will be lost."));
            EXPECT_EQ(asked.icon, UiServices::Icon::Caution);
            EXPECT_TRUE(asked.title.isEmpty());
        }
        EXPECT_EQ(clock().rows().cell(0, SegmentRow::Description), c.description);
        EXPECT_EQ(window().conSidePanel() == nullptr, c.closed);
        // The colour panel goes away when edits are dropped or successfully saved. Closing an
        // unchanged inspector leaves it open with its target, as do a refusal and "Cancel".
        const bool pickerClosed = c.answer == QLatin1String("Don't Save") ||
                                  (c.answer == QLatin1String("Update Segment Info") && c.closed);
        EXPECT_EQ(myNSColorPanel::shared()->isVisible(), !pickerClosed);
        EXPECT_EQ(myNSColorPanel::shared()->iChoice, pickerClosed ? 99 : 3);
        const int w = contentWidth();
        if (c.closed) {
            EXPECT_EQ(window().Canvas1()->width(), w - 326);
            EXPECT_EQ(window().rectCanvas()->width(), w - 320);
            // The panel is released by deferred deletion and still exists right after the close.
            // The pointer can become null only once these events are sent.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(panel.isNull());
        } else {
            EXPECT_EQ(panel->lblUpdated->text(), QStringLiteral("Segment Data Changed"));
            // An open panel takes 400 pixels from the canvas, leaving 548.
            EXPECT_EQ(window().Canvas1()->width(), 948 - 400);
        }
        // The next case needs a window with its original margins, because closing a panel changes
        // them.
        delete &frmMain::instance();
    }
}

TEST_F(InspectorTest, PanelFollowsTheWindowAndClosingKeepsTheNewMargins) {
    setSegments({Segment{}});
    contInspector& panel = openOn(0);
    frmMain& w = window();
    // The part of the window around the content area. Adding it to a wanted content size gives the
    // size to request for the window.
    const QSize chrome = w.size() - w.contentArea()->size();
    const auto resizeContent = [&](QSize content) {
        w.resize(content + chrome);
        QCoreApplication::processEvents();
        // A failed assertion leaves just this lambda; the test itself goes on with the following
        // checks.
        ASSERT_EQ(w.contentArea()->size(), content);
    };
    ASSERT_EQ(w.contentArea()->size(), QSize(1280, 720));
    // The panel sits at the right edge: 1280 - 400 = 880.
    EXPECT_EQ(panel.geometry(), QRect(880, 10, 400, 686));
    EXPECT_EQ(w.Canvas1()->width(), 548);

    resizeContent({1400, 800});
    // The panel keeps its width and moves with the right edge, 1400 - 400 = 1000. Its height grows
    // by the 80 pixels the content gained, from 686 to 766.
    EXPECT_EQ(panel.geometry(), QRect(1000, 10, 400, 766));
    EXPECT_EQ(panel.RoundRectangle1->geometry(), QRect(8, 0, 384, 766));
    // The controls keep their designed place; just the panel and its inner rectangle stretch.
    EXPECT_EQ(QRect(panel.btnUpdate->mapTo(&panel, QPoint(0, 0)), panel.btnUpdate->size()),
              QRect(292, 559, 80, 20));
    EXPECT_EQ(w.Canvas1()->width(), 668);

    QTest::mousePress(panel.lblClose, Qt::LeftButton);
    EXPECT_EQ(w.conSidePanel(), nullptr);
    // The closed panel can still be read here, because its deletion is deferred. It must have
    // dropped its data already. This check has to come before events are processed again.
    EXPECT_FALSE(panel.originalData().has_value());
    EXPECT_EQ(w.Canvas1()->width(), 1400 - 326);
    EXPECT_EQ(w.rectCanvas()->width(), 1400 - 320);
    resizeContent({1300, 720});
    // The margins set by the close must hold through a later resize: 1300 - 326 = 974 for the
    // canvas and 980 for the rectangle around it.
    EXPECT_EQ(w.Canvas1()->width(), 1300 - 326);
    EXPECT_EQ(w.rectCanvas()->width(), 1300 - 320);
}

TEST_F(InspectorTest, ReturnUpdatesAndEscapeCancels) {
    setSegments({Segment{}});
    contInspector& panel = openOn(0);
    panel.txtDescription->setText(QStringLiteral("Sport"));
    QTest::keyClick(panel.txtDescription, Qt::Key_Return);
    EXPECT_EQ(clock().rows().cell(0, SegmentRow::Description), QStringLiteral("Sport"));
    EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Updated Segment Entry"));
    // The update made the edits the new baseline, so Escape closes at once and no answer needs to
    // be queued.
    QTest::keyClick(panel.popMins, Qt::Key_Escape);
    EXPECT_EQ(window().conSidePanel(), nullptr);
}

} // namespace

namespace {

TEST_F(InspectorTest, SegmentLongerThanThePopupsKeepsItsLengthUntilThePopupsMove) {
    // 5400 seconds are 90 minutes, beyond the last minute entry of 60. The clock of 7200 seconds
    // leaves room for them.
    setSegments({Segment{5400}}, 7200);
    contInspector& panel = openOn(0);
    EXPECT_TRUE(panel.lblUpdated->text().isEmpty());
    panel.txtDescription->setText(QStringLiteral("Long show"));
    ASSERT_TRUE(panel.saveSegment());
    // With the popups untouched, saving the new description must not cut the length down to what
    // the standard list can express.
    EXPECT_EQ(clock().rows().cellTag(0).toDouble(), 5400.0);
    EXPECT_EQ(clock().rows().cell(0, SegmentRow::Duration), QStringLiteral("90:00"));
    EXPECT_EQ(clock().rows().cell(0, SegmentRow::Description), QStringLiteral("Long show"));

    // Once the popups move, what they show counts: 10 * 60 + 0 = 600.
    setDuration(panel, 10, 0);
    ASSERT_TRUE(panel.saveSegment());
    EXPECT_EQ(clock().rows().cellTag(0).toDouble(), 600.0);
}

} // namespace

namespace {

// The messages are compared as whole strings, so this has to match the panel's wording to the
// letter.
const QString CloseQuestion =
    QStringLiteral("Do you want to save changes to this segment before closing?");

TEST_F(InspectorTest, ReturnOnTheFocusedCancelButtonAsksInsteadOfUpdating) {
    setSegments({Segment{}});
    frmMain& w = window();
    w.activateWindow();
    // Focus is followed through the application here, which works only while the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    contInspector& panel = openOn(0);
    QTest::mouseClick(panel.txtDescription, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), panel.txtDescription);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" at noon"));
    // Tab leaves the description for Cancel, the next stop in the focus order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), panel.btnCancel);

    ui.buttonAnswers.enqueue(QStringLiteral("Cancel"));
    // Return belongs to the button that has the focus. Were it passed to the default button, the
    // row would be updated and no question asked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ui.messageTexts(), QStringList{CloseQuestion});
    EXPECT_EQ(clock().rows().cell(0, SegmentRow::Description), QStringLiteral("News"));
    EXPECT_FALSE(clock().isDirty());
    EXPECT_EQ(w.conSidePanel(), &panel);
    EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Segment Data Changed"));

    // Enter on the keypad is the same key; this time the edits are dropped.
    ui.buttonAnswers.enqueue(QStringLiteral("Don't Save"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    // Messages add up within the test, so the second question stands behind the first.
    EXPECT_EQ(ui.messageTexts(), (QStringList{CloseQuestion, CloseQuestion}));
    EXPECT_EQ(w.conSidePanel(), nullptr);
    EXPECT_EQ(clock().rows().cell(0, SegmentRow::Description), QStringLiteral("News"));
    EXPECT_FALSE(clock().isDirty());
}

TEST_F(InspectorTest, ReturnInAFieldOrPopupOrOnUpdateStillUpdates) {
    frmMain& w = window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    struct Case {
        const char* name;
        // A function and not a widget pointer, because the panel does not exist yet when the table
        // is filled. It is asked for the control once a panel is open.
        QWidget* (*focus)(contInspector&);
    };
    const Case cases[] = {
        {"description",
         [](contInspector& p) -> QWidget* {
             return p.txtDescription;
         }},
        {"minutes",
         [](contInspector& p) -> QWidget* {
             return p.popMins;
         }},
        {"seconds",
         [](contInspector& p) -> QWidget* {
             return p.popSecs;
         }},
        {"Update",
         [](contInspector& p) -> QWidget* {
             return p.btnUpdate;
         }},
    };
    int edits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSegments({Segment{}});
        contInspector& panel = openOn(0);
        // The number makes the text new in each pass, so the row cannot pass the check with a text
        // left from an earlier one.
        const QString description = QStringLiteral("Edit %1").arg(++edits);
        panel.txtDescription->setText(description);
        QWidget* focus = c.focus(panel);
        focus->setFocus();
        // Confirms that the control really took the focus; otherwise the key would test some other
        // path.
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(clock().rows().cell(0, SegmentRow::Description), description);
        EXPECT_EQ(panel.lblUpdated->text(), QStringLiteral("Updated Segment Entry"));
    }
}

TEST_F(InspectorTest, ThePopupsShowALengthBeyondTheirListForItsRowOnly) {
    struct Case {
        double seconds;
        const char *minutes, *secs, *duration;
    };
    // Whole minutes and remaining seconds: 3725.5 is 62 * 60 + 5.5 and shows as 62:05, without its
    // half second. 3659 is 60:59, which the standard entries can still express, so it marks the
    // border.
    const Case cases[] = {
        {5400, "90", "00", "Duration: 90:00"},
        {3725.5, "62", "05", "Duration: 62:05"},
        {7199, "119", "59", "Duration: 119:59"},
        {3659, "60", "59", "Duration: 60:59"},
    };
    std::vector<Segment> segments;
    for (const Case& c : cases)
        segments.push_back(Segment{c.seconds});
    // A short row at the end, to see the popups return to their standard entries after the long
    // ones.
    segments.push_back(Segment{185});
    setSegments(segments, 7200);
    Preferences::bAllowOverScheduling = true; // the rows together run past the clock

    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.duration);
        contInspector& panel = openOn(row);
        EXPECT_EQ(panel.popMins->currentText(), QString::fromUtf8(c.minutes));
        EXPECT_EQ(panel.popSecs->currentText(), QString::fromUtf8(c.secs));
        EXPECT_EQ(panel.txtDuration->text(), QString::fromUtf8(c.duration));
        // Only a length beyond the list adds to it, and only while its row is shown.
        EXPECT_EQ(panel.popMins->count(), c.seconds >= 3660 ? 62 : 61);
        // The extra entry must not displace a standard one, or index and minutes would no longer
        // agree.
        EXPECT_EQ(panel.popMins->itemText(60), QStringLiteral("60"));
        EXPECT_TRUE(panel.lblUpdated->text().isEmpty());

        // Untouched, the length goes back as it was; the description is the edit.
        panel.txtDescription->setText(QStringLiteral("Long %1").arg(row));
        QTest::mouseClick(panel.btnUpdate, Qt::LeftButton);
        // The half second of 3725.5 is not visible in the popups but must survive an update that
        // did not touch them.
        EXPECT_EQ(clock().rows().cellTag(row).toDouble(), c.seconds);
        EXPECT_EQ(clock().rows().cell(row, SegmentRow::Description),
                  QStringLiteral("Long %1").arg(row));
        EXPECT_TRUE(ui.messages.isEmpty());
    }
    contInspector& panel = openOn(static_cast<int>(std::size(cases)));
    // Back to 61 entries: the one added for a long row must not linger in the list for another
    // row.
    EXPECT_EQ(panel.popMins->count(), 61);
    EXPECT_EQ(panel.popMins->currentText(), QStringLiteral("3"));
    EXPECT_EQ(panel.popSecs->currentText(), QStringLiteral("05"));

    // Moving the popups away from a long row writes what they show.
    openOn(0);
    // The row came back with 90 in the minutes and 0 in the seconds, so it is the minute popup's
    // move that replaces the kept length.
    setDuration(panel, 10, 0);
    panel.saveSegment();
    EXPECT_EQ(clock().rows().cellTag(0).toDouble(), 600.0);
}

} // namespace
