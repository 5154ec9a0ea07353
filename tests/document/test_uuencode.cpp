// The logo text against the system's uuencode and uudecode (sharutils).
#include "DocumentTestSupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DocumentTestSupport;

namespace {
// The fixed seed makes the bytes the same on every run, so a failing size can be reproduced.
// `bounded(256)` excludes its limit and yields 0 to 255, covering every byte value.
QByteArray randomBytes(int size, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Sizes around the 45-byte line and the 3-byte group, plus a picture-sized block.
const std::vector<QByteArray>& samples() {
    // Built on the first call and shared afterwards, so every test that loops over the samples
    // sees the same bytes.
    static const std::vector<QByteArray> all = [] {
        std::vector<QByteArray> list;
        // 46 bytes give one full line and a line of a single byte, while 90 fill exactly two
        // lines. Adding 7 to the size gives each sample its own seed, such as 52 for 45 bytes.
        for (int size : {0, 1, 2, 3, 44, 45, 46, 90, 1000, 150000})
            list.push_back(randomBytes(size, static_cast<quint32>(size) + 7));
        list.push_back(pngBytes());
        return list;
    }();
    return all;
}
} // namespace

TEST(Uuencode, SystemUudecodeReadsWhatWeWrite) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QByteArray& data : samples()) {
        const QString encodedPath = dir.filePath(QStringLiteral("logo.uu"));
        const QString decodedPath = dir.filePath(QStringLiteral("decoded.png"));
        ASSERT_TRUE(writeAll(encodedPath,
                             Uuencode::encode(data, QStringLiteral("logo.png"), 493).toUtf8()));
        // Both paths are reused for every sample, so the previous output must go first, or a run
        // that wrote nothing could be judged by an old file.
        QFile::remove(decodedPath);
        ASSERT_TRUE(
            runTool(QStringLiteral("uudecode"), {QStringLiteral("-o"), decodedPath, encodedPath}))
            << "size " << data.size();
        EXPECT_EQ(readAll(decodedPath), data) << "size " << data.size();
    }
}

TEST(Uuencode, WeReadWhatSystemUuencodeWrites) {
    for (const QByteArray& data : samples()) {
        const auto encoded =
            runTool(QStringLiteral("uuencode"), {QStringLiteral("my logo.png")}, data);
        ASSERT_TRUE(encoded) << "size " << data.size();
        // Only the owner's digit is checked, 6 for read and write; the digits for group and others
        // are left open.
        ASSERT_TRUE(encoded->startsWith("begin 6"));
        const auto decoded = Uuencode::decode(QString::fromUtf8(*encoded));
        ASSERT_TRUE(decoded) << "size " << data.size();
        EXPECT_EQ(*decoded, data) << "size " << data.size();
    }
}

