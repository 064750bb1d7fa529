#pragma once
// Console: the automation console. Commands come from --exec, --script files and standard input; each line
// or ';'-separated part is one command ("#" starts a comment). Commands run between frames; a command that
// takes time (wait, frames, drag) holds the queue while the frames it needs run.
//
// The console knows no commands of its own: the app registers its one command table.
// A failing command prints "error: <command>: <reason>" and ends the program with a non-zero exit code.
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class ConsoleError : public std::runtime_error {
 public:
  explicit ConsoleError(const std::string& what, int exitCode = 2)
      : std::runtime_error(what), code_(exitCode) {}
  int ExitCode() const { return code_; }

 private:
  int code_;
};

class Console {
 public:
  using Args = std::vector<std::string>;
  struct Command {
    std::string name;
    std::string usage;  // e.g. "X Y"
    std::string help;
    /// Runs the command; throws ConsoleError on bad input.
    std::function<void(const Args&)> run;
  };

  Console(std::ostream& out, std::ostream& err);

  void Register(Command command);
  const std::vector<Command>& Commands() const { return commands_; }
  std::string HelpText() const;

  /// Appends commands from a script text (lines and ';'-separated parts). `origin` names it in messages.
  void Queue(const std::string& script, const std::string& origin = "exec");
  /// Appends the commands of a file; throws ConsoleError when it cannot be read.
  void QueueFile(const std::string& path);
  /// Reads standard input as commands (one line at a time, when the queue is empty).
  void SetReadStdin(bool read) { readStdin_ = read; }

  /// Called by the app shell before each frame: runs queued commands until one asks for frames to pass.
  /// Returns false when the program should end (quit, an error, or nothing left to read in headless mode).
  bool BeforeFrame();

  // For commands.
  /// Holds the queue for `frames` frames.
  void HoldFrames(int frames);
  /// Runs `step` before each of the next frames until it returns false (drags, taps).
  void HoldWhile(std::function<bool()> step);
  void Quit(int exitCode) { quitCode_ = exitCode; }
  std::optional<int> QuitCode() const { return quitCode_; }
  std::ostream& Out() { return out_; }
  /// Whether the queue ran dry with nothing more to read (the headless shell then ends).
  bool Exhausted() const { return exhausted_; }

 private:
  struct Pending {
    std::string text;
    std::string origin;
  };
  void RunOne(const Pending& p);
  /// Runs the held step once; a failure ends the run like a failing command. False after a failure.
  bool StepHold();
  static std::vector<std::string> Split(const std::string& line);
  bool PullStdin();

  std::ostream& out_;
  std::ostream& err_;
  std::vector<Command> commands_;
  std::vector<Pending> queue_;
  size_t next_ = 0;
  int holdFrames_ = 0;
  std::function<bool()> holdStep_;
  bool readStdin_ = false;
  bool exhausted_ = false;
  std::optional<int> quitCode_;
};

}  // namespace engine
