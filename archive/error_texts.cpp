/*
 * Builds the error texts that runs raise, each as a plain string with the path or name it concerns
 * spliced in between double quotes. The open and create texts are in English and take a reason to
 * append; the rest are in Indonesian. Most texts end without a full stop, and ErrorBoxText adds
 * one where the last character calls for it.
 */
#include "archive/error_texts.h"

namespace vkz {

std::string ErrorBoxText(const std::string& text) {
  // The last byte is compared unsigned: "gagal" ends in 'l' (0x6C, above '.' at 0x2E) and gains a
  // full stop, while text ending in '.', ')' (0x29) or a space stays as it is. Any UTF-8
  // continuation byte is above 0x7F, so such an ending also gains one. Empty text is returned
  // unchanged.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
  return text;
}

std::string CannotOpenText(const std::string& path, const std::string& reason) {
  return "Cannot open file \"" + path + "\". " + reason;
}

std::string CannotCreateText(const std::string& path, const std::string& reason) {
  return "Cannot create file \"" + path + "\". " + reason;
}

std::string InvalidIntegerText(const std::string& digits) { return "'" + digits + "' is not a valid integer value"; }

// The CR LF pairs leave a blank line between the two sentences.
const char* const kNothingToCompress =
    "Arsip yang akan dimampatkan tidak ada.\r\n\r\nArsip yang ingin dimampatkan harus dimasukkan ke dalam daftar "
    "Arsip yang akan diproses.";

std::string NotRegularFileText(const std::string& path) {
  return "\"" + path + "\" bukan file biasa (folder, FIFO, perangkat atau soket) dan tidak dapat diproses";
}

// The compression checks raise this once the total of sizes rounded up to whole KB reaches
// kTotalLimitKb. The figure in the text is written here and does not follow that constant.
std::string TotalTooLargeText() {
  return "Ukuran semua file terlalu besar: batasnya kurang dari 1048576 KB (1 GB) untuk satu arsip";
}

std::string ArchiveIsListedText(const std::string& archivePath) {
  return "Arsip hasil \"" + archivePath +
         "\" adalah salah satu file yang akan dimampatkan. "
         "Pilih nama lain untuk arsip hasil";
}

// The compression run raises this for any mismatch found in either pass, whether in size, look or
// recounted digest.
std::string FileChangedText(const std::string& path) {
  return "File \"" + path + "\" berubah selama pemampatan. Pemampatan dibatalkan";
}

std::string DamagedHeaderText(const std::string& archivePath) {
  return "Arsip \"" + archivePath + "\" rusak: header tidak sesuai dengan isi arsip";
}

std::string UnsafeStoredNameText(const std::string& archivePath) {
  return "Arsip \"" + archivePath +
         "\" rusak: ada nama file yang tidak sah (kosong, \".\", \"..\", atau memuat \"/\", \"\\\" atau karakter "
         "NUL)";
}

std::string DamagedPayloadText(const std::string& archivePath) {
  return "Arsip \"" + archivePath + "\" rusak: data kode huffman terpotong atau tidak lengkap";
}

std::string DamagedContentText(const std::string& archivePath) {
  return "Arsip \"" + archivePath + "\" rusak: isi hasil nirmampat tidak sesuai dengan jumlah byte di header";
}

std::string UnstorableNameText(const std::string& path) {
  return "File \"" + path +
         "\" tidak dapat dimampatkan: namanya memuat \"\\\" atau namanya di dalam arsip akan kosong, \".\" atau "
         "\"..\". Ganti nama file tersebut";
}

std::string SameStoredNameText(const std::string& firstPath, const std::string& secondPath) {
  return "File \"" + firstPath + "\" dan \"" + secondPath +
         "\" akan tersimpan dengan nama yang sama di dalam arsip. Ganti nama salah satu file";
}

std::string DuplicateStoredNameText(const std::string& archivePath) {
  return "Arsip \"" + archivePath + "\" rusak: ada dua file dengan nama yang sama di dalamnya";
}

std::string BytesAfterPayloadText(const std::string& archivePath) {
  return "Arsip \"" + archivePath +
         "\" rusak: ada data sesudah akhir data kode huffman, mungkin beberapa arsip tergabung menjadi satu";
}

std::string TruncatedArchiveText(const std::string& archivePath) {
  return "Arsip \"" + archivePath + "\" rusak: arsip berakhir sebelum headernya lengkap";
}

std::string RollBackFailedText(const std::string& folder, const std::string& keptIn) {
  return "Isi folder \"" + folder +
         "\" tidak dapat dikembalikan seperti semula setelah penirmampatan gagal. File yang disisihkan tersimpan di "
         "\"" +
         keptIn + "\"";
}

}  // namespace vkz
