// The segment table's one door: rows made whole, set, added and moved with one announcement.
#include "document/ClockState.h"
#include "document/SegmentTable.h"

#include "support/QtPrinters.h"
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <algorithm>
#include <array>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Starts from ofDuration so that the tag and both duration texts agree; tests can then tell rows
// apart by description alone.
SegmentRow named(const QString& description, qint64 seconds = 60) {
    SegmentRow row = SegmentRow::ofDuration(seconds);
    row[SegmentRow::Description] = description;
    return row;
}

// A row holds its duration as a tag, as minutes and seconds in one column and as plain seconds in
// another. A row from a document keeps its fraction in the tag and the seconds text, while the
// duration text drops it: 90.5 shows as "01:30".
TEST(SegmentRowTest, TheDurationsThreeCopiesAreSetTogether) {
    struct Case {
        const char* name;
        SegmentRow row;
        QMetaType::Type tagType;
        double tag;
        const char* durationText;
        const char* secondsText;
    };
    SegmentRow fromDocument;
    fromDocument.setDocumentDuration(90.5);
    // Overwriting a document's row checks that no trace of the fraction stays behind: the tag must
    // turn from a double into an integer, and both texts must follow. 3725 seconds are 62 x 60 +
    // 5, hence "62:05".
    SegmentRow rewritten = fromDocument;
    rewritten.setDuration(3725);
    const Case cases[] = {
        {"editor", SegmentRow::ofDuration(185), QMetaType::LongLong, 185, "03:05", "185"},
        {"marker", SegmentRow::ofDuration(0), QMetaType::LongLong, 0, "00:00", "0"},
        {"document", fromDocument, QMetaType::Double, 90.5, "01:30", "90.5"},
        {"rewritten by an editor", rewritten, QMetaType::LongLong, 3725, "62:05", "3725"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.row.durationTag.typeId(), c.tagType);
        EXPECT_EQ(c.row.durationSeconds(), c.tag);
        EXPECT_EQ(c.row[SegmentRow::Duration], QString::fromLatin1(c.durationText));
        EXPECT_EQ(c.row[SegmentRow::Seconds], QString::fromLatin1(c.secondsText));
    }
}

class SegmentTableDoor : public testing::Test {
protected:
    // The spies are attached after the three rows are in place, so each test counts only the
    // signals it causes itself.
    void SetUp() override {
        table.setRows({named("A"), named("B"), named("C")});
        changed = std::make_unique<QSignalSpy>(&table, &QAbstractItemModel::dataChanged);
        inserted = std::make_unique<QSignalSpy>(&table, &QAbstractItemModel::rowsInserted);
    }
    // Members are destroyed in reverse order, so with the table declared first the spies go before
    // the object they watch.
    SegmentTable table;
    std::unique_ptr<QSignalSpy> changed, inserted;
};

// The announced range runs from the first column to the last, even though a single call may alter
// only some of the cells.
TEST_F(SegmentTableDoor, SetRowAnnouncesTheWholeRowOnce) {
    SegmentRow row = named("Weather", 185);
    row[SegmentRow::Notes] = QStringLiteral("ask");
    table.setRow(1, row);
    EXPECT_EQ(table.row(1), row);
    ASSERT_EQ(changed->count(), 1);
    EXPECT_EQ((*changed)[0][0].toModelIndex(), table.index(1, 0));
    EXPECT_EQ((*changed)[0][1].toModelIndex(), table.index(1, SegmentRow::ColumnCount - 1));

    table.setRow(1, row);
    EXPECT_EQ(changed->count(), 1) << "an unchanged row announces nothing";
    // With three rows, 3 is just past the end and -1 just before the start. Both calls must leave
    // the table alone, without adding a row or sending a signal.
    table.setRow(3, row);
    table.setRow(-1, row);
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(changed->count(), 1);
}

TEST_F(SegmentTableDoor, AddedRowsArriveWholeWithOneAnnouncement) {
    // Both calls return the index where the row landed. The insert makes four rows, so the
    // appended one is at 4, which lastAddedIndex must also report.
    EXPECT_EQ(table.insertRowAt(1, named("New", 30)), 1);
    EXPECT_EQ(table.appendRow(named("Last", 45)), 4);
    EXPECT_EQ(inserted->count(), 2);
    EXPECT_EQ(changed->count(), 0) << "no cell-by-cell writes after the insert";
    EXPECT_EQ(table.cell(1, SegmentRow::Duration), "00:30");
    EXPECT_EQ(table.cell(0, SegmentRow::Description), "A");
    EXPECT_EQ(table.cell(2, SegmentRow::Description), "B");
    EXPECT_EQ(table.cellTag(4).toLongLong(), 45);
    EXPECT_EQ(table.lastAddedIndex(), 4);
}

