/*
 * Runs rvbasic as a child process on one script at a time and passes on what it does through Qt
 * signals. Each chunk of standard output or standard error is emitted as output, with a flag
 * marking the error stream, and the end is emitted as finished with the exit code, or -1 when the
 * exit was not normal. Start refuses while a run is going or when the program is not executable,
 * and it waits for the process to start; Stop and the destructor kill it.
 */
#include "rvide/script_runner.h"

#include <QFileInfo>

namespace rv::ide {

ScriptRunner::ScriptRunner(std::string rvbasic, QObject* parent)
    : QObject(parent), rvbasic_(std::move(rvbasic)) {
  connect(&process_, &QProcess::readyReadStandardOutput, this,
          [this] { emit output(QString::fromUtf8(process_.readAllStandardOutput()), false); });
  connect(&process_, &QProcess::readyReadStandardError, this,
          [this] { emit output(QString::fromUtf8(process_.readAllStandardError()), true); });
  connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    // A crash or a kill gives -1, so a stopped run cannot be mistaken for the script's own exit
    // code.
    emit finished(status == QProcess::NormalExit ? code : -1);
  });
}

ScriptRunner::~ScriptRunner() {
  if (Running()) {
    process_.kill();
    // Waiting gives the killed process time to end before process_ is destroyed.
    process_.waitForFinished(5000);
  }
}

bool ScriptRunner::Start(const std::string& script, QString* error) {
  if (Running()) {
    *error = "A script is running already.";
    return false;
  }
  const QString program = QString::fromStdString(rvbasic_);
  if (!QFileInfo(program).isExecutable()) {
    *error = "The program " + program + " is not installed.";
    return false;
  }
  // The script's folder becomes the working directory, so relative paths in the script resolve
  // next to the file.
  process_.setWorkingDirectory(QFileInfo(QString::fromStdString(script)).absolutePath());
  process_.start(program, {QString::fromStdString(script)});
  if (!process_.waitForStarted(10000)) {
    *error = program + " cannot be started: " + process_.errorString();
    return false;
  }
  // Closing standard input means a script that reads input gets end of file instead of waiting
  // forever.
  process_.closeWriteChannel();
  return true;
}

void ScriptRunner::Stop() {
  if (Running()) process_.kill();
}

bool ScriptRunner::Running() const {
  return process_.state() != QProcess::NotRunning;
}

}  // namespace rv::ide
