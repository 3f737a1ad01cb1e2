#pragma once
// The warnings of the compress and extract commands: the toolkit's warning
// box, titled "Warning". The compress command's warning of an empty list is
// the runs' kNothingToCompress.
#include <QMessageBox>

namespace vkz::ui {

inline constexpr const char* kExtractEmptyText =
    "Arsip yang akan dinirmampatkan tidak ada.\r\n\r\n"
    "Arsip yang ingin dinirmampatkan harus dimasukkan ke dalam daftar arsip yang akan diproses.";
inline constexpr const char* kNotAllArchivesText =
    "Arsip yang Anda masukkan ada yang tidak berekstensi VKZ.\r\n\r\n"
    "Jika ingin menirmampatkan, hapus arsip yang tidak berekstensi VKZ terlebih dahulu\r\n\r\n"
    "Apakah Anda ingin melanjutkan penirmampatan pada arsip VKZ saja?";
inline constexpr const char* kNoArchiveLeftText =
    "Arsip yang Anda masukkan tidak ada yang berekstensi VKZ.\r\n"
    "Proses nirmampat tidak dapat dilakukan.";

// A warning with the single button OK.
void Warn(const char* text);
// A warning asking Yes or No; Yes is the default, Esc answers No. True on Yes.
bool WarnAndAsk(const char* text);

}  // namespace vkz::ui
