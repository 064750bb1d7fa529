/*
 * Checks how a ResourceStore turns a resource path, normally written without an extension, into a
 * file, bytes, text or parsed JSON. Small files are written into a scratch folder and the store is
 * rooted there; the resolution table uses a new folder and store per row, so one row's files
 * cannot answer another's. Failures must arrive as ResourceError, and several are matched on their
 * message, so changing the wording breaks tests here. The last test looks at the shared instance
 * instead of the fixture's store.
 */
#include "engine/resources/ResourceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestComponents.h"

namespace qvtest {
namespace {

class ResourceStoreTest : public ::testing::Test {
 protected:
  // The scratch folder takes the running test's name. gtest constructs the fixture while that test
  // is current, so current_test_info() is not null here.
  ResourceStoreTest()
      : assets_(::testing::UnitTest::GetInstance()->current_test_info()->name()), store_(assets_.Root()) {}
  // Must stay above store_: members are initialised in declaration order, and store_ is built from
  // assets_.Root().
  ScratchAssets assets_;
  ResourceStore store_;
};

struct ResolutionCase {
  std::vector<std::string> files;  // present under the root
  std::string path;
  std::string expected;  // relative name found, "" for none
};

TEST_F(ResourceStoreTest, ResolvesExtensionsInTheFixedOrder) {
  // The first seven rows each set neighbours in the search order against each other. Together they
  // fix it as .json, .xml, .txt, .bytes, .png, .wav, .ogg and then the bare name.
  const std::vector<ResolutionCase> cases = {
      {{"Configs/data.json", "Configs/data.xml", "Configs/data"}, "Configs/data", "Configs/data.json"},
      {{"Configs/Level.xml", "Configs/Level.txt"}, "Configs/Level", "Configs/Level.xml"},
      {{"Configs/language.txt", "Configs/language.bytes"}, "Configs/language", "Configs/language.txt"},
      {{"Maps/x.bytes", "Maps/x.png"}, "Maps/x", "Maps/x.bytes"},
      {{"Texture/Skins/1000/1000001001.png", "Texture/Skins/1000/1000001001.wav"},
       "Texture/Skins/1000/1000001001",
       "Texture/Skins/1000/1000001001.png"},
      {{"Audios/Audio/GameJump.wav", "Audios/Audio/GameJump.ogg"},
       "Audios/Audio/GameJump",
       "Audios/Audio/GameJump.wav"},
      {{"Audios/Music/GameMain.ogg", "Audios/Music/GameMain"},
       "Audios/Music/GameMain",
       "Audios/Music/GameMain.ogg"},
      {{"Map1/shape1"}, "Map1/shape1", "Map1/shape1"},
      // A path written with its extension still finds the file (the "as written" try comes last).
      {{"Configs/notes.txt"}, "Configs/notes.txt", "Configs/notes.txt"},
      {{"Maps/12.json"}, "Maps/13", ""},
      // A folder is not a resource.
      {{"Prefab/Ui/Inner/file.json"}, "Prefab/Ui/Inner", ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    ScratchAssets scratch("resolve" + std::to_string(i));
    for (const auto& f : c.files) scratch.Write(f, "x");
    ResourceStore store(scratch.Root());
    auto found = store.Resolve(c.path);
    SCOPED_TRACE(c.path);
    // An empty expectation marks a miss, where the lookups report nothing but a read throws.
    if (c.expected.empty()) {
      EXPECT_FALSE(found.has_value());
      EXPECT_FALSE(store.Exists(c.path));
      EXPECT_THROW(store.ReadBytes(c.path), ResourceError);
    } else {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(found->relativeName, c.expected);
      EXPECT_EQ(found->path, scratch.Root() / c.expected);
      EXPECT_TRUE(store.Exists(c.path));
    }
  }
}

TEST_F(ResourceStoreTest, RejectsPathsThatLeaveTheRoot) {
  // A file outside the root that an escaping path would reach.
  assets_.Write("inside/secret.txt", "s");
  // The ban on ".." applies to the requested path, not to the root: this root steps back to the
  // scratch folder and still works in the last check.
  ResourceStore nested(assets_.Root() / "inside" / "..");
  const char* bad[] = {"../secret",
                       "Maps/../../etc/passwd",
                       "/etc/passwd",
                       "Maps\\12",
                       "..",
                       "Maps//12",
                       "./Maps/12",
                       "Maps/12/",
                       ""};
  for (const char* p : bad) {
    SCOPED_TRACE(p);
    try {
      // Even this yes/no query throws on a malformed path, so a bad path is never mistaken for an
      // absent file.
      store_.Exists(p);
      ADD_FAILURE() << "accepted";
    } catch (const ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find("invalid resource path"), std::string::npos) << e.what();
    }
    EXPECT_THROW(store_.ReadText(p), ResourceError);
  }
  EXPECT_TRUE(nested.Exists("inside/secret"));
}

TEST_F(ResourceStoreTest, ReadsTextWithoutByteOrderMarkAndRejectsInvalidUtf8) {
  assets_.Write("Configs/language.txt", "\xEF\xBB\xBFkey=开始\n");
  EXPECT_EQ(store_.ReadText("Configs/language"), "key=开始\n");
  // 0xC3 opens a two-byte sequence, but "(" cannot continue it. The message gives the offset of
  // the opening byte: "ok" fills bytes 0 and 1, hence byte 2.
  assets_.Write("Configs/broken.txt", "ok\xC3(");
  try {
    store_.ReadText("Configs/broken");
    ADD_FAILURE() << "accepted invalid UTF-8";
  } catch (const ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("Configs/broken.txt: not valid UTF-8 text (byte 2)"),
              std::string::npos)
        << e.what();
  }
  // Overlong encoding of '/' and an unpaired surrogate.
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80"}) {
    // Both have well-formed lead and continuation bits, so only the decoded values give them away:
    // 0x2F in two bytes, and U+D800.
    assets_.Write("Configs/bad.txt", bad);
    EXPECT_THROW(store_.ReadText("Configs/bad"), ResourceError);
  }
}

