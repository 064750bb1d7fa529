#pragma once
// A list lent out while hooks run (which may queue into the live list or borrow again) and handed back after,
// so that its storage is kept from use to use: TakeSpare hands out the spare emptied, GiveBack keeps the
// bigger of the two. A nested take meanwhile gets an empty list and grows its own.
#include <vector>

namespace engine {

template <class T>
std::vector<T> TakeSpare(std::vector<T>& spare) {
  std::vector<T> out;
  out.swap(spare);
  out.clear();
  return out;
}

template <class T>
void GiveBack(std::vector<T>& spare, std::vector<T>& used) {
  used.clear();
  if (used.capacity() > spare.capacity()) spare.swap(used);
}

}  // namespace engine
