/*
 * Sends a context-menu event to a view's viewport, then picks an entry of the open popup by its
 * caption and the Return key.
 */
#include "support/qt/menu_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtTest>

namespace vkz::test {

void RightClickAt(QAbstractItemView& view, const QRect& place) {
  const QPoint at = place.center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
  QApplication::sendEvent(view.viewport(), &event);
}

void ChooseFromOpenMenu(const QString& caption) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  for (QAction* action : menu->actions()) {
    // Where several entries share the caption, the last one becomes active.
    if (action->text() == caption) menu->setActiveAction(action);
  }
  // QVERIFY and QCOMPARE return from this function on failure, so no key is sent when no entry
  // matched.
  QCOMPARE(menu->activeAction() ? menu->activeAction()->text() : QString(), caption);
  QTest::keyClick(menu, Qt::Key_Return);
}

}  // namespace vkz::test