TEST(Uuencode, HeaderCarriesModeAndName) {
    const QString text = Uuencode::encode("abc", QStringLiteral("logo.png"), 493);
    // The mode is passed as a plain number and written in octal: 493 = 7*64 + 5*8 + 5, hence 755.
    EXPECT_TRUE(text.startsWith(QStringLiteral("begin 755 logo.png\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("`\nend\n")));
}

TEST(Uuencode, ControlCharactersInTheNameCannotBreakTheHeader) {
    // Three control characters, three underscores. A raw line feed would end the header after
    // "evil" and leave "name" to be read as a data line.
    const QString text = Uuencode::encode("abc", QStringLiteral("evil\nname\r\x01.png"), 493);
    EXPECT_EQ(text.section(u'\n', 0, 0), QStringLiteral("begin 755 evil_name__.png"));
    EXPECT_EQ(Uuencode::decode(text).value_or(QByteArray()), QByteArray("abc"));
}

TEST(Uuencode, LineEndsOfAnyKindDecode) {
    // 200 bytes make four full lines and one of 20 bytes, so both line lengths meet each kind of
    // line end.
    const QByteArray data = randomBytes(200, 3);
    const QString unix = Uuencode::encode(data, QStringLiteral("x"));
    QString windows = unix;
    windows.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QString mac = unix;
    mac.replace(u'\n', u'\r');
    EXPECT_EQ(Uuencode::decode(windows).value_or(QByteArray()), data);
    EXPECT_EQ(Uuencode::decode(mac).value_or(QByteArray()), data);
}

TEST(Uuencode, MalformedTextGivesNothing) {
    const QString good = Uuencode::encode(randomBytes(100, 5), QStringLiteral("x"));
    const QStringList lines = good.split(u'\n');
    struct Case {
        const char* what;
        QString text;
    };
    // A line's first character is its byte count plus 32. "M" (77) promises 45 bytes, which need
    // 60 characters, but only four follow. "#" (35) promises 3 bytes, which fit four characters,
    // but "~" lies beyond the backtick, the highest character of the alphabet.
    const std::vector<Case> cases = {
        {"empty", QString()},
        {"no begin line", QStringLiteral("M86)C\nend\n")},
        {"base64 form", QStringLiteral("begin-base64 644 x\nYWJj\n====\n")},
        {"length beyond the line", QStringLiteral("begin 644 x\nM86)C\nend\n")},
        {"character outside the alphabet", QStringLiteral("begin 644 x\n#86)~\nend\n")},
        {"line cut short", lines[0] + u'\n' + lines[1].left(20) + QStringLiteral("\nend\n")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Uuencode::decode(c.text)) << c.what;
}

// The text with its line breaks back, made anew and in place: both the same.
std::optional<QString> restored(const QString& text) {
    const std::optional<QString> anew = Uuencode::restoreLineBreaks(text);
    QString inPlace = text;
    // The copy still shares its buffer with `text`; detaching first keeps in-place writes away
    // from the text compared below.
    inPlace.detach();
    EXPECT_EQ(Uuencode::restoreLineBreaksInPlace(inPlace), anew.has_value());
    // On failure the in-place form must leave its argument unchanged.
    EXPECT_EQ(inPlace, anew.value_or(text));
    return anew;
}

// Text whose line breaks became blanks, as an XML reader returns raw line breaks written
// inside an attribute.
TEST(Uuencode, LineBreaksThatBecameBlanksComeBack) {
    for (const QByteArray& data : samples()) {
        // The name holds blanks of its own, and its "2" could pass for the count of an 18-byte
        // line, so not every blank in the header is a lost line break.
        const QString text = Uuencode::encode(data, QStringLiteral("my logo 2.png"), 493);
        QString blanks = text;
        blanks.replace(u'\n', u' ');
        // The last line break, after "end", may be gone with no blank in its place.
        for (const QString& lost : {blanks, blanks.chopped(1)}) {
            const auto back = restored(lost);
            ASSERT_TRUE(back) << "size " << data.size();
            // The final line break is expected back even where its blank was chopped off.
            EXPECT_EQ(*back, text) << "size " << data.size();
        }
    }

    // The system's uuencode, and an encoder that writes zero as a blank, with two blanks
    // where a line ended in a carriage return and a line feed.
    const QByteArray data = randomBytes(1000, 11);
    const auto system = runTool(QStringLiteral("uuencode"), {QStringLiteral("logo.png")}, data);
    ASSERT_TRUE(system);
    QString blankZeros = Uuencode::encode(data, QStringLiteral("logo.png"));
    // Backticks must go before the line ends are flattened: the closing zero line and its line end
    // then become three blanks in front of "end", where only the counts tell data from line
    // breaks.
    blankZeros.replace(u'`', u' ');
    blankZeros.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    for (QString text : {QString::fromUtf8(*system), blankZeros}) {
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        const auto back = restored(text);
        ASSERT_TRUE(back) << qPrintable(text.left(80));
        EXPECT_EQ(Uuencode::decode(*back).value_or(QByteArray()), data);
    }
}

TEST(Uuencode, TextThatDoesNotRunToItsEndIsNotRestored) {
    QString cut = Uuencode::encode(randomBytes(200, 4), QStringLiteral("x.png"));
    cut.replace(u'\n', u' ');
    // Dropping 20 characters removes the closing lines and part of the last data line. The "~"
    // replaces one character, so the length still fits and only the alphabet is violated.
    for (const QString& text :
         {QStringLiteral("not uuencoded at all"), QStringLiteral("begin 755 x.png"),
          cut.left(cut.size() - 20), cut.left(100) + u'~' + cut.mid(101),
          cut + QStringLiteral(" trailing words")})
        EXPECT_FALSE(restored(text)) << qPrintable(text.left(60));
}