TEST_F(ResourceStoreTest, ReadsBytesExactly) {
  // The length is explicit because the data contains a zero byte; without it the string would end
  // after eight bytes.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
  assets_.Write("Texture/a.png", bytes);
  const auto read = store_.ReadBytes("Texture/a");
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
}

TEST_F(ResourceStoreTest, CachesParsedJsonUntilCleared) {
  assets_.Write("Configs/data.json", R"({"a": 1})");
  auto first = store_.LoadJson("Configs/data");
  EXPECT_EQ(first->relativeName, "Configs/data.json");
  EXPECT_EQ(first->value["a"], 1);
  assets_.Write("Configs/data.json", R"({"a": 2})");
  // The file now says 2, yet the same document comes back: the cache does not notice changes on
  // disk.
  EXPECT_EQ(store_.LoadJson("Configs/data").get(), first.get());
  store_.ClearCache();
  auto second = store_.LoadJson("Configs/data");
  EXPECT_EQ(second->value["a"], 2);
  EXPECT_EQ(first->value["a"], 1);  // documents already handed out stay valid
}

TEST_F(ResourceStoreTest, MalformedJsonNamesFileLineAndColumn) {
  // On the third line the stray brace follows two spaces, the quoted key, a colon and a space,
  // which puts it in column 8.
  assets_.Write("Configs/data.json", "{\n  \"a\": 1,\n  \"b\": }\n");
  try {
    store_.LoadJson("Configs/data");
    ADD_FAILURE() << "parsed";
  } catch (const ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("Configs/data.json: line 3, column 8: malformed JSON"),
              std::string::npos)
        << e.what();
  }
  // A failed parse leaves no cache entry behind.
  EXPECT_EQ(store_.CachedCount(), 0u);
}

TEST_F(ResourceStoreTest, RootComesFromSetRootAndMustBeAFolder) {
  EXPECT_THROW(store_.SetRoot(assets_.Root() / "missing"), ResourceError);
  assets_.Write("other/Maps/1.json", "{}");
  store_.SetRoot(assets_.Root() / "other");
  EXPECT_TRUE(store_.Exists("Maps/1"));
}

TEST(ResourceStoreInstance, StartsAtTheAssetsFolderFromTheEnvironment) {
  const char* env = std::getenv("QV_ASSETS");
  // An empty variable counts as unset. The instance is shared by the whole process, so a test that
  // moved its root earlier would upset this comparison.
  const std::filesystem::path expected = env && *env ? env : "assets";
  EXPECT_EQ(ResourceStore::Instance().Root(), expected);
  EXPECT_EQ(&ResourceStore::Instance(), &ResourceStore::Instance());
}

}  // namespace
}  // namespace qvtest
