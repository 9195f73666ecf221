/*
 * Tests for the analyser's command-line parsing: ParseCommandLine turns classic slash switches and
 * long "--" options into flags, folders, a profile and a job count, or into a non-empty error
 * text, while UnquoteSwitchValue and ApplyFolderValue each check the handling of one switch value.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

TEST(CommandLine, ClassicSwitchesCountOnlyAtTheStartOfAnArgument) {
  // A path holds "/D" and "/H" inside it; neither may switch anything on.
  CommandLine cl = ParseCommandLine({"/P:/tmp/Data/Hidden"});
  // An empty error text is how a successful parse shows.
  EXPECT_TRUE(cl.error.empty());
  EXPECT_FALSE(cl.differential);
  EXPECT_FALSE(cl.hidden);
  ASSERT_TRUE(cl.projectFolder.has_value());
  EXPECT_EQ(*cl.projectFolder, "/tmp/Data/Hidden");
}

TEST(CommandLine, OldFolderSwitchAlsoTurnsOnDifferentialMode) {
  // The folder after "/D:" is stored as the old folder, and differential mode comes on with it.
  CommandLine cl = ParseCommandLine({"/D:/home/dave/v1"});
  EXPECT_TRUE(cl.differential);
  ASSERT_TRUE(cl.oldFolder.has_value());
  EXPECT_EQ(*cl.oldFolder, "/home/dave/v1");
}

TEST(CommandLine, HiddenImpliesUnattendedNoChartsAndExit) {
  // The slash form and the long form give the same four flags.
  for (const char* arg : {"/H", "--hidden"}) {
    CommandLine cl = ParseCommandLine({arg});
    EXPECT_TRUE(cl.hidden && cl.unattended && cl.noCharts && cl.exitWhenDone) << arg;
  }
}

TEST(CommandLine, LongOptionsTakeTheNextArgument) {
  CommandLine cl = ParseCommandLine(
      {"--project", "/src/app", "--old", "/src/app-1.0", "--profile", "Team", "--quiet", "--analyze"});
  // Each long option takes the argument after it as its value; "--old" turns on differential mode
  // the way "/D:" does, and "--quiet" sets unattended.
  EXPECT_TRUE(cl.error.empty()) << cl.error;
  EXPECT_EQ(cl.projectFolder.value_or(""), "/src/app");
  EXPECT_EQ(cl.oldFolder.value_or(""), "/src/app-1.0");
  EXPECT_TRUE(cl.differential);
  EXPECT_EQ(cl.profile.value_or(""), "Team");
  EXPECT_TRUE(cl.unattended);
  EXPECT_TRUE(cl.analyze);
}

TEST(CommandLine, JobsSetsHowManyFilesAreAnalysedAtOnce) {
  EXPECT_EQ(ParseCommandLine({}).jobs, 0);  // one per processor
  EXPECT_EQ(ParseCommandLine({"--jobs", "1"}).jobs, 1);
  // Together with the cases below, where 0 and 65 fail, the accepted job counts run from 1 to 64.
  EXPECT_EQ(ParseCommandLine({"/H", "--jobs", "64"}).jobs, 64);
}

TEST(CommandLine, BadCommandLinesSayWhy) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--project"}, {"--frobnicate"}, {"/tmp/x"}, {"--jobs"}, {"--jobs", "0"},
        {"--jobs", "65"}, {"--jobs", "two"}, {"--jobs", "-1"}, {"--jobs", "999999999999"}}) {
    // Covered: an option missing its value, an unknown option, a bare argument, and job counts
    // that are out of range, negative, non-numeric or too large for the number type.
    EXPECT_FALSE(ParseCommandLine(args).error.empty()) << args[0];
  }
}

TEST(CommandLine, QuotedValues) {
  struct Case {
    const char* raw;
    const char* value;
  } cases[] = {
      {"\"/home/my projects/x\"", "/home/my projects/x"},
      {"'/tmp/a b'", "/tmp/a b"},
      {"\"'/tmp/q'\"", "/tmp/q"},
      {"plain", "plain"},
      {"\"unclosed", "unclosed"},
      {"", ""},
  };
  // One layer of double or single quotes comes off, then a second layer inside it; a lone opening
  // quote is dropped; an empty text stays empty.
  for (const Case& c : cases) EXPECT_EQ(UnquoteSwitchValue(c.raw), c.value) << c.raw;
}

TEST(CommandLine, FolderValues) {
  struct Case {
    const char* value;
    const char* before;
    const char* after;
  } cases[] = {
      {"", "/old/", ""},                // empty empties the folder
      {"/", "/old/", "/old/"},          // a lone separator changes nothing
      {"/new", "/old/", "/new/"},       // a trailing separator is added
      {"/new/", "/old/", "/new/"},
  };
  for (const Case& c : cases) {
    std::string folder = c.before;
    // The folder is changed in place, starting from the "before" value.
    ApplyFolderValue(c.value, folder);
    EXPECT_EQ(folder, c.after) << "value '" << c.value << "'";
  }
}

}  // namespace
}  // namespace qvx
