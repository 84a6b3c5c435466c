/*
 * Exposes a scheduled task as a dispatch object whose members, listed in a table of names, ids,
 * kinds and argument names, are served by TTask::Call. The task is held twice: as lines_, a line
 * list in a fixed order, and as parsed fields such as name_, steps_ and details_. Parse fills the
 * fields from lines_, and Rebuild writes lines_ back from the fields in the same order. Puts of
 * single fields and step edits in Call end with Rebuild, while TaskData puts and LoadFromFile
 * replace lines_ and run Parse instead. Free helpers split and join lines, parse integers, dates,
 * times and "command: params" step text, and build list index errors.
 */
#include "automation/task_object.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "automation/variant_convert.h"
#include "common/clock.h"
#include "common/date_time.h"

namespace rv {

namespace {

// Each entry gives the member name, the DISPID that Call switches on, whether it is read, written
// or called, its argument names and a help string. Ids need not follow table order: ClearSteps,
// LoadFromFile and SaveToFile use 30, 31 and 28, and Call matches those numbers, not positions.
const MemberInfo kTaskMembers[] = {
    {"TaskName", 1, kGet | kPut, {}, "Task Name"},
    {"LaunchDate", 2, kGet | kPut, {}, "Task Launch Date"},
    {"LaunchTime", 3, kGet | kPut, {}, "Task Launch Time"},
    {"Frequency", 4, kGet | kPut, {}, "Task Frequency"},
    {"Interval", 5, kGet | kPut, {}, "Task Interval"},
    {"IntervalType", 6, kGet | kPut, {}, "Task Interval Type"},
    {"RunLate", 7, kGet | kPut, {}, "Execute Action On Task Overdue"},
    {"ScheduleLate", 8, kGet | kPut, {}, "Reschedule Action On Task Overdue"},
    {"Active", 9, kGet | kPut, {}, "Task Active"},
    {"TaskTriggers", 10, kGet | kPut, {}, "Task Triggers"},
    {"Hotkey", 11, kGet | kPut, {}, "Task Hotkeys"},
    {"WindowName", 12, kGet | kPut, {}, "Trigger Window Title"},
    {"TaskData", 13, kGet | kPut, {}, "Raw Task Data String"},
    {"StepCount", 14, kGet, {}, "Task Step Count"},
    {"GetTaskStep", 15, kMethod, {"StepNo"}, "Retreives Numbered Task Step String"},
    {"GetStepCommand", 16, kMethod, {"StepNo"}, "Retreives Command for Numbered Task Step"},
    {"GetStepParamCount", 17, kMethod, {"StepNo"}, "Retreives Numbered Step Parameter Count"},
    {"SetTaskStep", 18, kMethod, {"StepNo", "NewAction"}, "Sets Numbered Task Step"},
    {"GetStepParameter",
     19,
     kMethod,
     {"StepNo", "Parameter"},
     "Retreives Numbered Task Step Parameter"},
    {"AppendTaskStep", 20, kMethod, {"Action"}, "Appends a New Task Step"},
    {"InsertTaskStep",
     21,
     kMethod,
     {"Before", "Action"},
     "Inserts a New Task Step Before the Numbered Step"},
    {"DeleteTaskStep", 22, kMethod, {"StepNo"}, "Deletes Numbered Task Step"},
    {"GetStepStatus", 23, kMethod, {"StepNo"}, "Retreives Numbered Step Enabled Status"},
    {"SetStepStatus", 24, kMethod, {"StepNo", "Status"}, "Sets Numbered Step Enabled Status"},
    {"Details", 25, kGet | kPut, {}, "Task Details"},
    {"FrequencyString", 26, kGet, {}, "Task Frequency as a Display String"},
    {"Events", 27, kGet | kPut, {}, "Windows Messages to Trigger"},
    {"ClearSteps", 30, kMethod, {}, "Delete all task steps"},
    {"LoadFromFile", 31, kMethod, {"FileName"}, "Loads task data from a file"},
    {"SaveToFile", 28, kMethod, {"FileName"}, "Saves task data to a file"},
};

// The interface handed to TTask's base in the constructor and returned by TaskInterface.
const InterfaceInfo kTaskInterface{"ITask", "Dispatch interface for Task Object", kTaskMembers};

// Strips only spaces and tabs from both ends, so " \t7 " gives "7"; text with nothing else becomes
// empty.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Splits at CR, LF or a CRLF pair and keeps empty lines between breaks, so "a\r\n\nb" yields "a",
// "" and "b". A final break adds no empty line, text after the last break still counts, and a NUL
// ends the text.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  // Set while characters have been read since the last break, so a last line without a break is
  // still kept.
  bool pending = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\0') break;
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(cur));
      cur.clear();
      pending = false;
      // Skips the LF of a CRLF pair so the pair makes one break, not an extra empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    cur += c;
    pending = true;
  }
  if (pending) lines.push_back(std::move(cur));
  return lines;
}

