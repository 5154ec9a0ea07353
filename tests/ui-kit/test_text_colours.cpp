// How far apart two colours stand to the eye, against values published for the WCAG contrast
// ratio: the readability checks of the looks measure with this one function, so it is held to
// numbers found elsewhere.
#include "ui-kit/TextColours.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

struct KnownContrast {
    QColor first;
    QColor second;
    double ratio;
};

TEST(TextColoursTest, ContrastMatchesThePublishedRatios) {
    const KnownContrast known[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), 1.0},
        {QColor(0xFF, 0x00, 0x00), Qt::black, 5.25},
        {QColor(0x00, 0xFF, 0x00), Qt::black, 15.30},
        {QColor(0x00, 0x00, 0xFF), Qt::black, 2.44},
        {QColor(0xFF, 0x00, 0x00), Qt::white, 4.00},
        {QColor(0x00, 0x00, 0xFF), Qt::white, 8.59},
        // The lightest grey that passes for text on white, and the next one that fails.
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
    };
    for (const KnownContrast& c : known) {
        SCOPED_TRACE(c.first.name().toStdString() + " on " + c.second.name().toStdString());
        EXPECT_NEAR(TextColours::contrast(c.first, c.second), c.ratio, 0.01);
        EXPECT_NEAR(TextColours::contrast(c.second, c.first), c.ratio, 0.01) << "either way round";
    }
}

} // namespace
