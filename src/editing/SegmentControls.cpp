#include "editing/SegmentControls.h"

#include "editing/ColorSwatch.h"

#include <QComboBox>

namespace SegmentControls {

QComboBox* makeMinutesPopup(QWidget* parent, const QRect& place) {
    auto* popup = new QComboBox(parent);
    popup->setObjectName(QStringLiteral("popMins"));
    popup->setGeometry(place);
    for (int minutes = 0; minutes <= 60; ++minutes)
        popup->addItem(QString::number(minutes));
    popup->setCurrentIndex(3);
    popup->setToolTip(QStringLiteral("Enter Duration Minutes of Item"));
    return popup;
}

QComboBox* makeSecondsPopup(QWidget* parent, const QRect& place) {
    auto* popup = new QComboBox(parent);
    popup->setObjectName(QStringLiteral("popSecs"));
    popup->setGeometry(place);
    for (int seconds = 0; seconds < 60; ++seconds)
        popup->addItem(twoDigits(seconds));
    popup->setCurrentIndex(0);
    popup->setToolTip(QStringLiteral("Seconds of Item (0-59s)"));
    return popup;
}

ColorSwatch* makeSwatch(QWidget* parent, const char* name, const QRect& place, const QColor& fill,
                        const QString& tip) {
    auto* swatch = new ColorSwatch(parent);
    swatch->setObjectName(QLatin1String(name));
    swatch->setGeometry(place);
    swatch->setFillColor(fill);
    swatch->setToolTip(tip);
    return swatch;
}

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace SegmentControls