// Ends every line, the last included, with CRLF; since a final break adds no empty line,
// SplitLines reads the result back as the same lines.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

// Takes base-10 text after trimming; a leading '+' is skipped here because from_chars accepts only
// '-'. On failure out is left unchanged.
bool ParseInt(const std::string& text, int32_t& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (*first == '+') ++first;
  int32_t v = 0;
  auto [p, ec] = std::from_chars(first, last, v);
  // p != last rejects trailing text such as "12ab"; ec catches text with no digits and values
  // outside int32_t.
  if (ec != std::errc() || p != last) return false;
  out = v;
  return true;
}

// The regional short date: month/day/year.
bool ParseRegionalDate(const std::string& text, TDateTime& out) {
  std::string t = Trim(text);
  int32_t parts[3];
  size_t start = 0;
  // The first two parts end at a slash and the third runs to the end, so "7/4/2026" gives 7, 4 and
  // 2026 as month, day and year; a missing slash or a non-number part fails.
  for (int i = 0; i < 3; ++i) {
    size_t slash = i < 2 ? t.find('/', start) : t.size();
    if (slash == std::string::npos) return false;
    if (!ParseInt(t.substr(start, slash - start), parts[i])) return false;
    start = slash + 1;
  }
  int year = parts[2];
  // A year written in at most two characters gets a century by a cut at 50: "7/4/26" becomes 2026
  // and "7/4/99" becomes 1999, while "2026" stays. The year part holds no slash, so rfind finds
  // the slash just before it.
  if (t.size() - t.rfind('/') - 1 <= 2) year += year < 50 ? 2000 : 1900;
  if (!IsValidDate(year, parts[0], parts[1])) return false;
  out = EncodeDate(year, parts[0], parts[1]);
  return true;
}

// The regional time: h:mm[:ss] with an optional AM/PM mark.
bool ParseRegionalTime(const std::string& text, TDateTime& out) {
  std::string t = Trim(text);
  int mark = 0;
  // A trailing AM or PM in any case is removed and remembered, so "3:15 pm" leaves "3:15" with
  // mark 2.
  if (t.size() >= 2) {
    std::string tail = t.substr(t.size() - 2);
    for (char& c : tail)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tail == "AM") mark = 1;
    if (tail == "PM") mark = 2;
    if (mark) t = Trim(t.substr(0, t.size() - 2));
  }
  int32_t parts[3] = {0, 0, 0};
  size_t start = 0;
  int count = 0;
  // Reads up to three colon-separated numbers, hours first; parts left out stay 0, so "9:05" gives
  // 9, 5 and 0.
  while (count < 3) {
    size_t colon = t.find(':', start);
    std::string piece =
        t.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!ParseInt(piece, parts[count])) return false;
    ++count;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // Without a mark hours and minutes are both needed; with one a bare hour is enough, so "3 PM"
  // gives hour 15.
  if (count < 2 && !mark) return false;
  int hour = parts[0];
  // Maps a 12-hour clock to 24 hours: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13; hours
  // outside 1 to 12 are refused when a mark is given.
  if (mark) {
    if (hour < 1 || hour > 12) return false;
    if (mark == 1 && hour == 12) hour = 0;
    if (mark == 2 && hour != 12) hour += 12;
  }
  if (!IsValidTime(hour, parts[1], parts[2], 0)) return false;
  out = EncodeTime(hour, parts[1], parts[2], 0);
  return true;
}

