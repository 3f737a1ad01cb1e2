#pragma once
// Drives the views' item menus as a user does.
#include <QRect>
#include <QString>

class QAbstractItemView;

namespace vkz::test {

// A right-click in the middle of a place of the view's viewport, as the view
// receives it; the view's item menu runs its event loop inside this call.
void RightClickAt(QAbstractItemView& view, const QRect& place);
// Picks an entry of the menu that is open, by its caption, with the keyboard.
void ChooseFromOpenMenu(const QString& caption);

}  // namespace vkz::test
