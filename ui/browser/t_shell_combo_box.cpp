/*
 * Keeps the folder combo's entries as a vector of folder and indent, and rebuilds the whole vector
 * each time the shown folder changes. A request from another view (showFolder) and an activated
 * entry both end in rebuildAround. That lists the fixed entries through buildEntries, splices in
 * the chain of folders down to the one shown, and hands the result to fillItems, which refills the
 * widget and records shownId_. While chooseEntry tells the tree and the list, updating_ is set, so
 * their calls back into showFolder return at once.
 */
#include "ui/browser/t_shell_combo_box.h"

#include "platform/shell/file_names.h"
#include "platform/shell/folder_listing.h"
#include "platform/shell/shell_folder.h"
#include "ui/browser/folder_items.h"
#include "ui/browser/indent_delegate.h"
#include "ui/browser/node_icon.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/browser/t_shell_tree_view.h"
#include "ui/browser/update_guard.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace vkz::browser {
namespace {

// Styles whose combo pops up like a menu show every entry and ignore the
// number of entries the drop-down list is to show; this one keeps a list.
class ListPopupStyle : public QProxyStyle {
 public:
  // Over a fresh instance of the style the application uses.
  ListPopupStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Zero for the popup hint makes the combo use a list, so its number of visible entries holds;
    // every other hint goes to the wrapped style.
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

TShellComboBox::TShellComboBox(QWidget* parent) : QComboBox(parent), ShellViewBase(this) {
  auto* style = new ListPopupStyle;
  // Parented to the combo, so the style is freed with it; setStyle does not take ownership.
  style->setParent(this);
  setStyle(style);
  setItemDelegate(new IndentDelegate(this));
  setIconSize(QSize(kSmallIconSize, kSmallIconSize));
  // Choosing the entry of the folder already shown does nothing.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < entryCount() && !SameFolder(entryFolder(index)->absoluteId(), shownId_)) {
      chooseEntry(index);
    }
  });
  // An empty id has no prefix to find in rebuildAround, so entry 0, the Desktop, is chosen.
  rebuildAround({});
}

void TShellComboBox::setShellTreeView(TShellTreeView* tree) { LinkViews(tree, this); }
void TShellComboBox::setShellListView(TShellListView* list) { LinkViews(list, this); }

std::shared_ptr<TShellFolder> TShellComboBox::selectedShellItem() const {
  const int index = currentIndex();
  return index >= 0 && index < entryCount() ? entries_[size_t(index)].folder : nullptr;
}

// A folder that has gone is shown as its nearest existing parent, as the
// other two views show it.
void TShellComboBox::showFolder(const shell::ItemIdList& absoluteId) {
  // Set while chooseEntry drives the tree and the list: the list's changeFolder calls back here,
  // and that call is ignored.
  if (updating_) return;
  const shell::ItemIdList existing = shell::NearestExistingFolder(absoluteId);
  if (SameFolder(shownId_, existing)) return;
  const UpdateGuard guard(updating_);
  rebuildAround(existing);
}

// The tree is told the entry's folder even when it has gone, so that it
// drops that folder's node.
void TShellComboBox::chooseEntry(int index) {
  const shell::ItemIdList chosen = entries_[size_t(index)].folder->absoluteId();
  const UpdateGuard guard(updating_);
  // Both views get the id as chosen, even if it has gone; the combo itself then rebuilds around
  // the nearest folder that still exists.
  if (links_.tree) links_.tree->showFolder(chosen);
  if (links_.list) links_.list->showFolder(chosen);
  rebuildAround(shell::NearestExistingFolder(chosen));
}

void TShellComboBox::buildEntries() {
  entries_.clear();
  const std::shared_ptr<TShellFolder> desktop = TShellFolder::fromAbsoluteId({});
  entries_.push_back({desktop, 0});
  const shell::Folder& desktopFolder = *shell::Folder::Desktop();
  // A failed enumeration gives an empty list, which leaves the Desktop as the only entry.
  auto folders = desktopFolder.enumObjects(shell::kEnumFolders).value_or(std::vector<shell::IdElement>{});
  SortElements(desktopFolder, folders, false);
  const shell::ItemIdList computer{shell::IdElement{shell::IdKind::Computer, true, QString()}};
  for (const shell::IdElement& element : folders) {
    const shell::ItemIdList id{element};
    entries_.push_back({TShellFolder::fromAbsoluteId(id), 1});
    if (desktopFolder.compareIds(id, computer) != 0) continue;
    const auto computerFolder = desktopFolder.bindToObject(id);
    auto drives = computerFolder->enumObjects(shell::kEnumFolders).value_or(std::vector<shell::IdElement>{});
    SortElements(*computerFolder, drives, false);
    for (const shell::IdElement& drive : drives) {
      entries_.push_back({TShellFolder::fromAbsoluteId(shell::Concat(id, {drive})), 2});
    }
  }
}

// Tries the shown id's prefixes from longest to shortest. The first prefix found among the entries
// becomes the anchor, and the deeper levels are inserted after it, each one indent further.
// Example: for an id of three elements whose first two name a drive entry at index 7 and indent 2,
// the third level goes in at index 8 with indent 3 and is chosen. When no prefix matches, the
// Desktop stays chosen.
void TShellComboBox::rebuildAround(const shell::ItemIdList& absoluteId) {
  buildEntries();
  int chosen = 0;
  for (size_t depth = absoluteId.size(); depth >= 1; --depth) {
    const auto prefix = Ancestor(absoluteId, depth);
    int found = -1;
    // Scans from the end, so of several matching entries the last one is taken.
    for (int i = entryCount() - 1; i >= 0 && found < 0; --i) {
      if (SameFolder(entries_[size_t(i)].folder->absoluteId(), prefix)) found = i;
    }
    if (found < 0) continue;
    chosen = found;
    for (size_t below = depth + 1; below <= absoluteId.size(); ++below) {
      const shell::ItemIdList id(absoluteId.begin(), absoluteId.begin() + ptrdiff_t(below));
      const int indent = entries_[size_t(chosen)].indent + 1;
      entries_.insert(entries_.begin() + chosen + 1, Entry{TShellFolder::fromAbsoluteId(id), indent});
      ++chosen;
    }
    break;
  }
  fillItems(chosen);
}

void TShellComboBox::fillItems(int chosen) {
  // Keeps the combo's signals quiet while it is cleared, refilled and given its current index.
  const QSignalBlocker quiet(this);
  clear();
  for (const Entry& entry : entries_) {
    addItem(NodeIcon(*entry.folder, false), shell::ShownName(entry.folder->inFolderName()));
    setItemData(count() - 1, entry.indent, kIndentRole);
  }
  setCurrentIndex(chosen);
  // When nothing matched, this is the Desktop's id rather than the id asked for, so a later
  // request for that id rebuilds again.
  shownId_ = entries_[size_t(chosen)].folder->absoluteId();
}

}  // namespace vkz::browser
