/*
 * Checks the pointer list THList, the string holders SString and NSString, and the string lists
 * THStringList and THEStringList. Refused calls are run through ListErrorOf, which turns the
 * EListError into its text, and the contents are often compared afterwards to show that the
 * refusal changed nothing. String lists are filled with Fill and read back with Lines. Sorting and
 * searching ignore case throughout, so many tests look up a text in another case than it was added
 * in.
 */
#include "base/lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kb {
namespace {

// Makes a recognisable entry out of a number. The pointers are compared but never followed.
// Numbering starts at 1 because P(0) would look like a nil entry.
void* P(intptr_t n) { return reinterpret_cast<void*>(n); }

// The text of the EListError that `action` throws, or "" when it throws none.
std::string ListErrorOf(const std::function<void()>& action) {
  // Another type of exception is not caught here and fails the test.
  try {
    action();
  } catch (const EListError& e) {
    return e.what();
  }
  return "";
}

// Reads through Get, so a text longer than 255 characters comes back cut even where the holder
// keeps all of it.
std::vector<std::string> Lines(const THStrings& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
  return lines;
}

// On a sorted list Add chooses the place, so the lines may end up in another order than given.
void Fill(THStrings& list, const std::vector<std::string>& lines) {
  for (const auto& line : lines) list.Add(line);
}

// ---------------------------------------------------------------------------------------------
// THList

TEST(THList, GrowsBy4Then8Then16) {
  // With the default delta the list grows by 4 up to 8, then by 8 to 16, and from there by 16 at a
  // time.
  THList list;
  std::vector<int> capacities;
  for (int i = 0; i < 64; ++i) {
    list.Add(P(i + 1));
    // Notes a capacity only when it differs from the last one, so 64 adds leave six values. The
    // 64th entry still fits into 64.
    if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 16, 32, 48, 64}));
}

TEST(THList, DeltaIsTheGrowthStep) {
  THList list;
  list.SetDelta(1024);
  list.Add(P(1));
  EXPECT_EQ(list.Capacity(), 1024);
  // Brings the count to 1025, one more than the first step holds, which adds a second step of
  // 1024.
  for (int i = 1; i < 1025; ++i) list.Add(P(i + 1));
  EXPECT_EQ(list.Capacity(), 2048);
}

TEST(THList, InsertAtCountAppendsAndBeyondIsRefused) {
  THList list;
  list.Add(P(1));
  // An index equal to Count is the one position past the end that Insert accepts.
  list.Insert(1, P(2));
  list.Insert(0, P(3));
  EXPECT_EQ(std::vector<void*>(list.begin(), list.end()), (std::vector<void*>{P(3), P(1), P(2)}));
  EXPECT_EQ(ListErrorOf([&] { list.Insert(4, P(9)); }), "List index out of bounds");
  EXPECT_EQ(list.Count(), 3);
}

TEST(THList, IndexErrors) {
  THList list;
  list.Add(P(1));
  list.Add(P(2));
  // The calls share one list, so the comparison after the loop covers them all. SetCapacity(1) is
  // refused because two entries are held.
  const std::function<void()> refused[] = {
      [&] { list.Get(-1); },           [&] { list.Get(2); },
      [&] { list.Put(2, P(5)); },      [&] { list.Delete(2); },
      [&] { list.Delete(-1); },        [&] { list.Exchange(0, 2); },
      [&] { list.Insert(-1, P(5)); },  [&] { list.SetCount(-1); },
      [&] { list.SetDelta(-1); },      [&] { list.SetCapacity(1); },
  };
  for (size_t i = 0; i < std::size(refused); ++i) EXPECT_EQ(ListErrorOf(refused[i]), "List index out of bounds") << i;
  EXPECT_EQ(std::vector<void*>(list.begin(), list.end()), (std::vector<void*>{P(1), P(2)}));
}

// Traced by number: 1 2 3 4 5 becomes 1 3 4 5 after the delete, 5 3 4 1 after the exchange and 5 7
// 4 1 after the put.
TEST(THList, DeleteExchangeAndPutMoveEntries) {
  THList list;
  for (int i = 1; i <= 5; ++i) list.Add(P(i));
  list.Delete(1);
  list.Exchange(0, 3);
  list.Put(1, P(7));
  EXPECT_EQ(std::vector<void*>(list.begin(), list.end()), (std::vector<void*>{P(5), P(7), P(4), P(1)}));
  EXPECT_EQ(list.IndexOf(P(4)), 2);
  EXPECT_EQ(list.IndexOf(P(2)), -1);
}

