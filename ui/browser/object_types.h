#pragma once
// What a view enumerates: a set of otFolders, otNonFolders, otHidden, handed
// to the shell as its enumeration flags (the set's bits times 32).
namespace vkz::browser {

enum TObjectType : unsigned {
  otFolders = 1,
  otNonFolders = 2,
  otHidden = 4,
};
using TObjectTypes = unsigned;

inline unsigned EnumFlagsOf(TObjectTypes types) { return types * 32; }

}  // namespace vkz::browser
