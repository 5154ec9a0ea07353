#pragma once

#include "app/Command.h"
#include "app/tbNew.h"
#include "document/ClockState.h"
#include "rendering/FaceLayout.h"
#include "ui-kit/AnchorLayout.h"
#include "ui-kit/FrameFollower.h"

#include <QMainWindow>
#include <QTimer>
#include <optional>

class CommandActions;
class contInspector;
class EventCanvas;
class MenuBar1;
class QPainter;
class RoundedRect;
class SegmentListView;

// The main window: the one window of the application, holding the open clock.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{1280, 720};
    static constexpr QSize MinimumSize{600, 600};

    // The one main window, created (and opened) on first use.
    static frmMain& instance();
    static bool exists();
    ~frmMain() override;

    ClockState& clock() { return state; }

    // Controls, named as in the window's design.
    RoundedRect* rectCanvas() const { return rectCanvas_; }
    tbNew* tbMain1() const { return tbMain1_; }
    // The timer after which a moved row's start times follow: the clock's own.
    const QTimer* tmrEdit() const { return &state.timesAfterMove(); }
    EventCanvas* StatusBar() const { return StatusBar_; }
    RoundedRect* rectLogo() const { return rectLogo_; }
    EventCanvas* cLogo() const { return cLogo_; }
    EventCanvas* Canvas1() const { return Canvas1_; }
    RoundedRect* rectListbox() const { return rectListbox_; }
    SegmentListView* lbClock() const { return lbClock_; }
    // The area the controls are laid out in (the window's content below the toolbar).
    QWidget* contentArea() const { return centralWidget(); }
    MenuBar1* menuBar1() const;
    // The side-panel inspector while it is shown, else null.
    contInspector* conSidePanel() const { return conSidePanel_; }
    // Whether the window's place still waits for a fit once the windowing system frames it (its
    // first showing, Reset Windows from maximised); see FrameFollower.
    bool fitPending() const { return frames.fitPending(); }

    // Runs one command, whether a menu item, a toolbar button or its drop-down chose it
    // (frmMain_commands.cpp).
    void runCommand(Command command);

    // --- Document commands (frmMain_document.cpp) ---
    void NewClock();
    void OpenClock();
    void SaveClock(const QString& file);
    void SaveAsClock();
    // The Save command: to the clock's document, or Save As when it has none.
    void SaveCommand();
    // Where a document to read comes from: Open drops the old logo picture and the inspector
    // first; the desktop's hand-over asks nothing and keeps the picture when the document has
    // no logo.
    enum class DocumentSource { OpenCommand, Desktop };
    // Reads the clock document at `path` and makes it the open clock, titled after the file. A
    // document that cannot be read (see ClockReader::readFile) is reported and changes nothing.
    void LoadClock(const QString& path, DocumentSource source);

    // --- Item commands (frmMain_items.cpp) ---
    void AddItem();
    void InsertItem();
    void EditItem();
    void CopyItem();
    void DeleteItem();

    // --- Logo (frmMain_rendering.cpp), clock properties and preferences (frmMain_settings.cpp)
    // and PDF export (frmMain_pdf.cpp) ---
    void LoadPicture();
    void NameClock();
    void EditPreferences();
    void CreatePDF(bool withAnnotations);

    // Gives the window, its toolbar and a shown inspector the whole light or dark look.
    void applyLook(bool dark);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMain();
    void _Layout();
    void CreateControls();
    // The height of the menu bar and the toolbar above the content area.
    int chromeHeight() const;
    // Fits the window to its screen again, frame and all, once the windowing system has framed
    // it otherwise than the last fit counted (see FrameFollower).
    void followFrame();
    // Lays the controls out for every size as a fresh window does (a shown inspector keeps its
    // room).
    void layOutAsDesigned();
    void buildMenus();
    void followAppearance();
    void showWhatsNewWhenDue();
    void wireEvents();
    void Event_Open();
    void Event_Resized();
    // The clock changed: the title, the toolbar and the status bar show it anew, the logo
    // area when the logo is another, and the canvas too once the event loop comes round, when
    // anything the face is drawn from differs from its last paint.
    void clockWasModified();
    // The commands the clock allows are enabled, on the menus and on the toolbar alike.
    void enableCommands();
    // The update check entry: the start-up check when due (automatic), or a check at once.
    void CheckVersion(bool automatic);
    // Moves or resizes an anchored control and keeps its new margins on later resizes.
    void setControlGeometry(QWidget* control, const QRect& geometry);
    void setControlWidth(QWidget* control, int width);

    // --- Toolbar (frmMain_commands.cpp) ---
    void tbMain1_Action(tbNew::Item item);
    void tbMain1_DropDownMenuAction(tbNew::DropDownItem item);
    // The Insert command: nothing on an empty list, Add without a selected row, else Insert.
    void InsertCommand();

    // --- Clock face, status bar and logo (frmMain_rendering.cpp) ---
    void Canvas1_Paint(QPainter& painter);
    // Draws the open clock's face for the screen.
    void DrawClock(QPainter& g);
    void Canvas1_Open();
    // Writes the press position to the debug log (category "quarnix.canvas").
    void Canvas1_MouseDown(int x, int y);
    void StatusBar_Paint(QPainter& painter);
    bool StatusBar_MouseDown(int x, int y);
    void cLogo_Paint(QPainter& painter);
    void cLogo_DragEnter(QDragEnterEvent* event);
    void cLogo_DragExit();
    void cLogo_DropObject(QDropEvent* event);
    void cLogo_MouseDown();
    // Imports a logo file; false when it was refused (the user has been told why).
    bool OpenPicture(const QString& path);
    // Takes the logo picture away; its file path stays.
    void ClearLogo();
    void repaintFaceWhenChanged();
    // New and Open: the inspector's question, then the unsaved-changes question titled `title`;
    // true when both let the open clock go.
    bool mayReplaceClock(const QString& title, const QString& question);
    // What the canvas draws the face on, as it is now.
    FaceLayout::Surface faceSurface() const;

    // --- Preferences (frmMain_settings.cpp) ---
    // Puts the window and its clock canvas back to their fixed geometry ("Reset Windows").
    void ResetWindows();

    // --- Segment list events and the side-panel inspector (frmMain_list.cpp) ---
    void wireListEvents();
    void lbClock_DragReorderRows(int from, int to);
    bool lbClock_CellClick(int row, int column, int x, int y);
    void lbClock_DoubleClick();
    bool lbClock_MouseDown(int x, int y);
    // A row chosen with the keys; true refuses the move.
    bool lbClock_KeySelect(int row);
    // Paints one cell of the list: the segment's card in the visible column.
    bool lbClock_CellBackgroundPaint(QPainter& g, QSize cell, int row, int column);
    // True, after saying so, while a shown inspector holds edits not yet applied: the list
    // and the segment dialog wait until they are applied or cancelled.
    bool inspectorRefusesWhileChanged();
    // Takes a shown inspector down without asking, unless it holds unapplied edits, which
    // refuse as above; false then.
    bool closeInspectorUnlessChanged();
    // The inspector went: the canvas and its frame get their room back.
    void inspectorClosed();

    ClockState state;
    AnchorLayout anchors;
    RoundedRect* rectCanvas_ = nullptr;
    tbNew* tbMain1_ = nullptr;
    EventCanvas* StatusBar_ = nullptr;
    RoundedRect* rectLogo_ = nullptr;
    EventCanvas* cLogo_ = nullptr;
    EventCanvas* Canvas1_ = nullptr;
    RoundedRect* rectListbox_ = nullptr;
    SegmentListView* lbClock_ = nullptr;
    CommandActions* commands = nullptr;
    contInspector* conSidePanel_ = nullptr;
    qint64 shownLogo = 0; // the logo the logo area was last painted with (its cache key)
    FaceLayout shownFace; // the face the canvas was last painted with
    bool faceCheckDue = false;
    // The fit made before the window's frame was known for sure, and the frame of its normal
    // state.
    FrameFollower frames;
};