TEST(THList, SetCountYieldsNilEntries) {
  THList list;
  for (int i = 1; i <= 3; ++i) list.Add(P(i));
  list.SetCount(10);
  EXPECT_EQ(list.Count(), 10);
  for (int i = 3; i < 10; ++i) EXPECT_EQ(list.Get(i), nullptr) << i;
  // Shrinking and growing again goes over slots that held P(2) and P(3). They must read as nil,
  // not as the old entries.
  list.SetCount(1);
  list.SetCount(3);
  EXPECT_EQ(list.Get(1), nullptr);  // nothing left over from before
  EXPECT_EQ(list.Get(2), nullptr);
}

TEST(THList, SetCapacityKeepsEntriesAndZeroReleases) {
  THList list;
  list.Add(P(1));
  list.SetCapacity(100);
  EXPECT_EQ(list.Capacity(), 100);
  EXPECT_EQ(list.Get(0), P(1));
  // Clear gives back the storage as well as the entries.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

// Entries shift in both directions across a large list. After the delete, index i holds P(i + 2);
// the insert at 20000 pushes the later ones up by one, so from 20001 on index i holds P(i + 1)
// again.
TEST(THList, HoldsMoreThan16384Entries) {
  THList list;
  const int count = 40000;
  for (int i = 0; i < count; ++i) list.Add(P(i + 1));
  list.Delete(0);
  // A value that no other entry has.
  list.Insert(20000, P(-1));
  EXPECT_EQ(list.Count(), count);
  EXPECT_EQ(list.Get(0), P(2));
  EXPECT_EQ(list.Get(19999), P(20001));
  EXPECT_EQ(list.Get(20000), P(-1));
  EXPECT_EQ(list.Get(count - 1), P(count));
}

// ---------------------------------------------------------------------------------------------
// String holders

TEST(SString, CutsTo255AndPadsWithZeros) {
  // Text over 255 characters loses its end without an error.
  SString s(std::string(300, 'x'));
  EXPECT_EQ(s.Length(), 255);
  s.SetString("abc");
  s.SetLength(5);
  // The length is given because the literal alone would end at its first zero byte.
  EXPECT_EQ(s.GetString(), std::string("abc\0\0", 5));
  // GetPChar must end the text at the new length, though longer text was held before.
  s.SetLength(1);
  EXPECT_STREQ(s.GetPChar(), "a");
}

// The whole text is available through GetPChar alone; GetString returns its first 255 characters.
// The two setters are refused with different messages and leave the text as it was.
TEST(NSString, HoldsLongTextAndRefusesShortStringWrites) {
  const std::string longText(300, 'y');
  NSString s(longText.c_str());
  EXPECT_EQ(s.Length(), 300);
  EXPECT_EQ(std::string(s.GetPChar()), longText);
  EXPECT_EQ(s.GetString(), std::string(255, 'y'));
  EXPECT_EQ(ListErrorOf([&] { s.SetString("x"); }), "Invalid property value");
  EXPECT_EQ(ListErrorOf([&] { s.SetLength(2); }), "Property is read-only");
  EXPECT_EQ(s.Length(), 300);
  // A null pointer counts as empty text, and GetPChar still returns a string that can be read.
  NSString empty(nullptr);
  EXPECT_EQ(empty.Length(), 0);
  EXPECT_STREQ(empty.GetPChar(), "");
}

// ---------------------------------------------------------------------------------------------
// THStringList

TEST(THStringList, SortedDuplicatesModes) {
  // "APPLE" equals the "apple" at index 0. Ignore returns that index and keeps two items, Accept
  // returns 0 as well but holds three, and Error throws.
  struct Case {
    TDuplicates mode;
    int count;
    const char* error;
  };
  const Case cases[] = {
      {TDuplicates::Ignore, 2, ""},
      {TDuplicates::Accept, 3, ""},
      {TDuplicates::Error, 2, "String list does not allow duplicates"},
  };
  for (const auto& c : cases) {
    THStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.mode);
    EXPECT_EQ(list.Add("pear"), 0);
    EXPECT_EQ(list.Add("apple"), 0);
    int second = -1;
    EXPECT_EQ(ListErrorOf([&] { second = list.Add("APPLE"); }), c.error);
    EXPECT_EQ(list.Count(), c.count);
    // In Error mode the assignment never happened, so second still holds -1.
    if (c.mode != TDuplicates::Error) {
      EXPECT_EQ(second, 0);
    }
    EXPECT_EQ(list.Get(list.Count() - 1), "pear");
  }
}

