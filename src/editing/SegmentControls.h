#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class ColorSwatch;
class QComboBox;
class QWidget;

// Controls that the segment dialog and the inspector share.
namespace SegmentControls {

// Minutes "0" to "60" (row n reads n), row 3 chosen as designed.
QComboBox* makeMinutesPopup(QWidget* parent, const QRect& place);
// Seconds "00" to "59", row 0 chosen as designed.
QComboBox* makeSecondsPopup(QWidget* parent, const QRect& place);

ColorSwatch* makeSwatch(QWidget* parent, const char* name, const QRect& place, const QColor& fill,
                        const QString& tip);

QString twoDigits(qint64 value);

} // namespace SegmentControls