// Splits at the first blank: the date comes before it and the time, if any, after it; without a
// blank the time part stays 0 and only the date counts. The result is the encoded date plus the
// encoded time.
bool ParseRegionalDateTime(const std::string& text, TDateTime& out) {
  std::string t = Trim(text);
  size_t blank = t.find(' ');
  TDateTime date = 0;
  TDateTime time = 0;
  if (!ParseRegionalDate(t.substr(0, blank), date)) return false;
  if (blank != std::string::npos && !ParseRegionalTime(t.substr(blank + 1), time)) return false;
  out = date + time;
  return true;
}

Error ListIndexError(int64_t index) {
  return MakeError("List index out of bounds (" + std::to_string(index) + ")");
}

// Rebuild turns run_late_ and schedule_late_ values 0, 1 and 2 into these bits of one number, and
// Parse reads 4 or 2 back as 2 or 1, 32 or 16 as 2 or 1, and 1 or 8 as 0. Example: run_late_ 1 and
// schedule_late_ 2 write 2 + 32 = 34, which reads back as 1 and 2.
const int32_t kRunLateBits[] = {1, 2, 4};
const int32_t kScheduleLateBits[] = {8, 16, 32};

}  // namespace

const InterfaceInfo& TaskInterface() {
  return kTaskInterface;
}

// Without a colon the command stays as TTaskStep sets it and the whole text is parameters. A
// parameter starting with a quote runs to the next quote, keeps its quotes and may hold commas:
// Run: "a, b", 3 gives command Run and parameters "a, b" (quoted) and 3. One parameter is always
// made, empty if nothing follows the colon.
TTaskStep ParseTaskStep(const std::string& text) {
  TTaskStep step;
  std::string rest;
  size_t colon = text.find(':');
  if (colon == std::string::npos) {
    rest = Trim(text);
  } else {
    step.command = Trim(text.substr(0, colon));
    rest = Trim(text.substr(colon + 1));
  }
  for (;;) {
    bool quoted = !rest.empty() && rest[0] == '"';
    if (quoted) rest.erase(0, 1);
    size_t p = rest.find(quoted ? '"' : ',');
    std::string token = Trim(p == std::string::npos ? rest : rest.substr(0, p));
    if (quoted) token = "\"" + token + "\"";
    step.params.push_back(std::move(token));
    if (p == std::string::npos) break;
    rest = Trim(rest.substr(p + 1));
    // Skips the comma after a quoted parameter; after an unquoted one it skips a second comma, so
    // "a,,b" gives a and b, and a trailing comma adds no empty parameter.
    if (!rest.empty() && rest[0] == ',') rest = Trim(rest.substr(1));
    if (rest.empty()) break;
  }
  return step;
}

// Writes command, ": " and the parameters joined by commas without blanks; quoted parameters
// already carry their quotes, giving the form ParseTaskStep reads.
std::string TaskStepText(const TTaskStep& step) {
  std::string out = step.command + ": ";
  for (size_t i = 0; i < step.params.size(); ++i) {
    if (i) out += ',';
    out += step.params[i];
  }
  return out;
}

// Starts with the current time as launch date and time: launch_date_ gets FormatDateTime's text
// and launch_time_ FormatLongTime's; lines_ is not filled here.
TTask::TTask() : MemberObject(kTaskInterface) {
  TDateTime now = SystemClock::Instance().Now();
  launch_date_ = FormatDateTime(now);
  launch_time_ = FormatLongTime(now);
}

// Returns lines_ as last set by SetTaskData or Rebuild, not a text made fresh from the fields.
std::string TTask::TaskData() const {
  return JoinLines(lines_);
}

// lines_ is replaced before parsing, so after a failed Parse it holds the new text while the
// fields are partly updated; name_ is set even when the launch line fails.
Result<void> TTask::SetTaskData(const std::string& text) {
  lines_ = SplitLines(text);
  return Parse();
}

Result<void> TTask::LoadFromFile(const std::string& path) {
  // Binary mode keeps CR and LF bytes as they are, for SplitLines to handle either.
  std::ifstream in(path, std::ios::binary);
  if (!in) return MakeError("Cannot open file \"" + path + "\"");
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return MakeError("Cannot read file \"" + path + "\"");
  return SetTaskData(buffer.str());
}

// Binary mode stops newline translation of the CRLF breaks and trunc replaces an older file; the
// flush comes first so a write error shows in the stream state before the check.
Result<void> TTask::SaveToFile(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return MakeError("Cannot create file \"" + path + "\"");
  out << TaskData();
  out.flush();
  if (!out) return MakeError("Cannot write file \"" + path + "\"");
  return {};
}

