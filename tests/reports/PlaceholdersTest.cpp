#include "reports/Placeholders.h"

#include <gtest/gtest.h>

#include <random>

namespace qvx {
namespace {

struct Name {
  const char16_t* name;
  const char16_t* value;
};

PlaceholderTable tableOf(const std::vector<Name>& names) {
  PlaceholderTable table;
  for (const Name& n : names) table.add(n.name, {});
  table.finish();
  return table;
}

PlaceholderValue valuesOf(const std::vector<Name>& names, const PlaceholderTable& table) {
  return [&names, &table](size_t index, std::u16string& out) {
    for (const Name& n : names) {
      if (table.name(index) == n.name) {
        out = n.value;
        return;
      }
    }
  };
}

// Names in their replacement order; some values are empty, carry underscores or
// spell other names, so replacements can form and destroy names.
const std::vector<Name> kNames = {
    {u"__B__", u"b"},          {u"__A__", u"_"},         {u"__C_D__", u""},
    {u"__E__", u"__B__"},      {u"__F__", u"__G"},       {u"__G__", u"g"},
    {u"__H__", u"_H_"},        {u"__X_Y__", u"xy"},      {u"__NTOTAL__", u"N"},
    {u"__NTOTAL_X__", u"NX"},  {u"__Q__", u"__Q__"},     {u"__LAST__", u"Z"},
};

TEST(PlaceholderSubstitution, MatchesNameAfterNameReplacement) {
  const PlaceholderTable table = tableOf(kNames);
  const PlaceholderValue value = valuesOf(kNames, table);
  const std::vector<std::u16string> texts = {
      u"plain text without names",
      u"__A__ and __B__ and __A__",
      u"__A__B__",            // the later name overlaps the earlier one
      u"__B__A__",            // the earlier name overlaps the later one
      u"___B__ and __B___",   // extra underscores around a name
      u"__G__C_D____",        // an empty value joins underscores
      u"__NTOTAL__C_D___X__", // an empty value forms a longer name
      u"__E__",               // a value spelling an earlier name stays
      u"__F____ and __F__",   // a value forming a later name
      u"__H__H__",            // value with underscores next to underscores
      u"__Q__ __q__ __Q_",    // self-spelling value; lower case; unclosed
      u"__LAST__",
      u"",
      u"__",
      u"____",
  };
  for (const std::u16string& text : texts) {
    std::u16string fast = text;
    std::u16string plain = text;
    const size_t fastCount = substitutePlaceholders(fast, table, value);
    const size_t plainCount = substitutePlaceholdersPlain(plain, table, value);
    EXPECT_EQ(fast, plain) << std::string(text.begin(), text.end());
    EXPECT_EQ(fastCount, plainCount) << std::string(text.begin(), text.end());
  }
}

TEST(PlaceholderSubstitution, MatchesOnRandomTexts) {
  const PlaceholderTable table = tableOf(kNames);
  const PlaceholderValue value = valuesOf(kNames, table);
  // Texts built from name fragments and underscores, where replacements interact most.
  const std::vector<std::u16string> pieces = {u"__", u"_", u"A", u"B", u"C_D", u"E", u"F",
                                              u"G", u"H", u"X_Y", u"NTOTAL", u"_X", u"Q",
                                              u" ", u"LAST", u"q"};
  std::mt19937 random(20261216);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    std::u16string fast = text;
    std::u16string plain = text;
    substitutePlaceholders(fast, table, value);
    substitutePlaceholdersPlain(plain, table, value);
    ASSERT_EQ(fast, plain) << std::string(text.begin(), text.end());
  }
}

// A template filled once must give what the name-by-name replacement gives for a copy.
::testing::AssertionResult fillsAsPlain(const std::u16string& text, const PlaceholderTable& table,
                                        const PlaceholderValue& value) {
  const PlaceholderTemplate row(text, table);
  std::u16string filled = u"head:";
  row.appendFilled(value, filled);
  std::u16string plain = text;
  substitutePlaceholdersPlain(plain, table, value);
  if (filled == u"head:" + plain) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "text \"" << std::string(text.begin(), text.end()) << "\" filled as \""
                                       << std::string(filled.begin(), filled.end()) << "\"";
}

TEST(PlaceholderTemplate, FillsAsTheNameByNameReplacement) {
  const PlaceholderTable table = tableOf(kNames);
  const PlaceholderValue value = valuesOf(kNames, table);
  struct Case {
    std::u16string text;
    bool apart;
  };
  const Case cases[] = {
      {u"<td>__A__</td><td>__B__</td>", true},
      {u"__G__,__X_Y__,__G__", true},          // a name twice, at both ends of the text
      {u"x __C_D__ y", true},                  // an empty value
      {u"(__E__) (__F__)", true},              // values holding "__" go name by name
      {u"[__F__]__G__]", true},                // ... here one that would form a name
      {u"__A__B__", false},                    // two names share underscores
      {u"__A____B__", false},                  // two names touch
      {u"X__A__", false},                      // a name character before a name
      {u"__NTOTAL__C_D___X__", false},         // an empty value would form a longer name
      {u"no names at all", true},
      {u"", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceholderTemplate(c.text, table).namesStandApart(), c.apart) << std::string(c.text.begin(), c.text.end());
    EXPECT_TRUE(fillsAsPlain(c.text, table, value));
  }
}

TEST(PlaceholderTemplate, FillsAsTheNameByNameReplacementOnRandomTexts) {
  const PlaceholderTable table = tableOf(kNames);
  const PlaceholderValue value = valuesOf(kNames, table);
  // Name fragments, underscores and characters no name holds, so that both kinds of fill occur.
  const std::vector<std::u16string> pieces = {u"__", u"_", u"A", u"B", u"C_D", u"E", u"F", u"G", u"H",
                                              u"X_Y", u"NTOTAL", u"_X", u"Q", u" ", u"<", u",", u"q"};
  std::mt19937 random(1216);
  int apart = 0;
  for (int round = 0; round < 5000; ++round) {
    std::u16string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    if (PlaceholderTemplate(text, table).namesStandApart()) ++apart;
    ASSERT_TRUE(fillsAsPlain(text, table, value));
  }
  EXPECT_GT(apart, 1000) << "texts whose names stand apart are among the cases";
}

TEST(PlaceholderSubstitution, NamesNotInTheTextAreNeverEvaluated) {
  const PlaceholderTable table = tableOf(kNames);
  std::vector<size_t> asked;
  std::u16string text = u"x __G__ y __G__ z";
  substitutePlaceholders(text, table, [&](size_t index, std::u16string& out) {
    asked.push_back(index);
    out.assign(1, u'1');
  });
  EXPECT_EQ(text, u"x 1 y 1 z");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(table.name(asked[0]), u"__G__");
}

TEST(PlaceholderTable, ASecondEntryOfANameKeepsTheFirstPlace) {
  PlaceholderTable table;
  table.add(u"__ONE__", {1});
  table.add(u"__TWO__", {2});
  table.add(u"__ONE__", {3});
  table.finish();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.find(u"__ONE__"), 0);
  EXPECT_EQ(table.ref(0).kind, 1);
  EXPECT_EQ(table.find(u"__one__"), -1);
}

}  // namespace
}  // namespace qvx
