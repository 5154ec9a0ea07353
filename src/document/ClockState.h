#pragma once

#include "document/ClockDocument.h"
#include "document/CmFont.h"
#include "document/SegmentTable.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

// The open clock: everything the main window holds about the clock it shows.
// Everyone reads it; only its edits below write it. Each edit checks what it must, writes,
// keeps the times, applies the dirty mark when it is a change to save, and then announces
// itself once with changed(); a refused edit changes nothing and says why.
class ClockState : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 DefaultLength = 3600;
    // How long after a move the timing rule follows it.
    static constexpr int MoveSettleMilliseconds = 100;
    inline static const QString AppTitle = QStringLiteral("Quarnix");
    inline static const QString DirtySuffix = QStringLiteral(":*");
    inline static const QString BlankNameMessage = QStringLiteral("Clockname cannot be blank");
    inline static const QString TooManySegmentsMessage =
        QStringLiteral("This clock cannot have more than 10,000 segments, either delete some "
                       "entries or start a new clock");

    // Why an edit was refused, in the words the user is shown; none when it was made.
    using Refusal = std::optional<QString>;

    explicit ClockState(QObject* parent = nullptr);

    // --- What the clock holds ---
    const QString& szClockName() const { return name; }
    qint64 iClock() const { return length; }                 // 1800, 3600 or 7200 seconds
    qint64 iClockOrientation() const { return orientation; } // 0 portrait, 1 landscape
    qint64 iClockVersion() const { return version; }         // version of the last document read
    double iRunningTime() const { return runningTime; }      // sum of the durations, to thousandths
    double iRemainingTime() const { return remainingTime; }  // length minus running time
    bool isDirty() const { return dirty; }
    const QString& fClockFile() const { return documentFile; } // empty for none
    const cmFont& fntClock() const { return clockFont; }
    const cmFont& fntAnnotation() const { return annotationFont; }
    const cmFont& fntDefaultClock() const { return defaultClockFont; }
    const cmFont& fntDefaultAnnotation() const { return defaultAnnotationFont; }
    const QImage& imgLogo() const { return logo; }                 // null for none
    const QString& szPictureData() const { return pictureData; }   // the logo as uuencoded PNG
    const QString& szLogoFilePath() const { return logoFilePath; } // the last imported logo file
    // The segment rows, in clock order.
    const SegmentTable& rows() const { return table; }
    // The main window's title, with ":*" while the clock has unsaved changes.
    const QString& title() const { return windowTitle; }
    // Whether the window shows a clock, so that the commands that need one are offered: from
    // a document read or a first segment added until the clock is emptied or replaced.
    bool showsClock() const { return shown; }
    // Whether Add Logo is offered: while a clock is shown, and for a new clock from the start.
    bool offersLogo() const { return shown || logoOffered; }
    // Runs the timing rule a moment after a move.
    const QTimer& timesAfterMove() const { return moveSettler; }

    // "Quarnix - " and the file's name.
    static QString documentTitle(const QString& filePath);

    // --- Segment edits ---
    // The checks of the clock's length apply unless `allowOverScheduling`. An index outside
    // the rows leaves the clock as it is. No edit makes a clock of more segments than
    // ClockDocument::MaxSegments, so every clock saved can be opened again.
    Refusal addSegment(const SegmentRow& row, bool allowOverScheduling);
    // The rows from `index` on move down by one.
    Refusal insertSegment(int index, const SegmentRow& row, bool allowOverScheduling);
    // Rewrites row `index` whole; the clock counts as changed even when the row stays the same.
    Refusal replaceSegment(int index, const SegmentRow& row, bool allowOverScheduling);
    // Appends a copy of row `index` without its notes.
    Refusal copySegment(int index, bool allowOverScheduling);
    // Emptying the clock takes away the commands that need one.
    void removeSegment(int index);
    // Moves one row so that it ends up at `to`; false when nothing moved. The dirty mark is
    // set at once; the start times follow a moment later (timesAfterMove), and changed() with
    // them. A move made while another still waits for its times settles that one first.
    bool moveSegment(int from, int to);

    // --- The clock's own values ---
    struct Properties {
        QString name;
        qint64 length = DefaultLength; // 1800, 3600 or 7200
        qint64 orientation = 0;
        cmFont clockFont;
        cmFont annotationFont;
    };
    Properties properties() const { return {name, length, orientation, clockFont, annotationFont}; }
    // Refused for a blank name or a length the segments do not fit; the segments keep their
    // times.
    Refusal setProperties(const Properties& properties, bool allowOverScheduling);
    // Why a clock whose segments last `runningTime` seconds cannot take `properties`: a blank
    // name, or a length they do not fit. None when it can.
    static Refusal refusalOfProperties(const Properties& properties, double runningTime,
                                       bool allowOverScheduling);
    // What a new clock starts from: this clock's name, an hour, copies of the default fonts and
    // the preferred orientation.
    Properties newClockProperties(qint64 preferredOrientation) const;
    // The window opens: the default fonts, and the clock takes copies of them and the
    // preferred orientation.
    void openWithDefaults(const cmFont& defaultClock, const cmFont& defaultAnnotation,
                          qint64 preferredOrientation);
    // Defaults for the clocks to come; the open clock keeps its fonts, so this is no change
    // to save.
    void setDefaultFonts(const cmFont& defaultClock, const cmFont& defaultAnnotation);

    // --- Logo ---
    // An imported logo counts as an unsaved change; so does clearing one.
    void setLogo(const QImage& picture, const QString& uuencodedPng, const QString& filePath);
    // Takes the logo picture and its data away; its file path stays.
    void clearLogo();

    // --- The clock as a whole ---
    // A new, empty, clean clock with `properties`, as the user chose them for it (their name
    // is not checked here); Add Logo is offered at once.
    void startNewClock(const Properties& properties);
    // What becomes of the logo picture when a document brings no logo text: Open drops it,
    // a document handed over by the desktop leaves it in place.
    enum class OldLogo { KeptWithoutNewOne, Dropped };
    // A document read from `file` (none: from no file) replaces the clock whole, clean and
    // titled after the file. A document without logo text gives no logo picture, or leaves
    // the old one as `oldLogo` says. Fonts the document does not name are the defaults.
    void takeDocument(ClockDocument document, const QString& file = {},
                      OldLogo oldLogo = OldLogo::KeptWithoutNewOne);
    // The clock was written to `file`: that is now its document, and it is clean.
    void markSaved(const QString& file);
    // Add Logo is offered from here on (a new clock's name was asked for).
    void offerLogo();
    // A clock without segments stops being shown as one: the commands that need a clock go.
    // Nothing happens while it has segments.
    void hideWhenEmpty();