// Layout: 0 name, 1 launch date and time, 2 frequency, 3 interval, 4 interval type, 5
// enabled_line_, 6 reserved_, 7 overdue bits, 8 running_, 9 active, 10 step count, then the steps,
// the count and positions of disabled steps, triggers, the count and lines of details, events,
// hotkey and window name. Lines past the end read as empty, and numbers that don't parse take
// their fallback.
Result<void> TTask::Parse() {
  size_t i = 0;
  auto line = [&](size_t n) -> std::string { return n < lines_.size() ? lines_[n] : ""; };
  auto number = [&](size_t n, int32_t fallback) {
    int32_t v = fallback;
    return ParseInt(line(n), v) ? v : fallback;
  };
  name_ = line(0);
  std::string launch = line(1);
  // The date must fill the first 10 characters, with the time in at most 12 more, as in
  // "07/04/2026  3:15:00 PM"; "7/4/2026 3:15 PM" fails because "2026 3" is not a number.
  std::string date_text = launch.substr(0, std::min<size_t>(10, launch.size()));
  std::string time_text = launch.size() > 10 ? launch.substr(10, 12) : "";
  TDateTime date = 0;
  if (!ParseRegionalDate(date_text, date)) {
    return MakeError("'" + date_text + "' is not a valid date");
  }
  TDateTime time = 0;
  if (!ParseRegionalTime(time_text, time)) {
    return MakeError("'" + Trim(time_text) + "' is not a valid time");
  }
  // Both are kept in the form FormatShortDate and FormatLongTime give, not as read.
  launch_date_ = FormatShortDate(date);
  launch_time_ = FormatLongTime(time);
  frequency_ = number(2, 0);
  interval_ = number(3, 0);
  interval_type_ = number(4, 0);
  enabled_line_ = number(5, 1);
  reserved_ = line(6);
  int32_t late = number(7, 0);
  // Bit 4 is tested before 2, and 32 before 16, so a value holding both reads as 2.
  run_late_ = (late & 4) ? 2 : (late & 2) ? 1 : 0;
  schedule_late_ = (late & 32) ? 2 : (late & 16) ? 1 : 0;
  running_ = line(8);
  active_ = number(9, 0);
  int32_t step_count = number(10, 0);
  steps_.clear();
  i = 11;
  // A count that runs past the end of the text stops there: every line past
  // it is empty, and a count near 2^31 must not become as many steps.
  const size_t end = lines_.size();
  for (int32_t s = 0; s < step_count && i < end; ++s)
    steps_.push_back(ParseTaskStep(line(i++)));
  // i now points just past the last step read, where the disabled count follows.
  int32_t disabled = number(i++, 0);
  for (int32_t d = 0; d < disabled && i < end; ++d) {
    int32_t pos = number(i++, -1);
    // Unreadable positions are skipped, but a position past the steps read stops Parse with a list
    // index error after the fields above are already set.
    if (pos < 0) continue;
    if (static_cast<size_t>(pos) >= steps_.size()) return ListIndexError(pos);
    steps_[static_cast<size_t>(pos)].enabled = false;
  }
  // From here each field sits at a fixed offset after the details; when earlier counts run past
  // the end, these read as fallbacks or empty.
  triggers_ = number(i++, 0);
  int32_t detail_count = number(i++, 0);
  details_.clear();
  for (int32_t d = 0; d < detail_count && i < end; ++d)
    details_.push_back(line(i++));
  events_ = number(i++, 0);
  hotkey_ = line(i++);
  window_name_ = line(i++);
  return {};
}

