// What every test program sets up for itself: a runtime folder of its own, gone when it ends.
#include "support/QtPrinters.h"
#include "support/RunAgain.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Qt has a runtime folder (the tests' own, unless the desktop gives one) that only its owner
// enters.
TEST(TestPrograms, QtHasARuntimeFolderOnlyItsOwnerEnters) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    ASSERT_FALSE(runtime.isEmpty());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFileInfo(runtime).permissions() & others) << runtime.toStdString();
}

// Run where no runtime folder is set, a test program leaves nothing in the temporary folder.
TEST(TestPrograms, LeaveNoRuntimeFolderBehind) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    const RunAgain::Run run = RunAgain::inEnvironment(
        environment, QStringLiteral("TestPrograms.QtHasARuntimeFolderOnlyItsOwnerEnters"));
    EXPECT_TRUE(run.passed) << run.output.toStdString();
    EXPECT_EQ(
        QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList())
        << run.output.toStdString();
}

} // namespace
