#pragma once

#include <QString>
#include <QVariant>
#include <array>

// One segment of the clock: twelve cell texts plus the numeric tag of the Duration cell.
struct SegmentRow {
    enum Column : int {
        StartTime = 0, // start from the top of the clock, duration text (timing rule only)
        Duration = 1,  // duration text; the tag holds the seconds
        Description = 2,
        Color = 3,   // background colour text
        Seconds = 4, // seconds as decimal text; drives start times and wedge spans
        ShowAnnotation = 5,
        Annotation = 6,
        Swatch = 7,        // never holds text
        AnnotationTip = 8, // never holds text; its tool tip shows the annotation
        TextColor = 9,
        Notes = 10,
        Card = 11, // the one visible column, painted as the segment's card
        ColumnCount = 12
    };

    std::array<QString, ColumnCount> cells;
    // Seconds as qlonglong when whole (every editor's, and a document's whole numbers), as
    // double when a document brought a fraction.
    QVariant durationTag = QVariant::fromValue<qlonglong>(0);

    // A row of the given whole seconds, everything else empty.
    static SegmentRow ofDuration(qint64 seconds);

    // The duration lives in three places (the tag, the duration text and the seconds text);
    // these set all three at once. Whole seconds, exactly over the 64-bit range (an integer
    // tag):
    void setDuration(qint64 seconds);
    // Seconds with a fraction, as only a document brings them (a double tag):
    void setDocumentDuration(double seconds);

    const QString& operator[](Column c) const { return cells[c]; }
    QString& operator[](Column c) { return cells[c]; }
    double durationSeconds() const { return durationTag.toDouble(); }
    bool operator==(const SegmentRow&) const = default;
};
