// What TextRoom says a control needs for its text, against the rect its style paints the text in:
// at the least size TextRoom finds roomy enough the text shows whole and a pixel narrower cuts it;
// a control grown by what TextRoom says it lacks shows it whole; and so does one of the size the
// style asks for, with no more margin about a short caption than about a long one.
#include "support/WholeText.h"
#include "ui-kit/SegmentedControl.h"
#include "ui-kit/TextRoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>
#include <QToolButton>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using WholeText::ScopedApplicationFont;
using WholeText::systemFontOf;

// Both styles Qt itself brings; offscreen, the application runs in Fusion.
const char* const Styles[] = {"Fusion", "Windows"};

// Larger than any icon size, so that every icon is drawn as large as its control's icon size.
QIcon swatch() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::darkCyan);
    return QIcon(pixmap);
}

QToolButton* toolButton(QDialog* dialog, Qt::ToolButtonStyle style) {
    auto* button = new QToolButton(dialog);
    button->setText(QStringLiteral("&Print"));
    button->setIcon(swatch());
    button->setToolButtonStyle(style);
    return button;
}

// Captions of one width in any font, so that the segments share the width equally however
// narrow the control.
SegmentedControl* segments(QDialog* dialog, bool withIcons) {
    auto* control = new SegmentedControl(
        {QStringLiteral("Ring &1"), QStringLiteral("Ring &2"), QStringLiteral("Ring &3")},
        SegmentedControl::Selection::Exclusive, dialog);
    for (int i = 0; withIcons && i < control->count(); ++i)
        control->setSegmentIcon(i, swatch());
    return control;
}

// A push button that is no dialog's default, with or without an icon.
QPushButton* pushButton(QDialog* dialog, const QString& text, const QIcon& icon = {}) {
    auto* button = new QPushButton(icon, text, dialog);
    button->setAutoDefault(false);
    return button;
}

struct ControlCase {
    const char* kind;
    std::function<QWidget*(QDialog*)> make;
};

const ControlCase Controls[] = {
    {"push button",
     [](QDialog* d) {
         return pushButton(d, QStringLiteral("&Cancel"));
     }},
    {"push button with an icon",
     [](QDialog* d) {
         return pushButton(d, QStringLiteral("&Open"), swatch());
     }},
    {"default push button",
     [](QDialog* d) {
         auto* button = new QPushButton(QStringLiteral("&Save"), d);
         button->setDefault(true);
         return button;
     }},
    {"check box",
     [](QDialog* d) {
         return new QCheckBox(QStringLiteral("&Show Annotation"), d);
     }},
    {"tool button with an icon beside its text",
     [](QDialog* d) {
         return toolButton(d, Qt::ToolButtonTextBesideIcon);
     }},
    {"text-only tool button with an icon",
     [](QDialog* d) {
         return toolButton(d, Qt::ToolButtonTextOnly);
     }},
    {"segmented control",
     [](QDialog* d) {
         return segments(d, false);
     }},
    {"segmented control with icons",
     [](QDialog* d) {
         return segments(d, true);
     }},
    {"popup",
     [](QDialog* d) {
         auto* popup = new QComboBox(d);
         popup->addItems({QStringLiteral("Every hour"), QStringLiteral("Every minute")});
         return popup;
     }},
};

// A control of `kind` in a window of its own, shown, so that a segmented control lays out its
// segments whenever it is resized; the control and all within it in `style`.
struct Shown {
    QDialog window;
    QWidget* control;

    Shown(const ControlCase& kind, QStyle* style) : control(kind.make(&window)) {
        control->setStyle(style);
        for (QWidget* part : control->findChildren<QWidget*>())
            part->setStyle(style);
        window.resize(200, 100);
        window.show();
    }
};

// Whether WholeText's measure finds the control's text whole, its verdict kept from the test's.
bool showsWhole(const QWidget* control) {
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        WholeText::expectControlWhole(control);
    }
    return failures.size() == 0;
}

// An extent far beyond any text's need.
constexpr int Ample = 1000;

