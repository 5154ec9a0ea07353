#pragma once

#include "document/CmFont.h"
#include "document/SegmentTable.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <optional>

// The open clock: everything the main window holds about the clock it shows.
// Every command, dialog and painter reads and writes this one object.
class ClockState : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 DefaultLength = 3600;
    inline static const QString AppTitle = QStringLiteral("Quarnix");
    inline static const QString DirtySuffix = QStringLiteral(":*");

    explicit ClockState(QObject* parent = nullptr);

    // Document state.
    QString szClockName = QStringLiteral("Untitled");
    qint64 iClock = DefaultLength;  // 1800, 3600 or 7200 seconds
    qint64 iClockOrientation = 0;   // 0 portrait, 1 landscape
    qint64 iClockVersion = 3;       // version of the last document read
    double iRunningTime = 0.0;      // sum of the durations, kept to thousandths
    double iRemainingTime = 3600.0; // length minus running time; negative when over
    bool isDirty = false;
    QString fClockFile; // the document file; empty for none

    // Fonts.
    cmFont fntClock, fntAnnotation;
    cmFont fntDefaultClock, fntDefaultAnnotation;

    // Logo.
    QImage imgLogo;         // null for none
    QString szPictureData;  // the logo as uuencoded PNG text
    QString szLogoFilePath; // native path of the last imported logo file

    // Editing hand-over between the item commands and the segment dialog.
    bool bInsert = false;
    bool bModify = false;
    qint64 iRow = 0;
    bool wasCanceled = false;

    // The segment rows, in clock order.
    SegmentTable rows;

    // The main window's title and its unsaved-document marker.
    const QString& title() const { return windowTitle; }
    void setTitle(const QString& title);
    bool ContentsChanged = false;

    // The dirty mark: the first change to a clean clock appends ":*" to the title.
    void applyDirtyMark();
    // Marks the clock clean; a trailing ":*" leaves the title so it never shows twice.
    void markClean();
    // Marks the clock clean under a new title.
    void markClean(const QString& newTitle);
    // "Quarnix - " and the file's name.
    static QString documentTitle(const QString& filePath);

    // The timing rule: every row's start time and the running and remaining time.
    void ReCalculateTime();
    // Writes the duration text of `seconds` into the Duration cell of `row`.
    void updateDurations(double seconds, int row);

    // Tells whoever shows the clock that its name, length, orientation or fonts were edited.
    // Changes to the rows announce themselves through the table.
    void announceChange() { emit changed(); }

signals:
    void titleChanged(const QString& title);
    void dirtyChanged(bool dirty);
    // Something the clock face or the status bar shows changed outside the rows: the running
    // and remaining time (after the timing rule) or the clock's own properties.
    void changed();

private:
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

    QString windowTitle = AppTitle;
    std::optional<TimesReckoned> reckoned;
};
