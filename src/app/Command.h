#pragma once

// The main window's commands. The toolbar and the menus name a command and the main window runs
// it through one function, so a button and its menu twin always do the same thing.
enum class Command {
    NewClock,
    OpenClock,
    SaveClock, // to the clock's document, or Save As when it has none
    SaveAsClock,
    PdfWithAnnotations,
    PdfNoAnnotations,
    Preferences,
    AddItem,
    EditItem,
    DeleteItem,
    InsertItem, // Add when no row is selected, Insert at the selected row otherwise
    CopyItem,
    AddLogo,
    ClearLogo,
    ClockProperties,
    SupportWebsite,
    HomePage,
    WhatsNew,
    Feedback,
    CheckForUpdates,
    About,
};
