// The declared file types and the desktop's side of them (packaging/).
#include "DocumentTestSupport.h"
#include "document/FileTypes.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace DocumentTestSupport;

namespace {
// Checks two things that must agree on what a clock document is: the file types declared in the
// program, and the desktop entry and MIME description under packaging, which is found relative to
// the test data. The type tests compare the members of both sets, their fields and the lookup by
// extension. The packaging tests read the desktop entry as text and also give the packaged files
// to the desktop's own tools. The name application/x-quarnix-clock links the entry to the MIME
// description, so a change to it has to be made in both.
QString packagingPath(const QString& name) {
    return QStringLiteral(QUARNIX_TEST_DATA "/../../packaging/") + name;
}
} // namespace

TEST(FileTypes, BothSetsHoldTheirMembersInOrder) {
    FileTypes::_InitFileTypes();
    FileTypes::_InitFileTypes(); // building again changes nothing
    // The lists hold pointers, so this demands the very objects the accessors return, not equal
    // copies. The order matters too, since a lookup by extension takes the first type that
    // matches.
    ASSERT_EQ(FileTypes1::members(),
              (QList<const FileType*>{FileTypes1::QuarnixClocks(), FileTypes1::Text(),
                                      FileTypes1::Pdf()}));
    ASSERT_EQ(filetypesLogo::members(),
              (QList<const FileType*>{filetypesLogo::Jpeg(), filetypesLogo::Png(),
                                      filetypesLogo::Images()}));
    for (const auto accessor : {FileTypes1::QuarnixClocks, FileTypes1::Text, FileTypes1::Pdf,
                                filetypesLogo::Jpeg, filetypesLogo::Png, filetypesLogo::Images}) {
        // This check is fatal because the failure message below, like the checks after the loop,
        // dereferences the pointer.
        ASSERT_NE(accessor(), nullptr);
        EXPECT_EQ(accessor(), accessor()) << accessor()->Name.toStdString();
    }

    const FileType& clock = *FileTypes1::QuarnixClocks();
    EXPECT_EQ(clock.Name, QStringLiteral("Quarnix Clocks"));
    EXPECT_EQ(clock.Extensions, QStringLiteral(".clock"));
    EXPECT_EQ(clock.MacType, QStringLiteral("HZQ"));
    EXPECT_EQ(clock.MacCreator, QString());
    EXPECT_FALSE(clock.Imported);
    EXPECT_EQ(clock.ConformsTo, QStringLiteral(", public.data"));
    // The identifier ends in the type's name with a hyphen in place of the blank.
    EXPECT_EQ(clock.UTI, FileTypes::BundleIdentifier + QStringLiteral("-Quarnix-Clocks"));
    EXPECT_EQ(clock.filter(), QStringLiteral("Quarnix Clocks (*.clock)"));

    const FileType& pdf = *FileTypes1::Pdf();
    EXPECT_EQ(pdf.Name, QStringLiteral("application/pdf"));
    EXPECT_EQ(pdf.MacType, QStringLiteral("PDF"));
    EXPECT_EQ(pdf.UTI, QStringLiteral("com.adobe.pdf"));
    EXPECT_TRUE(pdf.Imported);
    EXPECT_EQ(FileTypes1::Text()->extensionList().size(), 17);

    EXPECT_EQ(filetypesLogo::Jpeg()->Name, QStringLiteral("image/jpeg"));
    EXPECT_EQ(filetypesLogo::Jpeg()->ConformsTo, QStringLiteral("public.image, public.data"));
    EXPECT_EQ(filetypesLogo::Png()->MacCreator, QStringLiteral("ogle"));
    // Each extension becomes a pattern with a leading star, separated by blanks as Qt's file
    // dialogs expect.
    EXPECT_EQ(filetypesLogo::Images()->filter(), QStringLiteral("Images (*.jpg *.jpeg *.png)"));
    EXPECT_EQ(filetypesLogo::Images()->UTI, QStringLiteral("public.image"));
    for (const auto& members : {FileTypes1::members(), filetypesLogo::members()})
        for (const FileType* type : members)
            EXPECT_EQ(type->MIMEType, QString()) << type->Name.toStdString();
    // The names are joined by semicolons in the order of the members.
    EXPECT_EQ(filetypesLogo::All(), QStringLiteral("image/jpeg;image/png;Images"));
}

