// Linked into every window test: the program reads and writes the home, the
// desktop and the settings, and a test must see none of the user's own, even
// one whose main() is a Qt Test macro that makes the application first.
#include "support/qt/test_home.h"

namespace vkz::test {
namespace {

[[maybe_unused]] const bool kHomeIsTemporary = (UseTemporaryHome(), true);

}  // namespace
}  // namespace vkz::test
