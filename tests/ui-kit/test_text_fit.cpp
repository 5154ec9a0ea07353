// A fixed-size form keeps its design while its texts show whole: what a grown control pushes
// aside, and how far the form widens.
#include "support/WholeText.h"
#include "ui-kit/TextFit.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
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

} // namespace
