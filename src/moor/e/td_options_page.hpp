#pragma once
// Page 22 of the mooring editor, "Time-Domain Options": whether the editor
// prepares the support files of the time-domain program Gustrevan, and the
// options of that program (gustrcom) with the words of tpcm that belong to
// them. The page loads its options from "GUSTRDAT" at its first display in a
// run with the support files on (creating the file from defaults when it is
// missing or unreadable) and writes the file whenever the user leaves the
// page with the support files on, asking first where another session
// changed it since this one last wrote or read it; options whose write was
// refused wait for the step that ends the session or hands its files on.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "kelpkit/options_file.hpp"

namespace kelp {

class Session;

// What the page keeps for the whole run.
struct TdOptionsState {
  // True until the options file was settled at a display with the support
  // files on.
  bool first_entry = true;
  // The current fairlead pick list (nFldReports entries used) and the list
  // last read from the file as the default picks.
  std::array<std::int32_t, kPickCapacity> current{};
  std::array<std::int32_t, kPickCapacity> defaults{};
  // The time-domain duration in hours (fullDuration / 3600).
  float hours = 0.0f;
  // The file was written, or its write refused, in the print pass of the
  // request now on its way out (the page's first display there).
  bool written_on_the_way_out = false;
};

// The page (gustropts); `label` is printed after "Page ". Leaves its
// navigation code in word 699 (0 after a print pass).
void gustropts(Session& s, std::string_view label);

// A step that ends the session or hands its files on (items 1 and 2 of the
// End of Session page, an execute, a chain), with the support files on,
// right before it acts (after its last question: the data file's, the
// warning that the changes will be lost): where "GUSTRDAT" is no longer
// what this session last wrote or read (or cannot be read to compare it),
// the user is asked on `out`, as at the leave of the page: RETURN writes
// the session's options over it, "A" keeps it and the session takes its
// options for its own; a silent run asks nothing, writes them and says so
// in its report; a file gone is written again. Where a refused write left
// the session's options unwritten (Session::unwritten_options), they are
// written. A refusal is named with why on the screen, after a silent run's
// report, and waits for RETURN; one already named in the request's own
// print pass (`named_in_pass`) is not named again. After a refusal's wait
// the file is compared again, and a change found then is asked about in
// turn. `before_clearing` runs right before a question clears the
// screen (a notice of the step's save is read first). true when the file
// holds the session's options: none waited, the write succeeded, the
// refused file holds them already, or the session took the file's.
bool write_options_for_step(Session& s, int out, bool named_in_pass, const std::function<void()>& before_clearing);

// Whether the page wrote the file, or named its refusal, in the print pass
// of the request now on its way out; asked once per request, as it starts
// its end step.
bool named_in_request_pass(Session& s);

// The help of the page (gustr_hlp): item 0 shows every note in turn, item n
// the note of item n (an item without one: the no-help line).
void gustr_hlp(Session& s, int item);

}  // namespace kelp
