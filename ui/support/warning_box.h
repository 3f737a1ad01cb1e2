#pragma once
// The toolkit's warning box, titled "Warning".

namespace vkz::ui {

// A warning with the single button OK.
void Warn(const char* text);
// A warning asking Yes or No; Yes is the default, Esc answers No. True on Yes.
bool WarnAndAsk(const char* text);

}  // namespace vkz::ui