int along(QSize size, Qt::Orientation axis) {
    return axis == Qt::Horizontal ? size.width() : size.height();
}

// `extent` along `axis`, ample across it.
QSize sized(int extent, Qt::Orientation axis) {
    return axis == Qt::Horizontal ? QSize(extent, Ample) : QSize(Ample, extent);
}

QSize lacking(const QWidget* control, QSize size) {
    return TextRoom::at(control, size)->shortfall();
}

// The least extent along `axis` at which TextRoom finds nothing lacking there.
int leastExtent(const QWidget* control, Qt::Orientation axis) {
    int extent = 1;
    while (extent < Ample && along(lacking(control, sized(extent, axis)), axis) > 0)
        ++extent;
    return extent;
}

// What the style's size leaves about the text beyond the least room that shows it whole.
QSize styleMargins(const QWidget* control) {
    return TextRoom::styleSize(control) -
           QSize(leastExtent(control, Qt::Horizontal), leastExtent(control, Qt::Vertical));
}

std::string shown(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

// Runs `check` on each kind of control, shown in each style at system fonts of 9 to 14 points.
void forEachStyleKindAndFont(const std::function<void(const ControlCase&, QStyle*)>& check) {
    for (const char* styleName : Styles) {
        const std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(styleName)));
        ASSERT_NE(style, nullptr) << styleName;
        for (const ControlCase& kind : Controls) {
            for (int points = 9; points <= 14; ++points) {
                const ScopedApplicationFont font(systemFontOf(points));
                SCOPED_TRACE(testing::Message()
                             << styleName << ", " << kind.kind << ", " << points << " pt");
                check(kind, style.get());
            }
        }
    }
}

TEST(TextRoomTest, TheRoomFoundEnoughIsWhatTheStyleNeedsToShowTheTextWhole) {
    forEachStyleKindAndFont([](const ControlCase& kind, QStyle* style) {
        Shown shownControl(kind, style);
        QWidget* control = shownControl.control;
        for (const Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
            SCOPED_TRACE(axis == Qt::Horizontal ? "width" : "height");
            const QSize least = sized(leastExtent(control, axis), axis);
            control->resize(least);
            EXPECT_TRUE(showsWhole(control)) << "cut at " << shown(least);
            // A line is laid out as high as its ascent and descent together, rounded up: at
            // some sizes a pixel more than WholeText's measure of a line. Across, the least
            // room is exact.
            if (axis == Qt::Horizontal) {
                const QSize lessByOne = sized(along(least, axis) - 1, axis);
                control->resize(lessByOne);
                EXPECT_FALSE(showsWhole(control)) << "whole at " << shown(lessByOne);
            }

            const QSize cramped = sized(along(least, axis) / 2, axis);
            const QSize grown = cramped + lacking(control, cramped);
            control->resize(grown);
            EXPECT_TRUE(showsWhole(control))
                << "grown from " << shown(cramped) << " by what it lacks, cut at " << shown(grown);
        }
        control->resize(TextRoom::styleSize(control));
        EXPECT_TRUE(showsWhole(control)) << "cut at the style's size " << shown(control->size());
    });
}

// A style asks a captioned push button to be at least so wide (80 pixels in Fusion); a narrower
// button designed for a short caption grows no further than the style's margins about it.
TEST(TextRoomTest, APushButtonsStyleSizeKeepsTheSameMarginsAboutAnyCaption) {
    const QString wide = QStringLiteral("A caption far wider than any style's least button");
    forEachStyleKindAndFont([&wide](const ControlCase& kind, QStyle* style) {
        Shown shortCaption(kind, style);
        auto* button = qobject_cast<QPushButton*>(shortCaption.control);
        if (!button)
            return; // only a push button's style size is not its own size hint
        Shown longCaption(kind, style);
        auto* wideButton = static_cast<QPushButton*>(longCaption.control);
        wideButton->setText(wide);
        EXPECT_EQ(TextRoom::styleSize(wideButton), wideButton->sizeHint())
            << "a caption wider than any least button has the style's own size";
        EXPECT_EQ(styleMargins(button), styleMargins(wideButton));
    });
}

} // namespace
