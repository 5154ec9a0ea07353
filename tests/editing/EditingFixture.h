#pragma once

// A clean main window with a clock of chosen segments, and a way to drive the segment dialog.
#include "app/frmMain.h"
#include "document/TextForms.h"
#include "editing/SegmentListView.h"
#include "editing/contInspector.h"
#include "editing/frmAdd.h"
#include "editing/myNSColorPanel.h"
#include "preferences/Preferences.h"
#include "support/FakeUiServices.h"
#include "support/SegmentListClicks.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

using SegmentListClicks::cardCentre;
using SegmentListClicks::clickCard;
using SegmentListClicks::doubleClickCard;

class EditingTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::resetToInitial();
        if (contInspector* inspector = window().conSidePanel())
            inspector->takeDown(contInspector::Closing::WithoutQuestion);
        ClockState& c = clock();
        c.takeDocument({.name = QStringLiteral("Morning")});
        myNSColorPanel::closeShared();
    }
    void TearDown() override {
        if (frmAdd::exists())
            delete &frmAdd::instance();
        Preferences::resetToInitial();
    }

    static frmMain& window() { return frmMain::instance(); }
    static ClockState& clock() { return window().clock(); }
    static const SegmentTable& rows() { return clock().rows(); }

    // The clock, clean and titled "Quarnix", as a document with these rows and the clock's
    // name, length, orientation and fonts opens it.
    static void reopen(std::vector<SegmentRow> segments, qint64 length = clock().iClock()) {
        const ClockState& c = clock();
        clock().takeDocument({.name = c.szClockName(),
                              .length = length,
                              .orientation = c.iClockOrientation(),
                              .clockFont = c.fntClock(),
                              .annotationFont = c.fntAnnotation(),
                              .rows = std::move(segments)});
    }

    // Segments as an editor writes them (a document's when they carry fractions) after the
    // clock's own.
    static void setSegments(std::initializer_list<double> seconds) {
        std::vector<SegmentRow> segments = rows().allRows();
        for (double s : seconds) {
            SegmentRow row;
            if (s == static_cast<double>(static_cast<qint64>(s)))
                row.setDuration(static_cast<qint64>(s));
            else
                row.setDocumentDuration(s);
            row[SegmentRow::Description] = QStringLiteral("Segment %1").arg(segments.size());
            row[SegmentRow::Color] = QStringLiteral("&h00112233");
            row[SegmentRow::TextColor] = QStringLiteral("&h00445566");
            row[SegmentRow::ShowAnnotation] = QStringLiteral("False");
            segments.push_back(row);
        }
        reopen(std::move(segments));
    }

    // The clock reopened with one row changed.
    static void editRow(int index, const std::function<void(SegmentRow&)>& change) {
        std::vector<SegmentRow> segments = rows().allRows();
        change(segments.at(index));
        reopen(std::move(segments));
    }
    static void setCell(int index, SegmentRow::Column column, const QString& text) {
        editRow(index, [&](SegmentRow& row) { row[column] = text; });
    }

    // Runs `command`, which is expected to show the segment dialog, and `act` on the dialog
    // once it is the active modal window. Returns whether the dialog was still open after
    // `act` (it is then closed without running either button).
    static bool runDialog(const std::function<void()>& command,
                          const std::function<void(frmAdd&)>& act) {
        bool shown = false, stayedOpen = false;
        QTimer::singleShot(0, [&] {
            shown = frmAdd::exists();
            if (!shown)
                return;
            frmAdd& dialog = frmAdd::instance();
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            act(dialog);
            if (frmAdd::exists() && frmAdd::instance().isVisible()) {
                stayedOpen = true;
                frmAdd::instance().done(QDialog::Rejected);
            }
        });
        command();
        EXPECT_TRUE(shown) << "the segment dialog was shown";
        EXPECT_FALSE(frmAdd::exists()) << "a closed dialog is destroyed";
        return stayedOpen;
    }

    static void setDuration(frmAdd& dialog, int minutes, int seconds) {
        dialog.popMins->setCurrentIndex(minutes);
        dialog.popSecs->setCurrentIndex(seconds);
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    static void dragCard(int from, int to) { ASSERT_TRUE(SegmentListClicks::dragCard(from, to)); }

    FakeUiServices ui;
};