// Step, disabled-position and detail counts come from the vectors themselves, so counts and lines
// stay in step after edits and a later Parse finds each field where it expects it.
void TTask::Rebuild() {
  TDateTime launch = 0;
  if (!ParseRegionalDateTime(launch_date_ + " " + launch_time_, launch)) {
    launch = SystemClock::Instance().Now();
  }
  std::vector<std::string> out;
  out.push_back(name_);
  out.push_back(FormatDateTime(launch));
  out.push_back(std::to_string(frequency_));
  out.push_back(std::to_string(interval_));
  out.push_back(std::to_string(interval_type_));
  out.push_back(std::to_string(enabled_line_));
  out.push_back(reserved_);
  int32_t late = 0;
  // A value outside 0 to 2 adds no bit, so it reads back as 0 after the next Parse.
  if (run_late_ >= 0 && run_late_ <= 2) late += kRunLateBits[run_late_];
  if (schedule_late_ >= 0 && schedule_late_ <= 2) late += kScheduleLateBits[schedule_late_];
  out.push_back(std::to_string(late));
  out.push_back(running_);
  out.push_back(std::to_string(active_));
  out.push_back(std::to_string(steps_.size()));
  std::vector<std::string> disabled;
  for (size_t s = 0; s < steps_.size(); ++s) {
    out.push_back(TaskStepText(steps_[s]));
    // Positions follow steps_ as it is now, so inserting or deleting a step carries its disabled
    // flag with it.
    if (!steps_[s].enabled) disabled.push_back(std::to_string(s));
  }
  out.push_back(std::to_string(disabled.size()));
  out.insert(out.end(), disabled.begin(), disabled.end());
  out.push_back(std::to_string(triggers_));
  out.push_back(std::to_string(details_.size()));
  out.insert(out.end(), details_.begin(), details_.end());
  out.push_back(std::to_string(events_));
  out.push_back(hotkey_);
  out.push_back(window_name_);
  lines_ = std::move(out);
}

// Frequency 0 is "Once" whatever the interval. Otherwise the interval type picks a unit, 0 for
// minute to 10 for second; an interval under 2 gives the bare unit and a larger one adds the
// number and a plural s, so interval 3 with type 1 gives "Every 3 hours".
std::string TTask::FrequencyString() const {
  if (frequency_ == 0) return "Once";
  static const char* const kUnits[] = {"minute",  "hour",  "day",     "week", "weekday", "weekend",
                                       "bi-week", "month", "quarter", "year", "second"};
  if (interval_type_ < 0 || interval_type_ > 10) return "Unknown Interval Type";
  std::string unit = kUnits[interval_type_];
  if (interval_ < 2) return "Every " + unit;
  return "Every " + std::to_string(interval_) + " " + unit + "s";
}

// The pointer points into steps_ and holds only until steps_ changes.
Result<TTaskStep*> TTask::StepAt(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= steps_.size()) return ListIndexError(index);
  return &steps_[static_cast<size_t>(index)];
}

