/*
 * Holds the four window pointers as globals and runs start-up in two steps. PrepareApplication
 * must come first, because window constructors use the fonts and stored resources it installs.
 * CreateWindows then builds the main window first, since every secondary window takes it as an
 * argument and is made transient for it. DestroyWindows deletes them in reverse order and clears
 * each pointer.
 */
#include "ui/windows/windows.h"

#include "ui/browser/shown_errors.h"
#include "ui/windows/error_box.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "ui/browser/browser_setup.h"
#include "ui/browser/shown_errors.h"
#include "ui/support/fonts.h"
#include "ui/support/frame_centring.h"
#include "ui/support/ui_resources.h"
#include "ui/support/x11_window_manager.h"
#include "ui/windows/bantuan.h"
#include "ui/windows/error_box.h"
#include "ui/windows/main_window.h"
#include "ui/windows/target_directory.h"
#include "ui/windows/tentang_vorkel.h"

namespace vkz::ui {

TformMain* formMain = nullptr;
TtargetDirectory* targetDirectory = nullptr;
TTentang* Tentang = nullptr;
TformPedoman* formPedoman = nullptr;

namespace {

// Secondary windows have no parent widget: a disabled parent would disable
// them too. Their window is made transient for the main window instead, so
// that the window manager keeps them above it.
void KeepAboveMainWindow(QWidget* window) {
  // winId() forces a native window to exist; without it windowHandle() is null for a widget never
  // shown.
  window->winId();
  formMain->winId();
  window->windowHandle()->setTransientParent(formMain->windowHandle());
}

}  // namespace

void PrepareApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("Kompresi Vorkel"));
  InitResources();
  InstallFonts();
  QApplication::setFont(WindowFont());
  browser::SetUpShellBrowser();
  browser::SetErrorShower(ShowErrorBoxFor);
}

void CreateWindows() {
  formMain = new TformMain;
  targetDirectory = new TtargetDirectory(formMain);
  formMain->ExtractOnceChosen(targetDirectory);
  Tentang = new TTentang(formMain);
  formPedoman = new TformPedoman;
  for (QWidget* window :
       {static_cast<QWidget*>(targetDirectory), static_cast<QWidget*>(Tentang), static_cast<QWidget*>(formPedoman)}) {
    KeepAboveMainWindow(window);
  }
}

std::vector<QWidget*> WindowsInCreationOrder() {
  // A null formMain means the windows do not exist yet, or no longer exist, because DestroyWindows
  // resets it.
  if (!formMain) return {};
  return {formMain, targetDirectory, Tentang, formPedoman};
}

void ShowMainWindow() { ShowWindow(formMain); }

// Each pointer is cleared right after its delete, so no global is left pointing at a destroyed
// window.
void DestroyWindows() {
  delete formPedoman;
  formPedoman = nullptr;
  delete Tentang;
  Tentang = nullptr;
  delete targetDirectory;
  targetDirectory = nullptr;
  delete formMain;
  formMain = nullptr;
}

void SetTitleBarWithoutButtons(QWidget* window, Border border) {
  // CustomizeWindowHint with only the title hint asks Qt for a caption with no buttons; the window
  // manager is then also asked directly.
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  AskForTitleBarWithoutButtons(window, border == Border::Sizable);
}

void ShowWindow(QWidget* window) {
  window->show();
  // raise and activateWindow bring forward a window that was already visible but covered.
  window->raise();
  window->activateWindow();
}

void CentreOn(QWidget* window, const QWidget* on) {
  // An existing centring helper is reused, so repeated calls do not stack helpers; the window
  // given as "on" in the first call stays the one centred on.
  auto* centring = window->findChild<FrameCentring*>(QString(), Qt::FindDirectChildrenOnly);
  if (!centring) centring = new FrameCentring(window, [on] { return FrameGeometry(on).center(); });
  centring->Centre();
}

}  // namespace vkz::ui
