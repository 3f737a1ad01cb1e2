#pragma once
// The program's four windows. Each is created once at start-up, in this order,
// and lives until the program ends; secondary windows are shown and hidden,
// never re-created, so they keep their state between uses.
#include <vector>

class QWidget;

namespace vkz::ui {

class TformMain;
class TtargetDirectory;
class TTentang;
class TformPedoman;

extern TformMain* formMain;
extern TtargetDirectory* targetDirectory;
extern TTentang* Tentang;
extern TformPedoman* formPedoman;

// What start-up does before the first window: the application title
// "Kompresi Vorkel", the stored pictures, the fonts.
void PrepareApplication();

// Creates formMain, targetDirectory, Tentang and formPedoman, in this order,
// all hidden.
void CreateWindows();

// The windows in the order they were created; empty before CreateWindows.
std::vector<QWidget*> WindowsInCreationOrder();

// Shows the main window; what the event loop does first.
void ShowMainWindow();

// Destroys the windows, the last created first.
void DestroyWindows();

// A secondary window's title bar: its caption only, without buttons or
// system menu, asked of the window manager in every way it may listen.
enum class Border { Fixed, Sizable };
void SetTitleBarWithoutButtons(QWidget* window, Border border);

// Showing a window: make it visible and bring it to the front.
void ShowWindow(QWidget* window);

// Places a window's frame centred on another window's frame, now and again
// when the window manager tells the frame.
void CentreOn(QWidget* window, const QWidget* on);

}  // namespace vkz::ui
