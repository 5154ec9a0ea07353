// Clock Properties and Preferences as the user sees them, in either look: which orientation is
// chosen shows at a glance, and its captions stand out.
#include "app/frmMain.h"
#include "settings/dlgName.h"
#include "settings/frmPreferences.h"
#include "support/LookContrast.h"
#include "ui-kit/SegmentedControl.h"

#include <QAbstractButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace LookContrast;

struct DialogCase {
    const char* name;
    std::function<QDialog*()> open;
    std::function<SegmentedControl*(QDialog*)> orientation;
};

const DialogCase Dialogs[] = {
    {"Clock Properties",
     [] { return &dlgName::instanceFor(frmMain::instance().clock(), false, &frmMain::instance()); },
     [](QDialog* d) {
         return static_cast<dlgName*>(d)->btnClockOrientation;
     }},
    {"Preferences",
     [] { return &frmPreferences::instanceFor(frmMain::instance().clock(), &frmMain::instance()); },
     [](QDialog* d) {
         return static_cast<frmPreferences*>(d)->btnOrientation;
     }},
};

// What a segment shows: its fill, and how its caption stands out on it. The caption lies in the
// middle; the edges hold the frame.
struct SegmentSeen {
    QColor fill;
    double caption;
};

SegmentSeen seen(QAbstractButton* segment) {
    const QImage shown = segment->grab().toImage();
    const QImage middle = shown.copy(shown.rect().adjusted(4, 4, -4, -4));
    const QColor fill = dominantColour(middle);
    return {fill, strongestContrast(middle, fill)};
}

TEST(DialogLooks, TheChosenOrientationStandsOutInEitherLook) {
    for (const bool dark : {false, true}) {
        const ScopedLook look(dark);
        for (const DialogCase& c : Dialogs) {
            QDialog* dialog = c.open();
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            SegmentedControl* orientation = c.orientation(dialog);
            for (const int chosen : {0, 1}) {
                SCOPED_TRACE(testing::Message() << (dark ? "dark, " : "light, ") << c.name
                                                << ", segment " << chosen << " chosen");
                orientation->setSelected(chosen, true);
                const SegmentSeen selected = seen(orientation->segment(chosen));
                const SegmentSeen other = seen(orientation->segment(1 - chosen));
                EXPECT_GE(distance(selected.fill, other.fill), 80.0)
                    << selected.fill.name().toStdString() << " beside "
                    << other.fill.name().toStdString();
                EXPECT_GE(selected.caption, 4.5);
                EXPECT_GE(other.caption, 4.5);
            }
            delete dialog;
        }
    }
}

} // namespace
