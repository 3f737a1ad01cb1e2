#pragma once
// The warnings of the compress and extract commands, shown in the toolkit's
// warning box. The compress command's warning of an empty list is the runs'
// kNothingToCompress.
#include "ui/support/warning_box.h"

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

}  // namespace vkz::ui