// Views read the rows as an item model; only the open clock writes them.
TEST_F(SegmentTableDoor, NothingIsWrittenThroughTheItemModel) {
    QAbstractItemModel* model = table.itemModel();
    const std::vector<SegmentRow> before = table.allRows();
    // Each attempt uses valid positions, so a refusal comes from the model being closed to writing
    // and not from a bad index. The comparison with the earlier rows catches a call that returns
    // false but has changed something anyway.
    EXPECT_FALSE(model->setData(model->index(0, SegmentRow::Description), QStringLiteral("Z")));
    EXPECT_FALSE(
        model->setData(model->index(0, SegmentRow::Duration), 12.5, SegmentTable::TagRole));
    EXPECT_FALSE(model->moveRows({}, 0, 1, {}, 3));
    EXPECT_FALSE(model->removeRows(0, 1));
    EXPECT_FALSE(model->insertRows(0, 1));
    EXPECT_FALSE(model->flags(model->index(0, SegmentRow::Card)) & Qt::ItemIsEditable);
    EXPECT_EQ(table.allRows(), before);
    EXPECT_EQ(changed->count(), 0);
}

TEST_F(SegmentTableDoor, ARowIsFollowedThroughMovesAndLostWhenRemoved) {
    // A persistent index is kept up to date by the model's own move, insert and remove
    // notifications, so it goes wrong if the table changes its rows without them. Here the row
    // goes from 0 to 2, then to 3 when another is put in front, and the index turns invalid on
    // removal.
    const QPersistentModelIndex followed(table.index(0, SegmentRow::Card));
    ASSERT_TRUE(table.moveRowTo(0, 2));
    EXPECT_EQ(followed.row(), 2);
    EXPECT_EQ(table.cell(2, SegmentRow::Description), "A");
    EXPECT_FALSE(table.moveRowTo(1, 1)) << "a row moved onto itself does not move";
    table.insertRowAt(0, named("First"));
    EXPECT_EQ(followed.row(), 3);
    table.removeRowAt(3);
    EXPECT_FALSE(followed.isValid());
}

// Code that remembers something worked out from a column can compare revisions to learn whether it
// is out of date. A missed change would leave it stale, and a needless one would make it work
// again for nothing.
TEST_F(SegmentTableDoor, AColumnsRevisionChangesExactlyWhenItsTextsMayHave) {
    using Column = SegmentRow::Column;
    struct Case {
        const char* name;
        std::function<void(SegmentTable&)> change;
        std::vector<Column> changedColumns; // every column when empty
        bool anyChange = true;
    };
    const auto withNotes = [](SegmentTable& t) {
        SegmentRow row = t.row(1);
        row[SegmentRow::Notes] = QStringLiteral("call");
        t.setRow(1, row);
    };
    const auto withDescription = [](SegmentTable& t) {
        SegmentRow row = t.row(1);
        row[SegmentRow::Description] = QStringLiteral("Sport");
        t.setRow(1, row);
    };
    const Case cases[] = {
        {"a row set as it was", [](SegmentTable& t) { t.setRow(1, t.row(1)); }, {}, false},
        {"a note", withNotes, {SegmentRow::Notes}},
        {"a description", withDescription, {SegmentRow::Description}},
        {"a duration tag alone",
         [](SegmentTable& t) {
             // The duration text stays the same here, yet the Duration column must count as
             // changed because the tag belongs to it. The Seconds column must not.
             SegmentRow row = t.row(0);
             row.durationTag = 12.5;
             t.setRow(0, row);
         },
         {SegmentRow::Duration}},
        {"start times",
         [](SegmentTable& t) {
             // Only the named rows are given and the rest keep their texts: this writes "00:09" to
             // row 2. The next case passes an empty list, which must change no revision.
             t.setColumnTexts(SegmentRow::StartTime, {{2, "00:09"}});
         },
         {SegmentRow::StartTime}},
        {"no start time",
         [](SegmentTable& t) { t.setColumnTexts(SegmentRow::StartTime, {}); },
         {},
         false},
        {"a row added", [](SegmentTable& t) { t.insertRowAt(1, named("New")); }, {}},
        {"a row removed", [](SegmentTable& t) { t.removeRowAt(0); }, {}},
        {"a row moved", [](SegmentTable& t) { t.moveRowTo(0, 2); }, {}},
        {"rows replaced by the same rows", [](SegmentTable& t) { t.setRows(t.allRows()); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own table, so one change cannot affect the starting point of the
        // next.
        SegmentTable rows;
        rows.setRows({named("A"), named("B"), named("C")});
        std::array<quint64, SegmentRow::ColumnCount> before{};
        for (int column = 0; column < SegmentRow::ColumnCount; ++column)
            before[column] = rows.revision(static_cast<Column>(column));
        c.change(rows);
        for (int column = 0; column < SegmentRow::ColumnCount; ++column) {
            // An empty column list stands for all columns only when a change is expected at all,
            // which is why the flag is tested first. Adding, removing, moving or replacing rows
            // touches every column, even when the new rows equal the old; setRow with an equal row
            // touches none.
            const bool expected =
                c.anyChange && (c.changedColumns.empty() ||
                                std::count(c.changedColumns.begin(), c.changedColumns.end(),
                                           static_cast<Column>(column)) > 0);
            // Only whether the revision differs is tested, not by how much, so a column may step
            // more than once in a change.
            EXPECT_EQ(rows.revision(static_cast<Column>(column)) != before[column], expected)
                << "column " << column;
        }
    }
}

} // namespace