// Ascending input is appended without a search; the last item still counts as a duplicate.
TEST(THStringList, SortedAscendingAddsAppendAndMeetTheLastAsADuplicate) {
  // "PEAR" meets "pear" at index 2. Ignore returns 2 and adds nothing. Accept adds it and returns
  // 2 as well, not 3, so accepted duplicates go before their equals.
  const struct Case {
    TDuplicates mode;
    int index;
    int count;
  } cases[] = {{TDuplicates::Ignore, 2, 3}, {TDuplicates::Accept, 2, 4}};
  for (const Case& c : cases) {
    THStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.mode);
    EXPECT_EQ(list.Add("apple"), 0);
    EXPECT_EQ(list.Add("banana"), 1);
    EXPECT_EQ(list.Add("pear"), 2);
    EXPECT_EQ(list.Add("PEAR"), c.index);
    EXPECT_EQ(list.Count(), c.count);
    // Smaller than the last item, so this one does need the search; it lands between "banana" and
    // "pear".
    EXPECT_EQ(list.Add("cherry"), 2);
    EXPECT_EQ(list.Get(0), "apple");
  }
}

// The underscore lies between the upper and lower case letters in ASCII. "_notes" comes last here;
// comparing in lower case by character code would put it first.
TEST(THStringList, SortedAddKeepsTheOrderOfLstrcmpi) {
  THStringList list;
  list.SetSorted(true);
  Fill(list, {"banana", "Apple", "_notes", "cherry", "apricot"});
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Apple", "apricot", "banana", "cherry", "_notes"}));
}

// On a miss the index is where the text would be inserted: "bb" gives 2, between "b" and "c", and
// "d" gives 3, the count.
TEST(THStringList, FindCases) {
  THStringList list;
  list.SetSorted(true);
  Fill(list, {"a", "b", "c"});
  struct Case {
    const char* s;
    bool found;
    int index;
  };
  const Case cases[] = {{"B", true, 1}, {"bb", false, 2}, {"a", true, 0}, {"", false, 0}, {"d", false, 3}};
  for (const auto& c : cases) {
    int index = 0;
    EXPECT_EQ(list.Find(c.s, index), c.found) << c.s;
    EXPECT_EQ(index, c.index) << c.s;
  }
}

// Gives the first item that starts with the prefix: "BAND" finds "band" at 2, not "bandana" at 3.
TEST(THStringList, FindPrefixCases) {
  THStringList list;
  list.SetSorted(true);
  Fill(list, {"apple", "banana", "band", "bandana", "cherry"});
  struct Case {
    const char* prefix;
    bool found;
    int index;
  };
  const Case cases[] = {{"ba", true, 1}, {"BAND", true, 2}, {"ch", true, 4}, {"a", true, 0}, {"bb", false, -1},
                        {"z", false, -1}};
  for (const auto& c : cases) {
    int index = 0;
    EXPECT_EQ(list.FindPrefix(c.prefix, index), c.found) << c.prefix;
    // The index after a miss is left unchecked; the -1 in those rows is a filler.
    if (c.found) {
      EXPECT_EQ(index, c.index) << c.prefix;
    }
  }
}

// The equal items fill indexes 1 to 4. A binary search may meet any of them first, so Find has to
// go back to the start of the run.
TEST(THStringList, FindWithAcceptedDuplicatesGivesTheFirstEqual) {
  THStringList list;
  list.SetSorted(true);
  list.SetDuplicates(TDuplicates::Accept);
  Fill(list, {"a", "b", "b", "b", "b", "c"});
  int index = 0;
  EXPECT_TRUE(list.Find("B", index));
  EXPECT_EQ(index, 1);
}

// The index passed in is also where the search starts: from 2, "BANANA" is found at 3 although
// "Banana" stands at 1. A start beyond the end, 7 with four items, finds nothing and is left
// unchanged.
TEST(THStringList, LinearSearchesSetTheIndexOnlyWhenFound) {
  THStringList list;
  Fill(list, {"cherry", "Banana", "apple", "banana"});
  int index = 2;
  EXPECT_TRUE(list.FindLinear("BANANA", index));
  EXPECT_EQ(index, 3);
  index = 1;
  EXPECT_TRUE(list.SearchPrefix("app", index));
  EXPECT_EQ(index, 2);
  index = 7;
  EXPECT_FALSE(list.Search("plum", index));
  EXPECT_EQ(index, 7);
  EXPECT_EQ(list.IndexOf("APPLE"), 2);
  EXPECT_EQ(list.IndexOf("plum"), -1);
}

