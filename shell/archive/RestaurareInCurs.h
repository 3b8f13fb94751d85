#pragma once
// The journal of a restore of a data folder, kept on disk so that a restore cut short at any
// moment (the program killed, the computer switched off) is finished or undone by the next start,
// never left half done. It is the folder "ZAV4.restaurare" inside the data folder, so that every
// move is a rename within one file system, also on a server folder:
//   nou/     the archive's files, unpacked, flushed and checked
//   vechi/   the data folder's files, moved aside while the new ones come in
//   nume_noi the names of the archive's files, written once they are checked: undoing moves
//            only these back out of the data folder (absent in restores of earlier versions,
//            whose undoing moves every file out)
//   stare    the step reached, written beside and renamed over; absent while the archive is
//            unpacked and checked (then nothing of the data folder was touched yet)
//   blocare  locked by the process working on the restore, so that another program (or another
//            computer sharing the folder) never works on it at the same time
//   mutare   the database engine's mark (FolderMoveMark.h): it stands while the step written
//            down moves files in or out of the data folder, so that every writer keeps out also
//            once this process is gone, until a start finishes or undoes the restore
// A step that was cut short is finished by running it again; the next step is written down only
// once the moves of the previous one are on disk. No file moves while another program may write
// the folder: the restore holds the folder's write lock and its tables' (see OpresteScriitorii).
// Lock files never move: the locks taken on them belong to the file that stands at their name.
// No move renames over a file: one that came into the data folder after the restore was cut short
// (a writer that is not of this program's engine) is kept under another name, see Pastrate. Where
// renames cannot refuse to replace (NFS), a file moves by a second name made and the first one
// removed; a move cut short between the two is finished, not taken for a file that came in.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FileLock.h"
#include "FolderMoveMark.h"
#include "WaitingFileLock.h"
#include "PosixFile.h"

namespace zav::shell {

/// The restore's folder inside the data folder.
inline constexpr const char* kFolderRestaurare = db::kMoveWorkFolder;

enum class PasRestaurare {
  Despachetare,   // the archive is unpacked and checked into nou/
  MutareVechi,    // the new files are confirmed; the data folder's files move into vechi/
  AducereNoi,     // the new files move from nou/ into the data folder
  PastrareVechi,  // the replaced files go to DataBAK
  Curatare,       // the restore is over; its folder is removed
  AnulareNoi,     // undoing: the new files move back out of the data folder
  AnulareVechi,   // undoing: the replaced files move back into the data folder
};

class RestaurareInCurs {
 public:
  /// Begins a restore of `dataDir`: makes its folder and takes its lock. Throws EroareArhiva when
  /// the folder exists (an unfinished restore) or cannot be made.
  static std::unique_ptr<RestaurareInCurs> Incepe(const std::filesystem::path& dataDir);
  /// The unfinished restore of `dataDir`, with its lock taken; null when there is none. Throws
  /// EroareArhiva when another program works on it now, or its step cannot be read.
  static std::unique_ptr<RestaurareInCurs> Gaseste(const std::filesystem::path& dataDir);
  /// Lets go of the lock; everything on disk stays as it is.
  ~RestaurareInCurs() = default;
  RestaurareInCurs(const RestaurareInCurs&) = delete;
  RestaurareInCurs& operator=(const RestaurareInCurs&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path FolderNou() const { return folder_ / "nou"; }
  std::filesystem::path FolderVechi() const { return folder_ / "vechi"; }
  PasRestaurare Pas() const { return pas_; }
  /// True once the new files were confirmed: from then on the restore is finished, not undone,
  /// unless finishing fails before the replaced files leave the folder.
  bool Confirmata() const;
  /// True while the restore can still be undone.
  bool PoateFiAnulata() const;

  /// Keeps every other writer out of the data folder until the restore's object goes: takes the
  /// folder's write lock, the lock of its settings file "ZAV4.set" (whose id counters another
  /// computer may be advancing), then the write locks of the tables of the data folder and of the
  /// restore's folders, waiting a bounded time for a writer that holds one. Throws EroareArhiva
  /// naming what is still written; nothing was moved then. Taken by the first move if not before.
  void OpresteScriitorii();
  /// Writes down that the unpacked files are complete, on disk and checked.
  void Confirma();
  /// Runs the steps from the one reached to the end: the data folder holds the new files, the
  /// replaced ones are in `dataBak` (emptied first), and the restore's folder is gone. Throws
  /// EroareArhiva when a step fails; the step reached stays written down.
  void Termina(const std::filesystem::path& dataBak);
  /// Undoes the restore from the step reached: the data folder holds its own files again and the
  /// restore's folder is gone. Throws EroareArhiva when a step fails, or once the replaced files
  /// have left for DataBAK.
  void Anuleaza();
  /// Where the files are that came into the data folder after the restore was cut short and stood
  /// in the way of a move, kept under a name of their own ("<name>_aparut_dupa_intrerupere<ext>"):
  /// with the replaced files (DataBAK once the restore is finished), or in the data folder when it
  /// is undone. Only those met by this object.
  const std::vector<std::filesystem::path>& Pastrate() const { return pastrate_; }

 private:
  RestaurareInCurs(std::filesystem::path dataDir, db::FileHandle blocare);
  void scriePas(PasRestaurare pas);
  /// Reads the step reached, and the names of the archive's files once they were written down.
  /// Throws EroareArhiva when the step cannot be read, or is missing while the replaced files
  /// lie aside.
  void citestePas();
  void scrieNumeleNoi();
  void citesteNumeleNoi();
  /// Moves the non-empty files of `din` into `in`, but lock files, and flushes both folders; only
  /// the files named in `doar` when it is given. A file of the data folder that stands in the way
  /// (at the name a file leaves from or comes to) is kept in `pastrare` under a name of its own
  /// first.
  void mutaToate(const std::filesystem::path& din, const std::filesystem::path& in,
                 const std::filesystem::path& pastrare, const std::set<std::string>* doar = nullptr);
  /// Keeps `fisier`, which came into the data folder after the cut, in `pastrare` under a free
  /// name of its own.
  void pastreazaAparut(const std::filesystem::path& fisier, const std::filesystem::path& pastrare);
  /// Puts or removes the engine's mark that keeps writers out of the data folder.
  void marcheazaMutarea(bool mutare);
  /// Keeps writers out of the table `fisier` before it moves.
  void opresteScriitoriiTabelului(const std::filesystem::path& fisier);
  void pastreazaVechi(const std::filesystem::path& dataBak);
  void stergeFolderul();

  std::filesystem::path dataDir_;
  std::filesystem::path folder_;
  db::FileHandle blocare_;
  std::optional<db::FolderWriteBarrier> scriitoriOpriti_;
  std::optional<os::WaitingFileLock> setariOprite_;
  PasRestaurare pas_ = PasRestaurare::Despachetare;
  std::vector<std::filesystem::path> pastrate_;
  std::optional<std::set<std::string>> numeNoi_;  // the archive's files, once written down
};

/// Test seam: called at every point where a restore may be cut short (each file moved, each step
/// written, each part of the archive unpacked), with a word that names it.
void SeteazaPunctRestaurare(std::function<void(std::string_view)> punct);
/// Reports a point to the seam.
void PunctRestaurare(std::string_view punct);

/// Test seam: how long a restore waits for a writer of the data folder to end (0: the usual 10
/// seconds).
void SeteazaAsteptareaScriitorilor(std::chrono::milliseconds asteptare);

}  // namespace zav::shell
