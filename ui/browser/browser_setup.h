#pragma once
// Once per program, after the application object exists: the widget style's
// file icons stand behind the icon theme.
namespace vkz::browser {

void SetUpShellBrowser();

}  // namespace vkz::browser