signals:
    // The clock changed: sent once per edit, when its rows, times, title and marks are in
    // place (for a move, once its times have followed).
    void changed();

private:
    // The timing rule: every row's start time and the running and remaining time.
    void ReCalculateTime();
    // The remaining time from the length and the running time.
    void settleRemainingTime();
    // The dirty mark: the first change to a clean clock appends ":*" to the title.
    void applyDirtyMark();
    // A written segment: the times, the dirty mark, the announcement.
    void segmentsEdited();
    // A move's times follow it, and the move is announced.
    void settleMove();
    bool isRow(int index) const { return index >= 0 && index < table.count(); }
    // Refuses a new row when the clock has as many as it may hold.
    Refusal refusalToGrow() const;
    void useDefaultFonts();
    void forgetLogo();

    QString name = QStringLiteral("Untitled");
    qint64 length = DefaultLength;
    qint64 orientation = 0;
    qint64 version = 3;
    double runningTime = 0.0;
    double remainingTime = static_cast<double>(DefaultLength);
    bool dirty = false;
    QString documentFile;
    cmFont clockFont, annotationFont;
    cmFont defaultClockFont, defaultAnnotationFont;
    QImage logo;
    QString pictureData;
    QString logoFilePath;
    SegmentTable table;
    QString windowTitle = AppTitle;
    bool shown = false;
    bool logoOffered = false;
    QTimer moveSettler;

    // What the last pass of the timing rule started from. While the seconds, durations and
    // start times of the rows are as it left them, another pass would find the same, so an
    // edit that moves no time (a description, a colour, a note) costs no pass over every row.
    struct TimesReckoned {
        quint64 seconds = 0;
        quint64 durations = 0;
        quint64 startTimes = 0;
        double runningTime = 0.0;
    };
    bool timesStandAsReckoned() const;
    // The pass itself: every row's start time and the running time.
    void reckonTimes();
    std::optional<TimesReckoned> reckoned;
};
