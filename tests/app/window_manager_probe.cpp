// The windows as a window manager frames and stacks them on a real X display, which the
// offscreen platform cannot show: the main window's frame and status line on the screen, the
// title bar of a message box, the layout after Reset Windows, and the colour panel in front.
// test_window_manager.cpp starts a virtual display with a manager on it and runs these cases
// there; run by itself, the program needs DISPLAY and QT_QPA_PLATFORM=xcb.
#include "app/App.h"
#include "app/dlgNew.h"
#include "app/frmMain.h"
#include "editing/ColorSwatch.h"
#include "editing/SegmentListView.h"
#include "editing/contInspector.h"
#include "editing/frmAdd.h"
#include "editing/myNSColorPanel.h"
#include "preferences/Preferences.h"
#include "settings/frmPreferences.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowLifetime.h"
#include "support/QtPrinters.h"
#include "support/ScopedPreferenceStore.h"
#include "support/SegmentListClicks.h"
#include "support/WaitFor.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/ModalWindows.h"
#include "ui-kit/RoundedRect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

// What is waited for here passes through the X server and the window manager, two more
// processes that a loaded machine may keep waiting: more room than a wait in this process.
testing::AssertionResult waitForTheDisplay(const char* what,
                                           const std::function<bool()>& condition) {
    return waitFor(what, condition, std::chrono::seconds(15));
}

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> Owned<Reply> owned(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

std::string text(const QRect& r) {
    return testing::PrintToString(r);
}

// What the window manager made of the windows, read from the X server over a connection of
// its own: frames, stacking, title bars.
class ManagerView {
public:
    ManagerView() {
        connection = xcb_connect(nullptr, nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        stackingOrder = atom("_NET_CLIENT_LIST_STACKING");
    }
    ~ManagerView() { xcb_disconnect(connection); }
    ManagerView(const ManagerView&) = delete;
    ManagerView& operator=(const ManagerView&) = delete;

    // The window's own area on the screen, without its frame.
    QRect clientOf(xcb_window_t window) {
        auto geometry = owned(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        auto origin = owned(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
        if (!geometry || !origin)
            return {};
        return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
    }

    // The window with the frame the manager put round it; null while it has none.
    QRect frameOf(xcb_window_t window) {
        const std::vector<uint32_t> extents =
            values(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        const QRect client = clientOf(window);
        if (extents.size() != 4 || client.isNull() || !viewable(window))
            return {};
        return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]),
                               int(extents[3]));
    }

    // Where windows may lie: the screen less the manager's panels.
    QRect workArea() {
        const std::vector<uint32_t> area = values(root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
        return area.size() >= 4 ? QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]))
                                : QRect();
    }

    // True when `window` stands above every one of `others` in the manager's stacking order;
    // when `overlapping` is set, above every one of them that overlaps it, so that none of them
    // covers any of it.
    bool inFrontOf(xcb_window_t window, std::initializer_list<xcb_window_t> others,
                   bool overlapping = false) {
        const std::vector<uint32_t> order =
            values(root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW); // bottom to top
        const auto at = [&](xcb_window_t w) {
            return std::find(order.begin(), order.end(), w);
        };
        if (at(window) == order.end())
            return false;
        const QRect frame = frameOf(window);
        return std::all_of(others.begin(), others.end(), [&](xcb_window_t other) {
            return at(other) < at(window) || (overlapping && !frameOf(other).intersects(frame));
        });
    }

    // How many times the manager has written its stacking order so far: it writes it after
    // every raise, also one that changes nothing.
    int stackingWrites() {
        xcb_flush(connection);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == stackingOrder)
                ++writes;
            std::free(event);
        }
        return writes;
    }

    // The window the manager has given the keyboard to.
    xcb_window_t activeWindow() {
        const std::vector<uint32_t> active = values(root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
        return active.empty() ? xcb_window_t(XCB_WINDOW_NONE) : active.front();
    }

    bool maximised(xcb_window_t window) {
        const std::vector<uint32_t> state = values(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        const auto has = [&](const char* name) {
            return std::find(state.begin(), state.end(), atom(name)) != state.end();
        };
        return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
    }

    // How wide the title written in the window's title bar is drawn, in pixels: the span of
    // the columns of the title's label that differ from its background. 0 while none is drawn.
    int titleWidth(xcb_window_t window) {
        const xcb_window_t label = titleLabel(window);
        const QRect place = label ? clientOf(label) : QRect();
        if (place.isEmpty())
            return 0;
        auto image = owned(xcb_get_image_reply(connection,
                                               xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                             label, 0, 0, uint16_t(place.width()),
                                                             uint16_t(place.height()), ~0u),
                                               nullptr));
        const int bytes = image ? xcb_get_image_data_length(image.get()) : 0;
        if (bytes < place.width() * place.height() * 4)
            return 0;
        const auto* pixels = reinterpret_cast<const quint32*>(xcb_get_image_data(image.get()));
        const int stride = bytes / place.height() / 4;
        int first = place.width(), last = -1;
        for (int y = 0; y < place.height(); ++y) {
            const quint32* row = pixels + y * stride;
            // The background: the colour most of the row has.
            QHash<quint32, int> counts;
            for (int x = 0; x < place.width(); ++x)
                ++counts[row[x] & 0xFFFFFF];
            quint32 background = 0;
            int most = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() > most) {
                    background = it.key();
                    most = it.value();
                }
            }
            for (int x = 0; x < place.width(); ++x) {
                int difference = 0;
                for (int shift : {0, 8, 16})
                    difference +=
                        std::abs(int((row[x] >> shift) & 0xFF) - int((background >> shift) & 0xFF));
                if (difference > 96) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return last >= first ? last - first + 1 : 0;
    }

private:
    xcb_atom_t atom(const char* name) {
        auto reply = owned(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    std::vector<uint32_t> values(xcb_window_t window, const char* property, xcb_atom_t type) {
        auto reply = owned(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom(property), type, 0, 1024),
            nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        return {data, data + xcb_get_property_value_length(reply.get()) / 4};
    }

    bool viewable(xcb_window_t window) {
        auto attributes = owned(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::vector<xcb_window_t> children(xcb_window_t window, xcb_window_t* parent = nullptr) {
        auto tree =
            owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree)
            return {};
        if (parent)
            *parent = tree->parent;
        const xcb_window_t* list = xcb_query_tree_children(tree.get());
        return {list, list + xcb_query_tree_children_length(tree.get())};
    }

    // The manager frames a window in windows of its own; its title bar, above the window, holds
    // the title's label beside the icon and buttons: of the frame's shown innermost windows
    // above the window, the widest one that is more than twice as wide as it is high.
    xcb_window_t titleLabel(xcb_window_t window) {
        xcb_window_t frame = window;
        for (xcb_window_t up = XCB_WINDOW_NONE;; frame = up) {
            children(frame, &up);
            if (up == XCB_WINDOW_NONE)
                return XCB_WINDOW_NONE;
            if (up == root)
                break;
        }
        const QRect client = clientOf(window);
        xcb_window_t label = XCB_WINDOW_NONE;
        int widest = 0;
        std::vector<xcb_window_t> parts = children(frame);
        while (!parts.empty()) {
            const xcb_window_t part = parts.back();
            parts.pop_back();
            if (part == window || !viewable(part))
                continue;
            const std::vector<xcb_window_t> inner = children(part);
            const QRect place = clientOf(part);
            if (inner.empty() && place.bottom() < client.top() &&
                place.width() > 2 * place.height() && place.height() >= 8 &&
                place.width() > widest) {
                label = part;
                widest = place.width();
            }
            parts.insert(parts.end(), inner.begin(), inner.end());
        }
        return label;
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t stackingOrder = XCB_ATOM_NONE;
    int writes = 0;
};

xcb_window_t idOf(QWidget* window) {
    return static_cast<xcb_window_t>(window->winId());
}

class UnderAWindowManager : public testing::Test {
protected:
    void SetUp() override {
        Preferences::resetToInitial();
        store.setIntegerValue(QStringLiteral("NewVersionCheck"), App::instance().NonReleaseVersion);
    }
    void TearDown() override { myNSColorPanel::closeShared(); }

    // The main window once the manager has framed and shown it.
    frmMain& framedWindow() {
        frmMain& win = frmMain::instance();
        // Framed, and the program has heard of it: what a test does next is not taken for a
        // part of the window's first showing.
        EXPECT_TRUE(waitForTheDisplay("the main window framed", [&] {
            return framed(&win) && win.frameGeometry() == manager.frameOf(idOf(&win)) &&
                   settled(&win);
        })) << seen(&win);
        return win;
    }

    bool framed(QWidget* window) { return !manager.frameOf(idOf(window)).isNull(); }

    // Where the manager has the window and where Qt has it agree: the window has settled.
    bool settled(QWidget* window) { return manager.clientOf(idOf(window)) == window->geometry(); }

    // Maximised by the manager, which has done all it does for that (it calls the window
    // maximised before it has moved it), and the program has heard it.
    bool maximised(QWidget* window) {
        const xcb_window_t id = idOf(window);
        return manager.maximised(id) && manager.frameOf(id) == manager.workArea() &&
               window->isMaximized() && settled(window);
    }

    // The same, and so for a second: a late change of the program's would have come by then.
    std::function<bool()> maximisedForASecond(QWidget* window) {
        return [this, window, held = QElapsedTimer()]() mutable {
            if (!maximised(window))
                held.invalidate();
            else if (!held.isValid())
                held.start();
            return held.isValid() && held.elapsed() >= 1000;
        };
    }

    // What the manager and the program each say of the window, for a wait that failed: which
    // part of what it waited for did not come.
    std::string seen(QWidget* window) {
        const xcb_window_t id = idOf(window);
        const auto yesNo = [](bool b) {
            return b ? "yes" : "no";
        };
        std::string states;
        const Qt::WindowStates state = window->windowState();
        for (const auto& [flag, name] : {std::pair{Qt::WindowMinimized, "minimised"},
                                         {Qt::WindowMaximized, "maximised"},
                                         {Qt::WindowFullScreen, "full screen"}})
            if (state & flag)
                states += std::string(states.empty() ? "" : ", ") + name;
        return "\nthe manager has the window at " + text(manager.clientOf(id)) + ", framed " +
               text(manager.frameOf(id)) + ", maximised: " + yesNo(manager.maximised(id)) +
               "\nthe program has it at " + text(window->geometry()) + ", framed " +
               text(window->frameGeometry()) + ", " + (states.empty() ? "normal" : states) +
               ", settled: " + yesNo(settled(window));
    }

    // A click through the X server, as the user's: the manager sees it first. It lands on the
    // widget's middle, or where `covered` (another window) stands there, on the lowest line
    // that it leaves free, as far left as it can.
    void realClick(QWidget* widget, const QRect& covered = {}) {
        const QPoint origin = manager.clientOf(idOf(widget->window())).topLeft() +
                              widget->mapTo(widget->window(), QPoint(0, 0));
        realClick(QRect(origin, widget->size()), covered);
    }

    // A key pressed on the keyboard, through the X server: it goes where the manager has put
    // the keyboard.
    void realKey(const char* key) {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
        ASSERT_TRUE(xdotool.waitForFinished(5000) && xdotool.exitCode() == 0)
            << "xdotool could not press " << key;
    }

    // The same on a place of the screen.
    void realClick(const QRect& place, const QRect& covered) {
        QPoint at = place.center();
        for (int y = place.bottom() - 2; covered.contains(at) && y > place.top() + 1; y -= 2)
            for (int x = place.left() + 2; covered.contains(at) && x < place.right() - 1; x += 2)
                at = {x, y};
        ASSERT_FALSE(covered.contains(at)) << text(place) << " covered by " << text(covered);
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(at.x()),
                       QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(xdotool.waitForFinished(5000) && xdotool.exitCode() == 0)
            << "xdotool could not click";
    }

    // The controls stand where a fresh window of this content size has them.
    static void expectLaidOutAsNew(const frmMain& win) {
        const int w = win.contentArea()->width();
        const int h = win.contentArea()->height();
        SCOPED_TRACE(testing::Message() << "content " << w << "x" << h);
        EXPECT_EQ(win.rectCanvas()->geometry(), QRect(310, 10, w - 320, h - 34));
        EXPECT_EQ(win.Canvas1()->geometry(), QRect(316, 21, w - 332, h - 51));
        EXPECT_EQ(win.StatusBar()->geometry(), QRect(0, h - 24, w, 24));
        EXPECT_EQ(win.rectListbox()->geometry(), QRect(10, 10, 290, h - 188));
        EXPECT_EQ(win.lbClock()->geometry(), QRect(14, 16, 282, h - 202));
        EXPECT_EQ(win.rectLogo()->geometry(), QRect(10, h - 168, 290, 144));
        EXPECT_EQ(win.cLogo()->geometry(), QRect(15, h - 160, 280, 125));
    }

    void expectWholeOnTheScreen(frmMain& win) {
        const QRect area = manager.workArea();
        QRect frame;
        // The manager writes a frame's extents apart from its place: both, once they agree.
        EXPECT_TRUE(waitForTheDisplay("the whole frame on the screen",
                                      [&] {
                                          frame = manager.frameOf(idOf(&win));
                                          return area.contains(frame);
                                      }))
            << "the frame " << text(frame) << " on " << text(area) << seen(&win);
        const QRect status(manager.clientOf(idOf(&win)).topLeft() +
                               win.StatusBar()->mapTo(&win, QPoint(0, 0)),
                           win.StatusBar()->size());
        EXPECT_TRUE(area.contains(status))
            << "the status line " << text(status) << " on " << text(area);
    }

    // The box's title bar shows as much of its title as the main window's shows of the same.
    void expectTheWholeTitle(frmMain& win, QMessageBox& box) {
        ASSERT_EQ(box.windowTitle(), win.windowTitle());
        int whole = 0, shown = 0;
        EXPECT_TRUE(waitForTheDisplay("both titles drawn", [&] {
            whole = manager.titleWidth(idOf(&win));
            shown = manager.titleWidth(idOf(&box));
            return framed(&box) && whole > 0 && shown > 0;
        }));
        // Two columns of slack for the edges of letters drawn in other colours.
        EXPECT_GE(shown, whole - 2)
            << "the title \"" << box.windowTitle().toStdString()
            << "\" cut short in the box's title bar: " << shown << " pixels of " << whole;
    }

    // The inspector of a clock of one segment, opened by a click on its card.
    contInspector* inspectorOfOneSegment(frmMain& win) {
        win.clock().takeDocument(
            {.name = QStringLiteral("News"), .rows = {SegmentRow::ofDuration(60)}});
        SegmentListClicks::clickCard(0);
        return win.conSidePanel();
    }

    // Reset Windows as the user gives it, in Preferences; `onTheBox` is handed the "Reset Done"
    // box, which is then answered.
    void resetWindows(frmMain& win, const std::function<void(QMessageBox&)>& onTheBox = {}) {
        QTimer::singleShot(0, [&] {
            frmPreferences& preferences = frmPreferences::instance();
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr) << "the Reset Done box";
                if (onTheBox)
                    onTheBox(*box);
                box->accept();
            });
            preferences.btnReset->click();
            preferences.reject();
        });
        win.EditPreferences();
    }

    // The panel called up by the Color swatch, then a click in the dialog away from the panel,
    // then a press on Text Color.
    void pressTheSwatchesAndClickBetween(frmMain& win, frmAdd& dialog) {
        const xcb_window_t add = idOf(&dialog);
        const xcb_window_t main = idOf(&win);
        ASSERT_TRUE(waitForTheDisplay("the dialog framed", [&] { return framed(&dialog); }));
        realClick(dialog.btnColor);
        ASSERT_TRUE(waitForTheDisplay("the panel", [&] {
            const myNSColorPanel* panel = myNSColorPanel::sharedIfBuilt();
            return panel && panel->iChoice == myNSColorPanel::DialogBackground;
        }));
        myNSColorPanel& panel = *myNSColorPanel::shared();
        const xcb_window_t colours = idOf(&panel);
        EXPECT_TRUE(waitForTheDisplay("the panel in front", [&] {
            return framed(&panel) && manager.inFrontOf(colours, {add, main});
        }));

        // Clicks in the dialog and one on its title bar, which the dialog never hears of: the
        // manager raises the dialog each time, and the panel comes back over it.
        raiseByAClick(dialog.txtDescription, "a click in the dialog");
        raiseByAClick(dialog.txtAnnotation, "another click in the dialog");
        const QRect frame = manager.frameOf(add);
        const int titleBar = manager.clientOf(add).top() - frame.top();
        // Clear of the title bar's icon at its left and its buttons at its right.
        raiseByAClick(
            QRect(frame.left() + 2 * titleBar, frame.top(), frame.width() - 6 * titleBar, titleBar),
            "a click on the dialog's title bar", Covering::Only);

        raiseByAClick(dialog.btnTextColor, "a press on Text Color");
        EXPECT_EQ(panel.iChoice, myNSColorPanel::DialogText);
    }

    // Whether the panel must stand above the windows, or only above those that would cover it.
    enum class Covering { Any, Only };

    // A click on `target` (a widget of the segment dialog, or a place on the screen) away from
    // the panel, which the manager answers by raising the dialog: once it has, the panel comes
    // back in front of the dialog and the main window. A click on the title bar, which the
    // dialog never hears of, brings it back only where the dialog would cover it.
    template <typename Target>
    void raiseByAClick(Target target, const char* what, Covering above = Covering::Any) {
        SCOPED_TRACE(what);
        const xcb_window_t colours = idOf(myNSColorPanel::shared());
        const xcb_window_t add = idOf(&frmAdd::instance());
        const xcb_window_t main = idOf(&frmMain::instance());
        const int written = manager.stackingWrites();
        realClick(target, manager.frameOf(colours));
        ASSERT_TRUE(waitForTheDisplay("the manager's raise",
                                      [&] { return manager.stackingWrites() > written; }));
        EXPECT_TRUE(waitForTheDisplay("the panel in front of the dialog and the main window", [&] {
            return manager.inFrontOf(colours, {add, main}, above == Covering::Only);
        }));
    }

    MemoryStore store;
    ScopedPreferenceStore storeInUse{store};
    ManagerView manager;
};

TEST_F(UnderAWindowManager, TheMainWindowOpensWithItsFrameAndStatusLineOnTheScreen) {
    frmMain& win = framedWindow();
    const QRect area = manager.workArea();
    std::printf("on a work area of %dx%d\n", area.width(), area.height());
    EXPECT_TRUE(waitForTheDisplay("the whole frame on the screen",
                                  [&] { return area.contains(manager.frameOf(idOf(&win))); }))
        << text(manager.frameOf(idOf(&win))) << " on " << text(area) << seen(&win);
    ASSERT_TRUE(waitForTheDisplay("the window settled", [&] { return settled(&win); }))
        << seen(&win);
    expectWholeOnTheScreen(win);
    expectLaidOutAsNew(win);
}

// Shown and maximised at once, before the manager has framed it: the fit its first showing left
// is dropped, so that no frame the manager reports on the way to maximised can shrink it back.
TEST_F(UnderAWindowManager, TheMainWindowShownAndMaximisedAtOnceStaysMaximised) {
    frmMain& win = frmMain::instance();
    ASSERT_TRUE(win.fitPending()) << "the program heard of a frame before it maximised the window";
    win.showMaximized();
    EXPECT_FALSE(win.fitPending());
    ASSERT_TRUE(waitForTheDisplay("the window maximised, for a second", maximisedForASecond(&win)))
        << seen(&win);
    EXPECT_FALSE(win.fitPending());
    expectLaidOutAsNew(win);
}

// Reset Windows from a maximised window: the window on the screen, frame and all, laid out as
// a fresh one at its size and again once maximised; the "Reset Done" box's title bar shows
// the whole title, as the main window's does.
TEST_F(UnderAWindowManager, ResetWindowsLaysTheWindowOutAsANewOneOnTheScreen) {
    frmMain& win = framedWindow();
    win.showMaximized();
    ASSERT_TRUE(waitForTheDisplay("the window maximised", [&] { return maximised(&win); }))
        << seen(&win);

    bool boxSeen = false;
    resetWindows(win, [&](QMessageBox& box) {
        boxSeen = true;
        expectTheWholeTitle(win, box);
    });
    ASSERT_TRUE(boxSeen);

    ASSERT_TRUE(waitForTheDisplay("the window reset", [&] {
        return !manager.maximised(idOf(&win)) &&
               manager.frameOf(idOf(&win)) != manager.workArea() && !win.isMaximized() &&
               settled(&win);
    })) << seen(&win);
    expectWholeOnTheScreen(win);
    expectLaidOutAsNew(win);

    // What Reset Windows left to do once the window had its frame back does not undo this.
    win.showMaximized();
    ASSERT_TRUE(
        waitForTheDisplay("the window maximised again, for a second", maximisedForASecond(&win)))
        << seen(&win);
    expectWholeOnTheScreen(win);
    expectLaidOutAsNew(win);
}

// In the segment dialog: the panel comes up in front; a click in the dialog, which the manager
// answers by raising the dialog, leaves the panel in front of it and of the main window; and a
// press on the other swatch keeps it there.
TEST_F(UnderAWindowManager, TheColourPanelStaysInFrontOfTheSegmentDialog) {
    frmMain& win = framedWindow();
    win.clock().takeDocument({.name = QStringLiteral("News")});
    bool ran = false;
    QTimer::singleShot(0, [&] {
        if (!frmAdd::exists())
            return;
        frmAdd& dialog = frmAdd::instance();
        ran = true;
        pressTheSwatchesAndClickBetween(win, dialog);
        if (frmAdd::exists() && frmAdd::instance().isVisible())
            frmAdd::instance().btnCancel->click();
    });
    win.AddItem();
    EXPECT_TRUE(ran) << "the segment dialog was shown";
}

// Pressed in the inspector, a swatch gives the panel the keyboard, as it does in the segment
// dialog: Escape, pressed on the keyboard, closes the panel alone, and the inspector keeps its
// edit without a question.
TEST_F(UnderAWindowManager, TheColourPanelTakesTheKeyboardFromTheInspector) {
    FakeUiServices ui;
    frmMain& win = framedWindow();
    contInspector* inspector = inspectorOfOneSegment(win);
    ASSERT_NE(inspector, nullptr);
    inspector->txtDescription->setFocus();
    QTest::keyClicks(inspector->txtDescription, QStringLiteral("Edited"));

    realClick(inspector->btnColor);
    ASSERT_TRUE(waitForTheDisplay("the panel with the keyboard",
                                  [&] {
                                      myNSColorPanel* panel = myNSColorPanel::sharedIfBuilt();
                                      return panel && panel->isVisible() &&
                                             manager.activeWindow() == idOf(panel) &&
                                             QApplication::activeWindow() == panel;
                                  }))
        << "the manager gave the keyboard to " << manager.activeWindow() << ", the main window is "
        << idOf(&win);
    realKey("Escape");
    EXPECT_TRUE(waitForTheDisplay("the panel closed",
                                  [] { return !myNSColorPanel::shared()->isVisible(); }));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(win.conSidePanel(), inspector);
    EXPECT_EQ(inspector->txtDescription->text(), QStringLiteral("Edited"));
}

// In the inspector: with another window over the panel, a press on a swatch brings the panel
// in front of it. The press is handed to the swatch directly, so that the manager raises
// nothing of its own.
TEST_F(UnderAWindowManager, ASwatchPressBringsThePanelInFrontOfAnotherWindow) {
    frmMain& win = framedWindow();
    contInspector* inspector = inspectorOfOneSegment(win);
    ASSERT_NE(inspector, nullptr);
    QTest::mouseClick(inspector->btnColor, Qt::LeftButton);
    myNSColorPanel& panel = *myNSColorPanel::shared();
    const xcb_window_t colours = idOf(&panel);
    ASSERT_TRUE(waitForTheDisplay("the panel in front", [&] {
        return framed(&panel) && manager.inFrontOf(colours, {idOf(&win)});
    }));

    QWidget another;
    another.setWindowTitle(QStringLiteral("Another window"));
    another.setGeometry(panel.geometry());
    another.show();
    ASSERT_TRUE(waitForTheDisplay("another window", [&] { return framed(&another); }));
    another.raise();
    ASSERT_TRUE(waitForTheDisplay("another window over the panel",
                                  [&] { return manager.inFrontOf(idOf(&another), {colours}); }));

    QTest::mouseClick(inspector->btnTextColor, Qt::LeftButton);
    EXPECT_EQ(panel.iChoice, myNSColorPanel::InspectorText);
    EXPECT_TRUE(waitForTheDisplay("the panel in front of the other window",
                                  [&] { return manager.inFrontOf(colours, {idOf(&another)}); }));
}

} // namespace

int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new MainWindowLifetime);
    App app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "These cases need an X display (QT_QPA_PLATFORM=xcb).\n");
        return 2;
    }
    // No What's New window, and no page fetched from the network.
    ModalWindows::setRunner([](QDialog&) {});
    dlgNew::setPageSource([](const QUrl&, QObject*, auto) {});
    return RUN_ALL_TESTS();
}