TEST(THStringList, SortAndSetSorted) {
  THStringList list;
  Fill(list, {"pear", "Fig", "apple", "kiwi", "date", "Banana", "cherry"});
  // Only the addresses are used, as marks that show where each string went; the values are never
  // read.
  int objects[7];
  for (int i = 0; i < 7; ++i) list.PutObject(i, &objects[i]);
  // Turning sorting on puts the items already present in order: "apple" goes from 2 to 0 and
  // "pear" from 0 to 6.
  list.SetSorted(true);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"apple", "Banana", "cherry", "date", "Fig", "kiwi", "pear"}));
  EXPECT_EQ(list.GetObject(0), &objects[2]);  // objects travel with their strings
  EXPECT_EQ(list.GetObject(6), &objects[0]);
  EXPECT_EQ(list.IndexOf("KIWI"), 5);
}

// The refusal comes after OnChanging has run, so a handler cannot count on an OnChange following
// each OnChanging.
TEST(THStringList, ChangesToASortedListAreRefusedAfterOnChanging) {
  const std::function<void(THStringList&)> refused[] = {
      [](THStringList& l) { l.Insert(0, "zz"); },
      [](THStringList& l) { l.InsertPChar(1, "zz"); },
      [](THStringList& l) { l.Put(0, "zz"); },
      [](THStringList& l) { l.PutPChar(0, "zz"); },
      [](THStringList& l) { l.Move(0, 2); },
  };
  for (size_t i = 0; i < std::size(refused); ++i) {
    THStringList list;
    list.SetSorted(true);
    Fill(list, {"a", "b", "c"});
    int changing = 0, changed = 0;
    // The handlers are set after Fill so that the adds are not counted.
    list.OnChanging = [&] { ++changing; };
    list.OnChange = [&] { ++changed; };
    EXPECT_EQ(ListErrorOf([&] { refused[i](list); }), "Operation not allowed on sorted string list") << i;
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "c"})) << i;
    EXPECT_EQ(changing, 1) << i;
    EXPECT_EQ(changed, 0) << i;
  }
}

TEST(THStringList, EveryChangeIsAnnouncedBeforeAndAfter) {
  THStringList list;
  std::string log;
  list.OnChanging = [&] { log += "<"; };
  list.OnChange = [&] { log += ">"; };
  list.Add("a");
  list.Add("b");
  list.Exchange(0, 1);
  list.Delete(0);
  list.PutObject(0, nullptr);
  list.Clear();
  list.Clear();  // empty: no change
  // Six pairs: two adds, the exchange, the delete, the object put and the first Clear.
  EXPECT_EQ(log, "<><><><><><>");
  log.clear();
  // Replacing all lines is announced once, not once for each line.
  list.SetText("x\ny\nz");  // one update
  EXPECT_EQ(log, "<>");
}

// The list holds two items. The target of Move must be an existing index, so Move(0, 2) is
// refused.
TEST(THStringList, IndexErrorsLeaveTheListAlone) {
  THStringList list;
  Fill(list, {"a", "b"});
  const std::function<void()> refused[] = {
      [&] { list.Get(2); },          [&] { list.GetObject(-1); },   [&] { list.GetPChar(2); },
      [&] { list.Put(2, "x"); },     [&] { list.PutObject(2, nullptr); },
      [&] { list.Insert(3, "x"); },  [&] { list.Delete(2); },       [&] { list.Exchange(0, 2); },
      [&] { list.Move(0, 2); },      [&] { list.Move(-1, 0); },
  };
  for (size_t i = 0; i < std::size(refused); ++i) EXPECT_EQ(ListErrorOf(refused[i]), "List index out of bounds") << i;
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b"}));
}

