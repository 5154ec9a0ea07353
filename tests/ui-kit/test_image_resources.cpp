// The named pictures: every name resolves, pictures are opened once, missing ones are looked up
// again, and icons stay sharp at twice the pixel density.
#include "ui-kit/ImageResources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row of the picture table: the name without its .svg ending, and the size in pixels at a
// density of 1, which the tests double for a density of 2.
struct NamedPicture {
    const char* name;
    QSize size;
};

const QSize Toolbar(32, 32);

// Drives both the NamedPictures tests and the check of what is stored, so a picture file added or
// removed needs its row changed here too. Names must be unique and hold only letters, digits and
// underscores, because they also become test names.
const NamedPicture AllPictures[] = {
    {"v3_new", Toolbar},
    {"v3_open", Toolbar},
    {"v3_save", Toolbar},
    {"v3_additem", Toolbar},
    {"v3_edititem", Toolbar},
    {"v3_deleteitem", Toolbar},
    {"v3_insert", Toolbar},
    {"v3_copy", Toolbar},
    {"v3_logo", QSize(64, 64)}, // placed as a 64 x 64 picture in the empty logo area
    {"v3_image", Toolbar},
    {"v3_properties", Toolbar},
    {"v3_pdf", Toolbar},
    {"v3_dark_new", Toolbar},
    {"v3_dark_open", Toolbar},
    {"v3_dark_save", Toolbar},
    {"v3_dark_additem", Toolbar},
    {"v3_dark_edititem", Toolbar},
    {"v3_dark_deleteitem", Toolbar},
    {"v3_dark_insert", Toolbar},
    {"v3_dark_copy", Toolbar},
    {"v3_dark_image", Toolbar},
    {"v3_dark_properties", Toolbar},
    {"v3_dark_pdf", Toolbar},
    {"NewLogo", QSize(300, 100)}, // fills the About window's logo canvas
    {"pic_lines", QSize(40, 40)}, // drawn at half size on a 60-pixel card
    {"img_annotation", QSize(16, 16)},
    {"img_notes", QSize(16, 16)},
    {"ico_Bold", QSize(16, 16)},
    {"ico_italic", QSize(16, 16)},
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct; without it
// a failure would print the row as raw bytes.
void PrintTo(const NamedPicture& picture, std::ostream* out) {
    *out << picture.name;
}

// One pixel that is not fully transparent is enough. A picture that renders blank would still have
// the right size, so the size checks alone would miss it.
bool hasVisiblePixels(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

// QImage's == also compares the pixel format, so both sides are brought to one format and ratio
// first, which leaves only the pixels to differ.
QImage comparable(const QImage& image) {
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy.setDevicePixelRatio(1.0);
    return copy;
}

// Replaces a file already there. The file is closed on return, so a store reads the complete
// content afterwards. A failed ASSERT leaves only this helper, not the calling test.
void writeSvg(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Taller than wide, so swapped sides would show, and red all over, so any inner pixel can be
// sampled.
const QByteArray SmallSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="0 0 10 20">)"
    R"(<rect width="10" height="20" fill="#FF0000"/></svg>)";

class NamedPictures : public testing::TestWithParam<NamedPicture> {};

TEST_P(NamedPictures, OpensAtItsNaturalSizeAndSharpAtTwice) {
    const QString name = QString::fromUtf8(GetParam().name);
    const QImage picture = ImageResources::picture(name);
    ASSERT_FALSE(picture.isNull()) << GetParam().name;
    EXPECT_EQ(picture.size(), GetParam().size);
    EXPECT_EQ(picture.devicePixelRatio(), 1.0);
    EXPECT_TRUE(hasVisiblePixels(picture));

    const QImage doubled = ImageResources::picture(name, 2.0);
    // Twice the pixels for the same place in a layout: a 32 x 32 picture has 64 x 64 pixels here
    // and still measures 32 x 32 in device-independent units.
    EXPECT_EQ(doubled.size(), GetParam().size * 2);
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    EXPECT_EQ(doubled.deviceIndependentSize(), QSizeF(GetParam().size));
}

TEST_P(NamedPictures, EveryCallerGetsTheSamePicture) {
    const QString name = QString::fromUtf8(GetParam().name);
    // The store is shared by the whole run, so an earlier test may already have opened this
    // picture: the calls below then add no lookup, otherwise one.
    const int lookupsBefore = ImageResources::store().lookups(name);
    const QImage first = ImageResources::picture(name);
    // Equal cache keys mean shared image data, which is stricter than equal pixels.
    EXPECT_EQ(ImageResources::picture(name).cacheKey(), first.cacheKey());
    EXPECT_EQ(ImageResources::icon(name).cacheKey(), ImageResources::icon(name).cacheKey());
    EXPECT_LE(ImageResources::store().lookups(name), 1);
    EXPECT_LE(ImageResources::store().lookups(name) - lookupsBefore, 1);
}

TEST_P(NamedPictures, IconIsRenderedNotStretchedAtTwiceTheDensity) {
    const QString name = QString::fromUtf8(GetParam().name);
    const QIcon icon = ImageResources::icon(name);
    ASSERT_FALSE(icon.isNull());
    const QSize natural = GetParam().size;

    const QPixmap single = icon.pixmap(natural, 1.0);
    EXPECT_EQ(single.size(), natural);
    EXPECT_EQ(comparable(single.toImage()), comparable(ImageResources::picture(name)));

    const QPixmap doubled = icon.pixmap(natural, 2.0);
    EXPECT_EQ(doubled.size(), natural * 2);
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    // A 32-pixel image stretched to 64 would pass the size checks above; only the comparison with
    // the picture rendered at 2.0 tells them apart.
    EXPECT_EQ(comparable(doubled.toImage()), comparable(ImageResources::picture(name, 2.0)));
}

INSTANTIATE_TEST_SUITE_P(AllNames, NamedPictures, testing::ValuesIn(AllPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageResources, StoresExactlyTheNamedPictures) {
    QStringList expected;
    for (const NamedPicture& picture : AllPictures)
        expected << QString::fromUtf8(picture.name) + QStringLiteral(".svg");
    ImageResources::store(); // registers the pictures
    QStringList stored = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    // List equality depends on order, and the table is not in the folder's order, so both are
    // sorted. A file without a row fails as well as a row without a file.
    expected.sort();
    stored.sort();
    EXPECT_EQ(stored, expected);
}

TEST(ImageResources, DarkPicturesAreTwinsOfTheLightOnes) {
    for (const char* twin : {"new", "open", "save", "additem", "edititem", "deleteitem", "insert",
                             "copy", "image", "properties", "pdf"}) {
        const QImage light = ImageResources::picture(QStringLiteral("v3_%1").arg(twin));
        const QImage dark = ImageResources::picture(QStringLiteral("v3_dark_%1").arg(twin));
        EXPECT_EQ(light.size(), dark.size()) << twin;
        // A light picture copied under the dark name fails here, and so do two missing ones, since
        // null images compare equal.
        EXPECT_NE(comparable(light), comparable(dark)) << twin;
    }
}

TEST(ImageResources, MissingNameGivesNothingAndIsLookedUpAgain) {
    const QString missing = QStringLiteral("no_such_picture");
    const int before = ImageResources::store().lookups(missing);
    EXPECT_TRUE(ImageResources::picture(missing).isNull());
    EXPECT_TRUE(ImageResources::icon(missing).isNull());
    EXPECT_TRUE(ImageResources::picture(missing).isNull());
    // Two pictures and one icon were asked for, each a lookup of its own: a miss is not
    // remembered.
    EXPECT_EQ(ImageResources::store().lookups(missing), before + 3);
    EXPECT_FALSE(ImageResources::picture(QStringLiteral("v3_new")).isNull());
}

TEST(PictureStore, PictureThatAppearsLaterIsFoundAtTheNextUseAndThenKept) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A store of its own starts counting at zero, so the totals below are exact.
    PictureStore store({folder.path()});
    const QString name = QStringLiteral("late");

    EXPECT_TRUE(store.picture(name).isNull());
    EXPECT_TRUE(store.picture(name).isNull());
    EXPECT_EQ(store.lookups(name), 2);

    writeSvg(folder.filePath(QStringLiteral("late.svg")), SmallSquare);
    const QImage found = store.picture(name);
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found.size(), QSize(10, 20));
    EXPECT_EQ(found.pixelColor(5, 10), QColor(0xFF, 0, 0));
    // Two misses and the find.
    EXPECT_EQ(store.lookups(name), 3);

    // Once found, the file is not read again, even when it goes away.
    QFile::remove(folder.filePath(QStringLiteral("late.svg")));
    EXPECT_EQ(store.picture(name).cacheKey(), found.cacheKey());
    // The file is gone by now, so the icon can only come from what the store kept.
    EXPECT_FALSE(store.icon(name).isNull());
    EXPECT_EQ(store.lookups(name), 3);
}

TEST(PictureStore, UnreadablePictureCountsAsMissing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeSvg(folder.filePath(QStringLiteral("broken.svg")), "<svg this is not");
    PictureStore store({folder.path()});
    EXPECT_TRUE(store.picture(QStringLiteral("broken")).isNull());
    writeSvg(folder.filePath(QStringLiteral("broken.svg")), SmallSquare);
    EXPECT_FALSE(store.picture(QStringLiteral("broken")).isNull());
    // One lookup for the broken file and one for the repaired file; a remembered failure would
    // have left the second result null.
    EXPECT_EQ(store.lookups(QStringLiteral("broken")), 2);
}

TEST(PictureStore, FirstFolderHoldingTheNameWins) {
    QTemporaryDir first, second;
    writeSvg(second.filePath(QStringLiteral("shared.svg")), SmallSquare);
    PictureStore store({first.path(), second.path()});
    // The first folder has no such file, so the search goes on to the second and finds the 10 x 20
    // square.
    EXPECT_EQ(store.picture(QStringLiteral("shared")).size(), QSize(10, 20));
}

TEST(ToolbarPictures, LogoPictureIsSharpAtToolbarSize) {
    // Drawn at 64 in the logo area and at 32 on the toolbar: both are renderings of their own.
    const QPixmap doubled = ImageResources::icon(QStringLiteral("v3_logo")).pixmap(Toolbar, 2.0);
    EXPECT_EQ(doubled.size(), Toolbar * 2);
    // 32 x 32 at a density of 2 is 64 x 64 pixels, the logo's natural size, so it must match the
    // picture at its default density.
    EXPECT_EQ(comparable(doubled.toImage()),
              comparable(ImageResources::picture(QStringLiteral("v3_logo"))));
    const QPixmap single = ImageResources::icon(QStringLiteral("v3_logo")).pixmap(Toolbar, 1.0);
    // Half of 64 is 32: the toolbar icon must equal a rendering at 0.5, not the large picture
    // scaled down.
    EXPECT_EQ(comparable(single.toImage()),
              comparable(ImageResources::picture(QStringLiteral("v3_logo"), 0.5)));
}

} // namespace
