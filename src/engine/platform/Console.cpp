/*
 * Turns script text into queued commands and runs them between frames. Queue splits text into
 * pending parts, BeforeFrame takes them one by one, and RunOne splits each into words and calls
 * the registered command. Commands steer the loop through shared state: holdFrames_ and holdStep_
 * make BeforeFrame return so that frames can pass, and quitCode_ stops it for good.
 */
#include "engine/platform/Console.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Check.h"

namespace engine {

Console::Console(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

void Console::Register(Command command) {
  for (const auto& c : commands_)
    QV_CHECK(c.name != command.name, "console command '{}' registered twice", command.name);
  commands_.push_back(std::move(command));
}

std::string Console::HelpText() const {
  std::ostringstream s;
  size_t width = 0;
  // The widest name plus usage sets the column, so the help texts line up; the 1 is the space
  // between the two.
  for (const auto& c : commands_) width = std::max(width, c.name.size() + 1 + c.usage.size());
  for (const auto& c : commands_) {
    std::string head = c.usage.empty() ? c.name : c.name + " " + c.usage;
    s << "  " << head << std::string(width - head.size() + 2, ' ') << c.help << "\n";
  }
  return s.str();
}

// Quotes protect both '#' and ';' and stay in the text, because Split needs them later. The line
// a; b "x;y" # z yields two commands, a and b "x;y". Quote state starts afresh on each line, so a
// quoted text cannot span lines.
void Console::Queue(const std::string& script, const std::string& origin) {
  std::istringstream in(script);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // A '#' outside quotes starts a comment.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == '#' && !quoted) {
        line.resize(i);
        break;
      }
    }
    std::string part;
    quoted = false;
    auto flush = [&] {
      if (part.find_first_not_of(" \t\r") != std::string::npos)
        queue_.push_back({part, origin + ":" + std::to_string(lineNo)});
      part.clear();
    };
    for (char ch : line) {
      if (ch == '"') quoted = !quoted;
      if (ch == ';' && !quoted)
        flush();
      else
        part += ch;
    }
    flush();
  }
  // New text means the queue may have work again, even if it had run dry before.
  exhausted_ = false;
}

void Console::QueueFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ConsoleError("cannot read the script " + path);
  std::stringstream s;
  s << in.rdbuf();
  Queue(s.str(), path);
}

// Quotes join rather than delimit: a"b c"d is the single word ab cd. The flag any records that a
// word has begun, so "" gives an empty argument while a run of blanks gives none.
std::vector<std::string> Console::Split(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char ch : line) {
    if (ch == '"') {
      quoted = !quoted;
      any = true;
      continue;
    }
    if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
      continue;
    }
    word += ch;
    any = true;
  }
  if (quoted) throw ConsoleError("unclosed quote in: " + line);
  if (any) words.push_back(word);
  return words;
}

void Console::HoldFrames(int frames) {
  // Overlapping requests do not add up: holds of 5 and 3 frames give 5.
  holdFrames_ = std::max(holdFrames_, frames);
}
void Console::HoldWhile(std::function<bool()> step) {
  holdStep_ = std::move(step);
}

bool Console::PullStdin() {
  if (!readStdin_) return false;
  std::string line;
  // Waits for a line to arrive, and the frame loop waits with it. At end of input, reading is
  // switched off so that later frames don't try again.
  if (!std::getline(std::cin, line)) {
    readStdin_ = false;
    return false;
  }
  Queue(line, "stdin");
  return true;
}

void Console::RunOne(const Pending& p) {
  Args words;
  try {
    words = Split(p.text);
  } catch (const ConsoleError& e) {
    err_ << "error: " << p.origin << ": " << e.what() << std::endl;
    quitCode_ = e.ExitCode();
    return;
  }
  if (words.empty()) return;
  const std::string name = words.front();
  Args args(words.begin() + 1, words.end());
  auto it =
      std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
  if (it == commands_.end()) {
    err_ << "error: " << p.origin << ": unknown command '" << name << "' (try 'help')" << std::endl;
    quitCode_ = 2;
    return;
  }
  try {
    it->run(args);
  } catch (const ConsoleError& e) {
    err_ << "error: " << name << ": " << e.what() << std::endl;
    quitCode_ = e.ExitCode();
  } catch (const std::exception& e) {
    err_ << "error: " << name << ": " << e.what() << std::endl;
    quitCode_ = 1;
  }
}

bool Console::StepHold() {
  try {
    // When the step reports that it is done, the hold ends but the frame still runs, so input from
    // the last step is seen before the next command.
    if (!holdStep_()) holdStep_ = nullptr;
  } catch (const ConsoleError& e) {
    err_ << "error: " << e.what() << std::endl;
    quitCode_ = e.ExitCode();
    holdStep_ = nullptr;
  } catch (const std::exception& e) {
    err_ << "error: " << e.what() << std::endl;
    quitCode_ = 1;
    holdStep_ = nullptr;
  }
  return !quitCode_;
}

// A held step goes before held frames, and both go before the queue. HoldFrames(3) lets three
// frames pass: the call that ran the command counts the first, and the next two calls count the
// others.
bool Console::BeforeFrame() {
  if (quitCode_) return false;
  if (holdStep_) return StepHold();
  if (holdFrames_ > 0) {
    --holdFrames_;
    return true;
  }
  while (!quitCode_) {
    if (next_ >= queue_.size()) {
      queue_.clear();
      next_ = 0;
      if (!PullStdin()) {
        // Nothing left to run is not a reason to quit here: the frame goes ahead and the shell
        // reads Exhausted() to decide.
        exhausted_ = true;
        return true;
      }
      continue;
    }
    // Taken as a copy, because the command may call Queue, which can reallocate queue_ while
    // RunOne still uses the text.
    Pending p = queue_[next_++];
    RunOne(p);
    if (holdStep_) return StepHold();
    if (holdFrames_ > 0) {
      --holdFrames_;
      return !quitCode_;
    }
  }
  return false;
}

}  // namespace engine
