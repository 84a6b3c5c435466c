#pragma once

// Runs a saved script with rvbasic, as a separate process, so a script that
// hangs or crashes never takes the editor with it. Its standard input is
// closed: InputBox answers with its default text.

#include <QObject>
#include <QProcess>
#include <string>

namespace rv::ide {

class ScriptRunner final : public QObject {
  Q_OBJECT

 public:
  // `rvbasic` is the full path of the program.
  explicit ScriptRunner(std::string rvbasic, QObject* parent = nullptr);
  ~ScriptRunner() override;

  // False, with the reason, when it cannot start (one run at a time).
  bool Start(const std::string& script, QString* error);
  void Stop();
  bool Running() const;

 signals:
  // A piece of what the script printed; `error` for its error stream.
  void output(const QString& text, bool error);
  // The run is over: its exit status, or -1 when it was stopped or crashed.
  void finished(int exit_status);

 private:
  std::string rvbasic_;
  QProcess process_;
};

}  // namespace rv::ide
