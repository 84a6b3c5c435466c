/*
 * Runs the doctor: it gathers and judges the session, prints each finding as a labelled line with
 * an indented advice line when there is advice, then a summary. It returns 0 when no finding is a
 * Problem, 1 when there are Problems, and 2 for any argument.
 */
#include <ostream>

#include "tools/runvanectl/command.h"
#include "tools/runvanectl/doctor.h"

namespace rv::ctl {
namespace {

// Every label is eight characters wide, so the subjects line up. "PROBLEM" is in capitals so
// problems stand out.
const char* Label(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ok:
      return "ok      ";
    case Verdict::Unused:
      return "unused  ";
    case Verdict::Warning:
      return "warning ";
    case Verdict::Problem:
      return "PROBLEM ";
  }
  // Reached only for a value outside the four verdicts.
  return "";
}

}  // namespace

int DoctorCommand(const Arguments& args, Streams io) {
  if (!args.empty()) {
    io.err << "usage: runvanectl doctor\n";
    return 2;
  }
  const std::vector<Finding> findings = Diagnose(GatherSessionFacts());
  int problems = 0;
  for (const Finding& finding : findings) {
    if (finding.verdict == Verdict::Problem) ++problems;
    io.out << Label(finding.verdict) << " " << finding.subject << ": " << finding.text << "\n";
    if (!finding.advice.empty()) io.out << "          -> " << finding.advice << "\n";
  }
  // Warnings and Unused findings never change the status to 1.
  if (problems == 0) {
    io.out << "Everything your tasks need is here.\n";
    return 0;
  }
  io.out << problems << (problems == 1 ? " problem" : " problems")
         << ": what is marked PROBLEM keeps tasks from running.\n";
  return 1;
}

}  // namespace rv::ctl