// The order goes from x y z to y z x by the move and to z y x by the exchange. Put replaces the
// string and leaves the object in place.
TEST(THStringList, MoveExchangeAndPutKeepObjects) {
  THStringList list;
  int x = 0, y = 0, z = 0;
  list.AddObject("x", &x);
  list.AddObject("y", &y);
  list.AddObject("z", &z);
  list.Move(0, 2);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"y", "z", "x"}));
  EXPECT_EQ(list.GetObject(2), &x);
  list.Exchange(0, 1);
  EXPECT_EQ(list.GetObject(0), &z);
  list.Put(0, "zed");
  EXPECT_EQ(list.Get(0), "zed");
  EXPECT_EQ(list.GetObject(0), &z);
  EXPECT_EQ(list.IndexOfObject(&y), 1);
}

// THStringList cuts in both ways of adding, with std::string and with a C string.
TEST(THStringList, StringsAreCutTo255) {
  THStringList list;
  list.Add(std::string(300, 'a'));
  list.AddPChar(std::string(300, 'b').c_str());
  EXPECT_EQ(list.Get(0).size(), 255u);
  EXPECT_EQ(std::string(list.GetPChar(1)).size(), 255u);
}

TEST(THStringList, SetTextSplitsAtEveryLineEnd) {
  // CR LF, a lone CR and a lone LF each end a line, and one at the very end adds no empty line. A
  // zero byte or 0x1A ends the whole text. An overlong line is cut to 255 characters; its rest
  // does not become another line.
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR is two line ends
      {"", {}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},
      {"a\nb\x1A" "c", {"a", "b"}},
      {"x\n" + std::string(300, 'z') + "\ny", {"x", std::string(255, 'z'), "y"}},
  };
  for (const auto& c : cases) {
    THStringList list;
    // SetText replaces the contents, so this must be gone in each row, also after empty text.
    list.Add("old");
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << c.text;
  }
}

// The last line gets its CR LF too, while an empty list gives no bytes at all.
TEST(THStringList, GetText) {
  THStringList list;
  EXPECT_EQ(list.GetText(), "");
  Fill(list, {"a", "", "b"});
  EXPECT_EQ(list.GetText(), "a\r\n\r\nb\r\n");
}

// A line that does not fit is skipped, but a shorter one after it is still taken.
TEST(THStringList, GetTextLeavesOutLinesBeyond65520Bytes) {
  THStringList list;
  list.SetDelta(1024);
  const std::string line(253, 'q');  // 255 bytes with CR LF
  for (int i = 0; i < 256; ++i) list.Add(line);  // 65280 bytes
  list.Add(std::string(250, 'r'));               // would end at 65532 bytes: left out
  list.Add(std::string(200, 's'));               // ends at 65482 bytes
  const std::string text = list.GetText();
  EXPECT_EQ(text.size(), 65482u);
  // The three kinds of line use different letters, so a search for one shows whether it was
  // written.
  EXPECT_EQ(text.find('r'), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "ss\r\n");
}

TEST(THStringList, StreamsRoundTrip) {
  THStringList list;
  // About 20 KB of text, so loading needs several 4096-byte pieces.
  for (int i = 0; i < 2000; ++i) list.Add("line " + std::to_string(i));
  std::stringstream stream;
  list.SaveToStream(stream);
  EXPECT_EQ(stream.str().substr(0, 16), "line 0\r\nline 1\r\n");
  THStringList copy;
  copy.LoadFromStream(stream);
  // Reading up to the end must not leave the stream marked as failed.
  EXPECT_FALSE(stream.fail());
  EXPECT_EQ(Lines(copy), Lines(list));
}

TEST(THStringList, LoadFromStreamReadsLinesAcrossPieces) {
  // A CR LF split between two 4096-byte pieces is one line end.
  const std::string first(4095, 'a');
  // The CR is byte 4096 and the LF opens the next piece. The line of 4096 characters is just
  // accepted; one more is refused in the next test. What follows 0x1A is dropped.
  std::stringstream stream(first + "\r\nb\rc\n" + std::string(4096, 'd') + "\x1A" "ignored");
  THStringList list;
  list.LoadFromStream(stream);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{std::string(255, 'a'), "b", "c", std::string(255, 'd')}));
}

TEST(THStringList, LoadFromStreamRefusesALineLongerThanItsBuffer) {
  THStringList list;
  Fill(list, {"kept"});
  std::stringstream stream("a\r\n" + std::string(4097, 'x') + "\r\nb\r\n");
  EXPECT_EQ(ListErrorOf([&] { list.LoadFromStream(stream); }), "Line too long");
  // The short line "a" was read before the failure, but it must not show up, and the old contents
  // must stay.
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"kept"}));
}