// In a process of its own, where nothing has built the sets yet: the first use builds them.
TEST(FileTypes, EveryAccessorGivesItsTypeWithoutBuildingFirst) {
    // The threadsafe style starts the test program afresh for the child and runs only this test
    // there. A plain fork would inherit sets that an earlier test had already built.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto firstUse = [] {
        // The chain stops at the first accessor that gives null, and no call to _InitFileTypes
        // comes before it.
        const bool allThere =
            FileTypes1::Pdf() && FileTypes1::QuarnixClocks() && FileTypes1::Text() &&
            filetypesLogo::Jpeg() && filetypesLogo::Png() && filetypesLogo::Images() &&
            FileTypes1::members().size() == 3 && filetypesLogo::members().size() == 3 &&
            FileTypes::typeNameOf(QStringLiteral("a.pdf")) == QStringLiteral("application/pdf");
        // The exit code carries the result back, since a failed expectation in the child would not
        // count in the parent.
        std::exit(allThere ? 0 : 1);
    };
    EXPECT_EXIT(firstUse(), testing::ExitedWithCode(0), "");
}

TEST(FileTypes, AFileIsReportedAsTheFirstTypeListingItsExtension) {
    // Case is ignored, as LOGO.JPEG shows. Both Jpeg and Images list .jpg, and Jpeg wins because
    // it comes first. An unlisted or absent extension gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"logo.jpg", "image/jpeg"},  {"LOGO.JPEG", "image/jpeg"},   {"a.jfif", "image/jpeg"},
        {"logo.png", "image/png"},   {"x.clock", "Quarnix Clocks"}, {"out.pdf", "application/pdf"},
        {"notes.txt", "text/plain"}, {"picture.gif", ""},           {"noextension", ""}};
    for (const auto& [file, type] : cases)
        EXPECT_EQ(FileTypes::typeNameOf(QString::fromLatin1(file)), QString::fromLatin1(type))
            << file;
}

TEST(Packaging, DesktopEntryOpensClockDocuments) {
    const QList<QByteArray> lines =
        readAll(packagingPath(QStringLiteral("quarnix.desktop"))).split('\n');
    ASSERT_EQ(lines.value(0), QByteArray("[Desktop Entry]"));
    // Whole lines are compared, so extra text on a line fails as well. In Exec, %f stands for a
    // single file.
    for (const char* line : {"Type=Application", "Exec=quarnix %f", "Icon=quarnix",
                             "MimeType=application/x-quarnix-clock;"})
        EXPECT_TRUE(lines.contains(QByteArray(line))) << line;
}

TEST(Packaging, DesktopEntryPassesTheDesktopValidator) {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // `make test` installs it: without it the set-up is broken, not the entry unchecked.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is not installed";
    QProcess process;
    // Merging the channels lets one readAll collect both standard output and standard error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {packagingPath(QStringLiteral("quarnix.desktop"))});
    // The limit is 30 seconds. A validator that could not be started also gives false here.
    ASSERT_TRUE(process.waitForFinished(30000));
    const QByteArray said = process.readAll();
    // The exit code below means something only if the process ended normally rather than crashing.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << said.toStdString();
    // Hints are advice; errors and warnings are not allowed.
    EXPECT_FALSE(said.contains("error:") || said.contains("warning:")) << said.toStdString();
}

TEST(Packaging, SharedMimeInfoKnowsClockFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mime = dir.filePath(QStringLiteral("mime"));
    // update-mime-database reads descriptions from the packages folder of the directory it is
    // given and writes its results beside that folder, so the system's own database stays
    // untouched.
    ASSERT_TRUE(QDir().mkpath(mime + QStringLiteral("/packages")));
    ASSERT_TRUE(QFile::copy(packagingPath(QStringLiteral("quarnix-clock.xml")),
                            mime + QStringLiteral("/packages/quarnix-clock.xml")));
    ASSERT_TRUE(runTool(QStringLiteral("update-mime-database"), {mime}));
    const QByteArray globs = readAll(mime + QStringLiteral("/globs2"));
    // A globs2 line starts with a weight, which this search leaves open.
    EXPECT_TRUE(globs.contains("application/x-quarnix-clock:*.clock")) << globs.toStdString();
    // The type is declared as a kind of XML, so programs that handle application/xml can be
    // offered for clock files too.
    EXPECT_TRUE(readAll(mime + QStringLiteral("/subclasses"))
                    .contains("application/x-quarnix-clock application/xml"));
}
