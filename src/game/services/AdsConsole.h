#pragma once
// The console's "ads" command for the rewarded-video stand-in. `args` are the words after "ads":
//   ads | ads state          the setting, whether a video is ready or showing, the queue and the counters
//   ads ready                the ready setting
//   ads ready always|never|RATE   sets it (RATE a fill rate 0..1)
//   ads show                 shows a video through AdPlayerManager with no reward action (counted)
//   ads close                closes the video on screen early (no reward)
//   ads finish               lets the clip finish now (the reward is paid)
//   ads clip SECONDS         length of the next clips
// Returns the text to print; throws std::invalid_argument on bad input.
#include <string>
#include <vector>

class AdsConsole {
 public:
  static std::string Run(const std::vector<std::string>& args);
  static std::string Usage();
};
