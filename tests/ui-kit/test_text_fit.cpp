// A fixed-size form keeps its design while its texts show whole: what a grown control pushes
// aside, and how far the form widens.
#include "support/WholeText.h"
#include "ui-kit/SegmentedControl.h"
#include "ui-kit/TextFit.h"
#include "ui-kit/TextRoom.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// A row of a popup, a mark and a button, with a caption in front and a line below them.
struct Form {
    QDialog dialog;
    QLabel* caption = new QLabel(QStringLiteral("Length:"), &dialog);
    QComboBox* popup = new QComboBox(&dialog);
    QLabel* mark = new QLabel(QStringLiteral(":"), &dialog);
    QPushButton* button = new QPushButton(QStringLiteral("Go"), &dialog);
    QPushButton* below = new QPushButton(QStringLiteral("Below"), &dialog);

    explicit Form(const QString& item) {
        dialog.resize(300, 100);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(8, 10, 62, 20);
        popup->addItem(item);
        popup->setGeometry(80, 10, 60, 20);
        mark->setGeometry(146, 10, 4, 20);
        button->setGeometry(156, 10, 60, 20);
        below->setGeometry(80, 60, 60, 20);
    }
};

TEST(TextFitTest, AControlThatGrowsPushesItsRowAsideAndTheFormWidens) {
    Form form(QStringLiteral("An item far longer than its popup"));
    const QSize fitted = TextFit(&form.dialog, {form.caption}, {}).apply();
    form.dialog.resize(fitted);

    const QRect popup = form.popup->geometry();
    EXPECT_EQ(popup.left(), 80) << "a control grows to its right";
    EXPECT_GT(popup.width(), 60);
    EXPECT_EQ(form.mark->geometry().left(), popup.right() + 1 + 6) << "the designed gap of 6";
    EXPECT_EQ(form.mark->size(), QSize(4, 20));
    EXPECT_EQ(form.button->geometry().left(), form.mark->geometry().right() + 1 + 6);
    EXPECT_EQ(form.button->size(), QSize(60, 20));
    EXPECT_EQ(form.below->geometry(), QRect(80, 60, 60, 20)) << "another row stays";
    EXPECT_EQ(fitted, QSize(form.button->geometry().right() + 1 + 84, 100))
        << "the form keeps its narrowest margin at the right, 84";
    WholeText::expectEveryTextWhole(&form.dialog);
}

TEST(TextFitTest, WhereEveryTextShowsWholeEverythingStandsAsDesigned) {
    Form form(QStringLiteral("1"));
    const QSize fitted = TextFit(&form.dialog, {form.caption}, {}).apply();
    EXPECT_EQ(fitted, QSize(300, 100));
    EXPECT_EQ(form.caption->geometry(), QRect(8, 10, 62, 20));
    EXPECT_EQ(form.popup->geometry(), QRect(80, 10, 60, 20));
    EXPECT_EQ(form.mark->geometry(), QRect(146, 10, 4, 20));
    EXPECT_EQ(form.button->geometry(), QRect(156, 10, 60, 20));
}

// A control that grows for its text takes the width its style asks for, the padding about its
// text included: at only the width the text needs, a caption runs into the control's frame.
TEST(TextFitTest, AControlThatGrowsTakesTheWidthItsStyleAsks) {
    Form form(QStringLiteral("An item far longer than its popup"));
    form.button->setText(QStringLiteral("A longer caption"));
    auto* segments = new SegmentedControl({QStringLiteral("A longer"), QStringLiteral("caption")},
                                          SegmentedControl::Selection::Exclusive, &form.dialog);
    segments->setGeometry(80, 35, 60, 20);
    form.dialog.resize(TextFit(&form.dialog, {form.caption}, {}).apply());
    for (QWidget* control : std::initializer_list<QWidget*>{form.popup, form.button, segments}) {
        SCOPED_TRACE(WholeText::nameOf(control));
        EXPECT_GE(control->width(), TextRoom::styleSize(control).width());
    }
    WholeText::expectEveryTextWhole(&form.dialog);
}

// A caption longer than its place grows to its left as far as 8 pixels from the form's edge,
// however close to the edge it was designed; the column behind it moves right by what is left,
// a control standing right where the captions end included.
TEST(TextFitTest, AGrowingCaptionKeepsItsRoomFromTheLeftEdge) {
    for (const int designedLeft : {0, 2, 8, 30}) {
        SCOPED_TRACE(testing::Message() << "caption designed at " << designedLeft);
        Form form(QStringLiteral("1"));
        form.caption->setText(QStringLiteral("A caption far longer than its place:"));
        form.caption->setGeometry(designedLeft, 10, 70 - designedLeft, 20);
        auto* second = new QLabel(QStringLiteral("Size:"), &form.dialog);
        second->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        second->setGeometry(designedLeft, 35, 70 - designedLeft, 20);
        auto* adjoining = new QPushButton(QStringLiteral("x"), &form.dialog);
        adjoining->setGeometry(70, 35, 40, 20);

        form.dialog.resize(TextFit(&form.dialog, {form.caption, second}, {}).apply());

        EXPECT_EQ(form.caption->x(), 8);
        const int shift = form.caption->geometry().right() + 1 - 70;
        EXPECT_GT(shift, 0);
        EXPECT_EQ(form.popup->x(), 80 + shift);
        EXPECT_EQ(adjoining->x(), 70 + shift);
        EXPECT_EQ(second->geometry().right(), form.caption->geometry().right());
        WholeText::expectEveryTextWhole(&form.dialog);
    }
}

