/*
 * Holds the help text of the command-line tool, written in Indonesian. It gives one synopsis line
 * per mode: c packs files into an archive and adds ".vkz" when it is missing, x unpacks, x -O
 * writes file contents to standard output, l lists and t checks. After these come every option
 * with the modes it applies to, then the exit statuses.
 */
#include "cli/command_line.h"

namespace vkz::cli {

// Each option entry names the modes it affects. For example, -n gives x a new folder per archive,
// named without ".vkz" and removed again on failure, and -L takes effect only with c -r. The text
// also promises that options may stand anywhere among the operands until "--", that an archive
// named "-" means standard output for c and standard input otherwise, and exit status 0, 1, 2 or
// 128 plus the signal number.
const char* const kUsageText =
    "Penggunaan:\n"
    "  vkz c [PILIHAN] ARSIP FILE...       mampatkan FILE ke dalam ARSIP (\".vkz\" ditambahkan bila belum ada)\n"
    "  vkz x [PILIHAN] ARSIP...            nirmampatkan setiap ARSIP ke direktori kini atau ke -C DIREKTORI\n"
    "  vkz x -n [PILIHAN] ARSIP...         nirmampatkan setiap NAMA.vkz ke folder baru NAMA di sampingnya\n"
    "  vkz x -O [PILIHAN] ARSIP [NAMA...]  tulis isi file NAMA (bawaan: semua) dari ARSIP ke keluaran standar\n"
    "  vkz l [PILIHAN] ARSIP...            daftar isi: ukuran dalam byte, tab, nama file\n"
    "  vkz t [PILIHAN] ARSIP...            periksa ukuran dan jumlah byte setiap ARSIP, tanpa menulis file\n"
    "ARSIP \"-\": c menulis arsip ke keluaran standar; x, l dan t membacanya dari masukan standar.\n"
    "\n"
    "Pilihan (boleh di mana saja di antara operand; \"--\" mengakhiri pilihan):\n"
    "  -f, --force            timpa arsip atau file yang sudah ada (c, x); tanpanya keduanya ditolak\n"
    "  -C, --directory=DIREKTORI\n"
    "                         direktori tujuan untuk x (bawaan: direktori kini)\n"
    "  -n, --new-folder       x: buat folder baru untuk setiap arsip, bernama arsip tanpa \".vkz\";\n"
    "                         folder yang sudah ada ditolak tanpa -f, dan dihapus lagi bila gagal\n"
    "  -O, --stdout           x: tulis isi file ke keluaran standar, tidak ada yang ditulis ke disk\n"
    "  -r, --recursive        c: masukkan semua file biasa di dalam setiap folder, bertingkat;\n"
    "                         tautan simbolik di dalamnya dilewati dan disebutkan\n"
    "  -L, --dereference      c -r: ikuti tautan simbolik ke file dan folder\n"
    "      --no-sync          c, x: jangan tunggu keluaran sampai tersimpan di disk (lebih cepat,\n"
    "                         tetapi bisa hilang bila sistem mati mendadak)\n"
    "  -0, --null             l: nama apa adanya, setiap baris diakhiri NUL\n"
    "  -v, --verbose          l: baris ringkasan di akhir; c -, x -O: statistik ke galat standar\n"
    "  -T, --threads=N        jumlah thread (bawaan: sebanyak inti prosesor; 1: satu thread)\n"
    "  -q, --quiet            hanya tampilkan pesan kesalahan\n"
    "  -h, --help             tampilkan bantuan ini\n"
    "  -V, --version          tampilkan versi\n"
    "\n"
    "Status keluar: 0 berhasil, 1 proses gagal, 2 kesalahan penggunaan,\n"
    "128 + nomor sinyal bila dihentikan oleh SIGINT, SIGTERM atau SIGHUP.\n";

}  // namespace vkz::cli