TEST(THStringList, AssignAndAddStringsCopyStringsAndObjects) {
  THStringList source;
  int a = 0, b = 0;
  source.AddObject("a", &a);
  source.AddObject("b", &b);
  THStringList target;
  target.Add("old");
  int changes = 0;
  target.OnChange = [&] { ++changes; };
  target.Assign(source);
  EXPECT_EQ(Lines(target), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(target.GetObject(1), &b);
  // Clearing and copying count as one change.
  EXPECT_EQ(changes, 1);
  // The list grows while it is its own source, so the copy must stop at the two items it had at
  // the start.
  target.AddStrings(target);
  EXPECT_EQ(Lines(target), (std::vector<std::string>{"a", "b", "a", "b"}));
  // Clearing the target first would lose the source as well.
  target.Assign(target);
  EXPECT_EQ(target.Count(), 4);
}

// Only the outermost pair is announced: OnChanging at the first BeginUpdate, OnChange at the
// EndUpdate that matches it. The Add in between announces nothing of its own.
TEST(THStringList, UpdatesNest) {
  THStringList list;
  int changing = 0, changed = 0;
  list.OnChanging = [&] { ++changing; };
  list.OnChange = [&] { ++changed; };
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("a");
  list.EndUpdate();
  EXPECT_EQ(changed, 0);
  list.EndUpdate();
  list.EndUpdate();  // unmatched: ignored
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  // The count must not drop below zero, or the next BeginUpdate would not start from zero.
  EXPECT_EQ(list.UpdateCount(), 0);
}

// The first loop leaves out 20 items in ascending order; the second adds them from the highest
// down, so they are inserted inside a long list. Starting at 100000 keeps the numbers at six
// digits, so text order equals number order.
TEST(THStringList, HoldsMoreThan16384Strings) {
  THStringList list;
  list.SetSorted(true);
  for (int i = 0; i < 20000; ++i)
    if (i % 1000 != 500) list.Add("item " + std::to_string(100000 + i));
  for (int i = 19500; i > 0; i -= 1000) list.Add("item " + std::to_string(100000 + i));
  EXPECT_EQ(list.Count(), 20000);
  EXPECT_EQ(list.Get(0), "item 100000");
  EXPECT_EQ(list.IndexOf("ITEM 117000"), 17000);
}

// ---------------------------------------------------------------------------------------------
// THEStringList

TEST(THEStringList, NullTerminatedHoldersKeepLongTexts) {
  THEStringList list;
  // Set before the first item is added, so that the texts are held at full length.
  list.SetShortStrings(false);
  const std::string longText(400, 'n');
  EXPECT_EQ(list.AddPChar(longText.c_str()), 0);
  EXPECT_EQ(std::string(list.GetPChar(0)), longText);
  // The same item read through Get is cut, though the holder keeps 400 characters.
  EXPECT_EQ(list.Get(0), std::string(255, 'n'));
  list.Add("x");
  list.PutPChar(1, longText.c_str());
  EXPECT_EQ(std::string(list.GetPChar(1)).size(), 400u);
  // Moving an item must not pass it through a 255-character string.
  list.Move(1, 0);
  EXPECT_EQ(std::string(list.GetPChar(0)).size(), 400u);
}

// Short holders are the default, as nothing is set here.
TEST(THEStringList, ShortHoldersCutTo255) {
  THEStringList list;
  list.AddPChar(std::string(400, 's').c_str());
  EXPECT_EQ(std::string(list.GetPChar(0)).size(), 255u);
}

// The index returned is that of the sorted position, not of the end: "kiwi" goes between "Apple"
// and "melon" and gives 1. The ignored "KIWI" gives the index of the item already there.
TEST(THEStringList, AddPCharOnASortedListReturnsWhereTheItemLanded) {
  THEStringList list;
  list.SetShortStrings(false);
  list.SetSorted(true);
  EXPECT_EQ(list.AddPChar("melon"), 0);
  EXPECT_EQ(list.AddPChar("Apple"), 0);
  EXPECT_EQ(list.AddPChar("kiwi"), 1);
  EXPECT_EQ(list.AddPChar("zucchini"), 3);
  EXPECT_EQ(list.AddPChar("KIWI"), 1);  // Duplicates Ignore
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Apple", "kiwi", "melon", "zucchini"}));
  int index = 0;
  EXPECT_TRUE(list.SearchPrefix("me", index));
  EXPECT_EQ(index, 2);
}

}  // namespace
}  // namespace kb