// A label's text shows whole inside its margins, a caption's as a sample's.
TEST(TextFitTest, ALabelThatGrowsKeepsItsMargins) {
    struct Case {
        const char* name;
        bool caption;
        int margin;
        QMargins contents;
    };
    const Case cases[] = {
        {"caption, margin", true, 6, {}},
        {"caption, contents margins", true, 0, {10, 3, 10, 3}},
        {"sample, margin", false, 6, {}},
        {"sample, contents margins", false, 0, {10, 3, 10, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form(QStringLiteral("1"));
        auto* sample = new QLabel(QStringLiteral("A line that follows the controls"), &form.dialog);
        sample->setGeometry(156, 35, 60, 20);
        QLabel* label = c.caption ? form.caption : sample;
        label->setText(label->text() + QStringLiteral(" and more"));
        label->setMargin(c.margin);
        label->setContentsMargins(c.contents);

        form.dialog.resize(TextFit(&form.dialog, {form.caption}, {sample}).apply());

        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const QFontMetrics metrics = label->fontMetrics();
        EXPECT_GE(room.width(), metrics.horizontalAdvance(label->text()));
        EXPECT_GE(room.height(), metrics.height());
        WholeText::expectEveryTextWhole(&form.dialog);
    }
}

TEST(TextFitTest, AControlThatGrowsMovesNothingInOtherRows) {
    Form form(QStringLiteral("An item far longer than its popup"));
    auto* under = new QPushButton(QStringLiteral("Under"), &form.dialog);
    under->setGeometry(156, 60, 60, 20);
    form.dialog.resize(TextFit(&form.dialog, {form.caption}, {}).apply());
    EXPECT_GT(form.button->x(), 156) << "its own row moves over";
    EXPECT_EQ(under->geometry(), QRect(156, 60, 60, 20));
    EXPECT_EQ(form.below->geometry(), QRect(80, 60, 60, 20));
}

// A sample in a font of hundreds of points keeps to its row: it is drawn in the largest size
// of its font that the room about the middle of its row holds, 2 pixels clear of the rows above
// and below and inside the form, its text as it was.
TEST(TextFitTest, ASampleInAHugeFontKeepsToItsRow) {
    struct Case {
        const char* name;
        QRect designed;
        int top, bottom; // the room's first and last lines
        int height;      // the most it holds about the row's middle
    };
    const Case cases[] = {
        // Middle 19: 19 lines to the form's top, 38 to 2 pixels above the row at 60.
        {"the first row", {220, 10, 60, 20}, 0, 57, 39},
        // Middle 44: 12 lines to 2 pixels below the row ending at 29, 13 to 2 above the next.
        {"between two rows", {156, 35, 60, 20}, 32, 57, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form(QStringLiteral("1"));
        auto* sample = new QLabel(QStringLiteral("Serif - 300pt"), &form.dialog);
        sample->setGeometry(c.designed);
        QFont huge(QStringLiteral("Liberation Serif"));
        huge.setPointSize(300);
        sample->setFont(huge);

        form.dialog.resize(TextFit(&form.dialog, {form.caption}, {sample}).apply());

        EXPECT_EQ(sample->text(), QStringLiteral("Serif - 300pt"));
        EXPECT_EQ(sample->font().family(), QStringLiteral("Liberation Serif"));
        EXPECT_LT(sample->font().pointSize(), 300);
        EXPECT_GE(sample->y(), c.top);
        EXPECT_LE(sample->geometry().bottom(), c.bottom);
        QFont larger = sample->font();
        larger.setPointSize(larger.pointSize() + 1);
        EXPECT_GT(QFontMetrics(larger).height(), c.height) << "one point larger would not fit";
        WholeText::expectEveryTextWhole(&form.dialog);
    }
}

// A sample that no size of its font shows whole widens the form to its screen's width but for
// 8 pixels on either side, where the window's frame stands.
TEST(TextFitTest, ASampleWidensTheFormNoFurtherThanItsScreenLeavesRoomForTheFrame) {
    Form form(QStringLiteral("1"));
    auto* sample = new QLabel(QString(5000, QLatin1Char('W')), &form.dialog);
    sample->setGeometry(220, 60, 60, 20);
    const QSize fitted = TextFit(&form.dialog, {form.caption}, {sample}).apply();
    const int screenWidth = form.dialog.screen()->availableGeometry().width();
    EXPECT_EQ(fitted.width(), screenWidth - 16);
    EXPECT_EQ(sample->geometry().right() + 1 + 84, fitted.width())
        << "the sample keeps the form's margin of 84";
}

} // namespace
