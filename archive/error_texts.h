#pragma once
// The texts of the errors the runs raise. The platform's own texts are
// English as the toolkit words them; the refusals added to keep archives and
// files safe are Indonesian, like the rest of the program.
#include <cstdint>
#include <string>

namespace vkz {

inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kOutOfMemory = "Out of memory";
// What the window's error box says of an exception that is not an error.
inline constexpr const char* kUnknownError = "Unknown error";

// The error's text as both programs show it: a full stop is appended when the
// text ends in a character that sorts after the full stop (a letter, a digit,
// any byte of a character beyond ASCII, ...).
std::string ErrorBoxText(const std::string& text);

// The total of the listed files must stay below this, in KB.
inline constexpr int64_t kTotalLimitKb = 1048576;

std::string CannotOpenText(const std::string& path, const std::string& reason);
std::string CannotCreateText(const std::string& path, const std::string& reason);
std::string InvalidIntegerText(const std::string& digits);

// The window warns of an empty list before a run starts; a run refuses it
// too, with the same text.
extern const char* const kNothingToCompress;

std::string NotRegularFileText(const std::string& path);
std::string TotalTooLargeText();
std::string ArchiveIsListedText(const std::string& archivePath);
std::string FileChangedText(const std::string& path);
std::string DamagedHeaderText(const std::string& archivePath);
std::string UnsafeStoredNameText(const std::string& archivePath);
std::string DamagedPayloadText(const std::string& archivePath);
std::string DamagedContentText(const std::string& archivePath);
std::string UnstorableNameText(const std::string& path);
std::string SameStoredNameText(const std::string& firstPath, const std::string& secondPath);
std::string DuplicateStoredNameText(const std::string& archivePath);
std::string BytesAfterPayloadText(const std::string& archivePath);
// For a front end that words an archive ending inside its header (raised as
// "Stream read error", kind Damaged) as the damage it is.
std::string TruncatedArchiveText(const std::string& archivePath);

// An archive's files could not all be put in place, nor the folder put back
// as it was: what was kept aside waits in `keptIn`.
std::string RollBackFailedText(const std::string& folder, const std::string& keptIn);

}  // namespace vkz
