#pragma once
// PersonInfo: the computer runners' record of one level, one line of "Configs/data".
// Only ID and Speed are read by the game: Speed is the foster level (0..39) the race AI applies to both
// its speed and its jump. Role (a role family 1..8 the level's runners lean to), skin (a skin index) and
// Mass are kept in the content for the designers and read by nobody.
struct PersonInfo {
  int ID = 0;  // level id
  int Role = 0;
  int skin = 0;
  float Speed = 0;
  float Mass = 0;
};
