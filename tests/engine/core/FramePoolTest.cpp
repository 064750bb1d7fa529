// The frame pool: blocks of one size class, handed out from slabs, never overlap, keep the default new
// alignment, and come back for reuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/FramePool.h"

namespace engine::test {
namespace {

TEST(FramePoolTest, BlocksAcrossSeveralSlabsAreDistinctAlignedAndReused) {
  for (const std::size_t size : {std::size_t{24}, std::size_t{200}, FramePool::kLargest}) {
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 50; ++i) {  // more than one slab's worth
      auto* p = static_cast<unsigned char*>(FramePool::Allocate(size));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << size;
      std::memset(p, i, size);
      blocks.push_back(p);
    }
    for (int i = 0; i < 50; ++i)
      ASSERT_TRUE(std::all_of(blocks[i], blocks[i] + size, [i](unsigned char b) { return b == i; }))
          << "block " << i << " of " << size << " bytes was overwritten by another";
    for (unsigned char* p : blocks) FramePool::Free(p, size);
#if !defined(__SANITIZE_ADDRESS__)
    std::set<unsigned char*> again;
    for (int i = 0; i < 50; ++i) again.insert(static_cast<unsigned char*>(FramePool::Allocate(size)));
    EXPECT_EQ(again, std::set<unsigned char*>(blocks.begin(), blocks.end()))
        << "freed blocks are reused first";
    for (unsigned char* p : again) FramePool::Free(p, size);
#endif
  }
}

}  // namespace
}  // namespace engine::test
