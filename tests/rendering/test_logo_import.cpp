// Logo files: fitting, the size limit, decoding and the uuencoded PNG text.
#include "document/Uuencode.h"
#include "rendering/LogoArea.h"
#include "rendering/LogoImport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how a logo file becomes a clock's logo. LogoImport::read takes a path and gives back an
// outcome and, on success, the picture together with the same picture as uuencoded PNG text. The
// files come from the test data folder or are made in a temporary one. The stored text is decoded
// by the program's own Uuencode and, in another test, by the system's uudecode, so that both agree
// on the format.
const QString Data = QStringLiteral(QUARNIX_TEST_DATA "/rendering/");
const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

struct FitCase {
    QSize picture;
    QRect drawn;
};

class LogoFit : public testing::TestWithParam<FitCase> {};

TEST_P(LogoFit, IntoTheLogoArea) {
    EXPECT_EQ(LogoArea::fit({280, 125}, GetParam().picture), GetParam().drawn);
}

// Small pictures keep their size and are centred, with halves cut: 100 by 50 has its left edge at
// (280 - 100) / 2 = 90 and its top at 37, for 37.5. A picture of 600 by 100 comes down to 280 wide
// and 46 high, for 46.7. At 300 by 200 the width decides, so the height of 186 overhangs the area
// and the top lies at -30.
INSTANTIATE_TEST_SUITE_P(
    LogoArea, LogoFit,
    testing::Values(FitCase{{100, 50}, {90, 37, 100, 50}}, FitCase{{600, 100}, {0, 39, 280, 46}},
                    FitCase{{100, 400}, {124, 0, 31, 125}}, FitCase{{125, 125}, {77, 0, 125, 125}},
                    FitCase{{300, 200}, {0, -30, 280, 186}}, FitCase{{0, 0}, {140, 62, 0, 0}}));

// A real PNG grown to `size` bytes with padding after its end, which decoders skip.
QString paddedPng(const QTemporaryDir& dir, qint64 size) {
    QFile source(Data + "logo_100x50.png");
    // ASSERT_TRUE would not compile here, as it returns without a value from a function that
    // returns a QString.
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    // `size` must be at least the length of the source, or nothing is appended and the file comes
    // out longer than asked.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    const QString path = dir.filePath(QStringLiteral("padded_%1.png").arg(size));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(LogoImport, SizeLimitIs200000Bytes) {
    QTemporaryDir dir;
    const LogoImport::Result below = LogoImport::read(paddedPng(dir, 199999));
    EXPECT_EQ(below.outcome, LogoImport::Outcome::Imported);
    EXPECT_EQ(below.picture.size(), QSize(100, 50));

    const LogoImport::Result at = LogoImport::read(paddedPng(dir, 200000));
    EXPECT_EQ(at.outcome, LogoImport::Outcome::TooLarge);
    EXPECT_EQ(at.message(), "The image is too large. We recommend file sizes less than 200Kbytes");
    EXPECT_TRUE(at.picture.isNull());
    EXPECT_TRUE(at.pictureData.isEmpty());
}

TEST(LogoImport, JpegIsStoredAsPng) {
    const LogoImport::Result result = LogoImport::read(Data + "logo_60x40.jpg");
    ASSERT_EQ(result.outcome, LogoImport::Outcome::Imported);
    EXPECT_EQ(result.picture.size(), QSize(60, 40));
    // The header keeps the name the file was read under, although the bytes after it are PNG.
    EXPECT_TRUE(result.pictureData.startsWith("begin 755 logo_60x40.jpg\n"));
    const auto bytes = Uuencode::decode(result.pictureData);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->startsWith(PngSignature));
    const QImage back = QImage::fromData(*bytes, "PNG");
    EXPECT_EQ(back.size(), QSize(60, 40));
    EXPECT_EQ(result.nativePath,
              QDir::toNativeSeparators(QFileInfo(Data).absoluteFilePath() + "logo_60x40.jpg"));
}

TEST(LogoImport, StoredTextDecodesWithTheSystemUudecode) {
    const LogoImport::Result result = LogoImport::read(Data + "logo_100x50.png");
    ASSERT_EQ(result.outcome, LogoImport::Outcome::Imported);
    QTemporaryDir dir;
    QFile encoded(dir.filePath("logo.uu"));
    ASSERT_TRUE(encoded.open(QIODevice::WriteOnly));
    encoded.write(result.pictureData.toUtf8());
    // Closing writes out what is still buffered, which the other process could not see.
    encoded.close();

    const QString decodedPath = dir.filePath("decoded.png");
    QProcess uudecode;
    // If the program is not installed, the start fails and the wait below returns false. `-o`
    // overrides the file name in the text's header.
    uudecode.start("uudecode", {"-o", decodedPath, encoded.fileName()});
    ASSERT_TRUE(uudecode.waitForFinished(10000));
    ASSERT_EQ(uudecode.exitCode(), 0) << uudecode.readAllStandardError().toStdString();

    QFile decoded(decodedPath);
    ASSERT_TRUE(decoded.open(QIODevice::ReadOnly));
    const QByteArray bytes = decoded.readAll();
    EXPECT_TRUE(bytes.startsWith(PngSignature));
    const QImage picture = QImage::fromData(bytes, "PNG");
    ASSERT_EQ(picture.size(), QSize(100, 50));
    EXPECT_EQ(picture.pixelColor(50, 25), QColor(0xFF, 0x00, 0x00));
}

TEST(LogoImport, FilesThatAreNoPictureAreUnreadable) {
    QTemporaryDir dir;
    for (const QString& path :
         {Data + "not_a_picture.png", dir.filePath("missing.png"), dir.path()}) {
        const LogoImport::Result result = LogoImport::read(path);
        EXPECT_EQ(result.outcome, LogoImport::Outcome::Unreadable) << path.toStdString();
        EXPECT_EQ(result.message(), "An error occured with the Logo import. Was it a valid PNG or "
                                    "JPEG Graphic?");
        EXPECT_TRUE(result.pictureData.isEmpty());
    }
}

TEST(LogoImport, OnlyJpegAndPngFilesAreDroppableLogos) {
    const std::pair<const char*, bool> cases[] = {
        {"/a/b.png", true}, {"b.PNG", true},  {"c.jpg", true},      {"d.jpeg", true},
        {"e.JPE", true},    {"f.jfif", true}, {"g.gif", false},     {"h.tiff", false},
        {"i.clock", false}, {"png", false},   {"x.png.txt", false}, {"/p.png/q", false}};
    for (const auto& [file, droppable] : cases)
        EXPECT_EQ(LogoImport::isDroppableLogo(file), droppable) << file;
    // The filter offers fewer endings than a drop accepts: .jpe and .jfif pass above but are not
    // listed.
    EXPECT_EQ(LogoImport::dialogFilter(), "Images (*.jpg *.jpeg *.png)");
}

} // namespace