// kind tells a property read (kGet) from a write, and any other kind on a property counts as a
// write. A failed argument conversion returns its own message and leaves the task unchanged.
Result<Variant> TTask::Call(DISPID id, MemberKind kind, std::span<Variant> args) {
  auto text_arg = [&](size_t n) { return VariantToText(args[n]); };
  auto long_arg = [&](size_t n) { return VariantToLong(args[n]); };
  // Writes store the converted args[0] and call Rebuild so TaskData shows the change at once.
  auto text_field = [&](std::string& field) -> Result<Variant> {
    if (kind == kGet) return Variant::Str(field);
    Result<std::string> v = text_arg(0);
    if (!v) return MakeError(v.error());
    field = *v;
    Rebuild();
    return Variant();
  };
  auto long_field = [&](int32_t& field) -> Result<Variant> {
    if (kind == kGet) return Variant::Long(field);
    Result<int32_t> v = long_arg(0);
    if (!v) return MakeError(v.error());
    field = *v;
    Rebuild();
    return Variant();
  };
  // A step member's first argument is a step position.
  auto step_arg = [&]() -> Result<TTaskStep*> {
    Result<int32_t> n = long_arg(0);
    if (!n) return MakeError(n.error());
    return StepAt(*n);
  };
  switch (id) {
    case 1:
      return text_field(name_);
    case 2:
      return text_field(launch_date_);
    case 3:
      return text_field(launch_time_);
    case 4:
      return long_field(frequency_);
    case 5:
      return long_field(interval_);
    case 6:
      return long_field(interval_type_);
    case 7:
      return long_field(run_late_);
    case 8:
      return long_field(schedule_late_);
    case 9:
      return long_field(active_);
    case 10:
      return long_field(triggers_);
    case 11:
      return text_field(hotkey_);
    case 12:
      return text_field(window_name_);
    case 13: {
      // Unlike other puts this runs Parse without Rebuild, so TaskData then returns the given text
      // with its breaks made CRLF.
      if (kind == kGet) return Variant::Str(TaskData());
      Result<std::string> v = text_arg(0);
      if (!v) return MakeError(v.error());
      Result<void> parsed = SetTaskData(*v);
      if (!parsed) return MakeError(parsed.error());
      return Variant();
    }
    case 14:
      return Variant::Long(static_cast<int32_t>(steps_.size()));
    case 15:
    case 16:
    case 17:
    case 23: {
      Result<TTaskStep*> step = step_arg();
      if (!step) return MakeError(step.error());
      if (id == 15) return Variant::Str(TaskStepText(**step));
      if (id == 16) return Variant::Str((*step)->command);
      if (id == 17) return Variant::Long(static_cast<int32_t>((*step)->params.size()));
      return Variant::Long((*step)->enabled ? 1 : 0);
    }
    case 18:
    case 24: {
      Result<TTaskStep*> step = step_arg();
      if (!step) return MakeError(step.error());
      if (id == 18) {
        Result<std::string> text = text_arg(1);
        if (!text) return MakeError(text.error());
        // Replaces command and parameters but keeps the step's enabled flag.
        TTaskStep parsed = ParseTaskStep(*text);
        (*step)->command = std::move(parsed.command);
        (*step)->params = std::move(parsed.params);
      } else {
        // Any nonzero status enables the step.
        Result<int32_t> status = long_arg(1);
        if (!status) return MakeError(status.error());
        (*step)->enabled = *status != 0;
      }
      Rebuild();
      return Variant();
    }
    case 19: {
      Result<TTaskStep*> step = step_arg();
      if (!step) return MakeError(step.error());
      Result<int32_t> n = long_arg(1);
      if (!n) return MakeError(n.error());
      // Parameter numbers start at 0 and are checked against this step's own parameter count.
      if (*n < 0 || static_cast<size_t>(*n) >= (*step)->params.size()) return ListIndexError(*n);
      return Variant::Str((*step)->params[static_cast<size_t>(*n)]);
    }
    case 20: {
      Result<std::string> text = text_arg(0);
      if (!text) return MakeError(text.error());
      steps_.push_back(ParseTaskStep(*text));
      Rebuild();
      return Variant();
    }
    case 21: {
      Result<int32_t> before = long_arg(0);
      if (!before) return MakeError(before.error());
      Result<std::string> text = text_arg(1);
      if (!text) return MakeError(text.error());
      // before may equal the step count, which appends; both arguments are converted before this
      // check, so a bad action argument is reported first.
      if (*before < 0 || static_cast<size_t>(*before) > steps_.size()) {
        return ListIndexError(*before);
      }
      steps_.insert(steps_.begin() + *before, ParseTaskStep(*text));
      Rebuild();
      return Variant();
    }
    case 22: {
      Result<TTaskStep*> step = step_arg();
      if (!step) return MakeError(step.error());
      // The pointer is turned back into an index that StepAt has already checked; later steps move
      // down by one.
      steps_.erase(steps_.begin() + (*step - steps_.data()));
      Rebuild();
      return Variant();
    }
    case 25: {
      // Reads give CRLF-ended lines and writes split at any break, so a value read and put back
      // gives the same lines.
      if (kind == kGet) return Variant::Str(JoinLines(details_));
      Result<std::string> v = text_arg(0);
      if (!v) return MakeError(v.error());
      details_ = SplitLines(*v);
      Rebuild();
      return Variant();
    }
    case 26:
      return Variant::Str(FrequencyString());
    case 27:
      return long_field(events_);
    case 30:
      steps_.clear();
      Rebuild();
      return Variant();
    case 31:
    case 28: {
      Result<std::string> path = text_arg(0);
      if (!path) return MakeError(path.error());
      // LoadFromFile ends in SetTaskData, so lines_ becomes the file's text without Rebuild;
      // SaveToFile writes lines_ as they stand.
      Result<void> done = id == 31 ? LoadFromFile(*path) : SaveToFile(*path);
      if (!done) return MakeError(done.error());
      return Variant();
    }
    // Any id not handled above ends here.
    default:
      return MakeError("Member not found");
  }
}

}  // namespace rv
