// The toolbar takes its light and dark sets of pictures, and dims a disabled button's.
#include "app/tbNew.h"
#include "ui-kit/ImageResources.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Both pictures below are asked for at this size, so they can be compared pixel by pixel.
const QSize Toolbar(32, 32);

// Images of different pixel formats compare as unequal, so both sides are brought to one format
// and a pixel ratio of 1 before a comparison.
QImage comparable(const QImage& image) {
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy.setDevicePixelRatio(1.0);
    return copy;
}

struct ButtonPictures {
    int index;
    const char* atStart;
    const char* dark;
    const char* lightAfterSwitch;
};

// tbPictureAdd is the one row whose light picture differs by time: v3_logo at the start, v3_image
// after a switch back from dark.
const ButtonPictures ToolbarPictures[] = {
    {tbNew::tbNewClock, "v3_new", "v3_dark_new", "v3_new"},
    {tbNew::tbOpen, "v3_open", "v3_dark_open", "v3_open"},
    {tbNew::tbSave, "v3_save", "v3_dark_save", "v3_save"},
    {tbNew::tbAdd, "v3_additem", "v3_dark_additem", "v3_additem"},
    {tbNew::tbEdit, "v3_edititem", "v3_dark_edititem", "v3_edititem"},
    {tbNew::tbDelete, "v3_deleteitem", "v3_dark_deleteitem", "v3_deleteitem"},
    {tbNew::tbInsert, "v3_insert", "v3_dark_insert", "v3_insert"},
    {tbNew::tbCopy, "v3_copy", "v3_dark_copy", "v3_copy"},
    {tbNew::tbPictureAdd, "v3_logo", "v3_dark_image", "v3_image"},
    {tbNew::tbProperties, "v3_properties", "v3_dark_properties", "v3_properties"},
    {tbNew::tbPDF, "v3_pdf", "v3_dark_pdf", "v3_pdf"},
};

// Copies of a QIcon share their cache key, so equal keys mean the button holds the very icon
// registered under that name, with no pixels compared.
qint64 iconKey(const char* name) {
    return ImageResources::icon(QString::fromUtf8(name)).cacheKey();
}

TEST(ToolbarPictures, StartLightThenFollowTheLook) {
    tbNew toolbar;
    // A button without a row here would go unchecked, so a differing count stops the test before
    // the loops.
    ASSERT_EQ(std::size(ToolbarPictures), std::size_t(tbNew::ItemCount));
    for (const ButtonPictures& button : ToolbarPictures)
        EXPECT_EQ(toolbar.item(button.index)->icon().cacheKey(), iconKey(button.atStart))
            << button.atStart;

    toolbar.applyLook(true);
    for (const ButtonPictures& button : ToolbarPictures)
        EXPECT_EQ(toolbar.item(button.index)->icon().cacheKey(), iconKey(button.dark))
            << button.dark;

    toolbar.applyLook(false);
    for (const ButtonPictures& button : ToolbarPictures)
        EXPECT_EQ(toolbar.item(button.index)->icon().cacheKey(), iconKey(button.lightAfterSwitch))
            << button.lightAfterSwitch;

    // Dark again is exactly the dark set, whatever came before.
    toolbar.applyLook(true);
    for (const ButtonPictures& button : ToolbarPictures)
        EXPECT_EQ(toolbar.item(button.index)->icon().cacheKey(), iconKey(button.dark));
}

TEST(ToolbarPictures, DisabledButtonsShowADimmedPicture) {
    tbNew toolbar;
    const QIcon icon = toolbar.item(tbNew::tbSave)->icon();
    const QImage normal = icon.pixmap(Toolbar, 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(Toolbar, 1.0, QIcon::Disabled).toImage();
    // With equal sizes established, the inequality below must come from the pixels.
    EXPECT_EQ(disabled.size(), normal.size());
    EXPECT_NE(comparable(disabled), comparable(normal));
}

} // namespace
