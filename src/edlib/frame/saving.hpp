#pragma once
// Saving at the end of a session: change detection against the load-time
// copies, the backup cascade of the data file and "LOWDAT", exit without
// saving, the submission note, and chaining to the simulation program.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "edlib/record/data_record.hpp"
#include "sysutl/disk_stamp.hpp"
#include "sysutl/terminal.hpp"

namespace kelp {

class FolderLocker;  // safefiles/folder_locks.hpp

class Session;
struct Identity;  // edlib/frame/kind_dispatch.hpp

// The images of tpcm (large enough for the data file of any kind) and lowcof
// taken right after loading, and how the two files read at load. Kept in
// Session::state<LoadTimeCopy>(): the loader fills it, finish compares
// against it.
struct LoadTimeCopy {
  std::vector<std::int32_t> record = std::vector<std::int32_t>(kLoadBufferWords, 0);
  std::vector<std::int32_t> low = std::vector<std::int32_t>(kLowcofWords, 0);
  // diskio statuses at load: 1 the file did not exist, 4 its count differed,
  // 0 read as expected.
  int low_status = 1;
  int data_status = 1;
  // What "LOWDAT" and the data file held as this session last saw them on
  // disk: read at load, then as saved; nullopt when there was no file to
  // read at load. A save that finds other bytes there asks first.
  std::optional<DiskStamp> low_on_disk;
  std::optional<DiskStamp> data_on_disk;
};

// The oldest backup generations.
inline constexpr std::string_view kLastBak = "LASTBAK";
inline constexpr std::string_view kLastLow = "LASTLOW";
// The user coefficient tables of the moored kinds and their backup.
inline constexpr std::string_view kLowdatFile = "LOWDAT";
inline constexpr std::string_view kLowBak = "LOWBAK";

// Hands the mooring editor's options file on (FinishArgs::hand_on): `out`
// is the unit in force before the end step; `before_clearing` is called
// right before a question clears the screen, so that a notice of the save
// is read first. "" where the file holds the session's options, else why
// not ("GUSTRDAT holds older options than the session's").
using OptionsHandOn =
    std::function<std::string(Session& s, int out, const std::function<void()>& before_clearing)>;

// What finish needs beyond the identity of the program.
struct FinishArgs {
  // The output unit in force before the end step (word 702 before the page
  // loop set it to 0): the unit of the exit-without-saving warnings.
  int saved_unit = 6;
  // Words of the record of the program kind (1,987 for ronvaske). Always
  // the size of the kind, never a count found in a file.
  int record_size = 1987;
  // The mooring editor's flag; ronvaske passes false.
  bool chaining_allowed = false;
  std::string low_file = std::string(kLowdatFile);
  std::string low_backup = std::string(kLowBak);
  // The clock of the 60-second wait after a Website Editor session (tests
  // pass their own; nullptr waits on the wall clock).
  const DelayClock* clock = nullptr;
  // How long a save waits for another session's save in the same folder
  // before it gives up (tests pass a shorter one).
  std::chrono::milliseconds lock_wait = std::chrono::seconds(30);
  // How each folder of a save is locked (tests pass their own; nullptr
  // locks as every save does).
  FolderLocker* locker = nullptr;
  // Out, where given: the data files this call put in place, also those of
  // a save that stopped part way.
  std::vector<std::string>* saved = nullptr;
  // The mooring editor's options file, handed on right before the step
  // acts on it, after the step's last question (the data file's changed-on-
  // disk question of the save, the warning that the changes will be lost):
  // it compares the file, asks where it must and writes it. Where it says
  // why the file does not hold the session's options, an execute that
  // saved as asked is not called ready (no submission note: finish returns
  // kFinishNotReady), a chain does not start (" ++> Gustrevan not started:
  // " and why, and the final page comes back with the edits kept), and a
  // step that ends the session says why as it ends (" ++> Session ended; "
  // and why). Not called where the step does not act (an abort, a save
  // that did not happen). Empty: no such file.
  OptionsHandOn hand_on = {};
};

// What finish returns where an execute saved as asked but its run is not
// ready (FinishArgs::hand_on): the final page comes back.
inline constexpr int kFinishNotReady = 2;

// Ends the session after the final page with the code in word 699: compares
// tpcm (and, for kinds above 10, lowcof) with the load-time copies, saves
// what changed through the backup cascades (save_files,
// edlib/frame/save_plan.hpp), handles exit without saving (101), the submission
// note of an execute (-1983) and chaining, each handing the options file on
// (FinishArgs::hand_on) after its save or warning, right before it ends
// the session, calls the run ready or chains. Returns 1 to show the final
// page again (an abort answered "A"; a save that did not happen: the old
// files stay as they were and the session's edits are kept; a chain whose
// program chain_gustr did not start, or that the options file stopped: a
// message and a wait first), kFinishNotReady after the save of an execute
// that is not ready, 0 when the session ends, after a chain whatever the
// program's exit status.
int finish(Session& s, const Identity& id, LoadTimeCopy& copy, const FinishArgs& args);

// Runs the simulation program in the working directory and waits for it:
// "Gustrevan" (operating-system code 21) or "cmd" with the arguments "/c
// Gustrevan" (code 5). Any other code prints "++> Undefined OS type!
// Aborting out of CHAIN_GUSTR" and stops. The program is looked up on the
// PATH once (find_program; PATH unset: the system's default path) and the
// file found is started directly (start_and_wait, sysutl/files_shell.hpp),
// after the screen and the error unit are flushed. Returns
// kProgramNotStarted when it is not found there as an executable regular
// file or its start fails, else its exit status, 127 included.
int chain_gustr(Session& s, int oscode);

// The command of chain_gustr for an operating-system code ("" when
// the code is unknown): a 20-character field, blank-padded.
std::string chain_command(int oscode);

}  // namespace kelp
