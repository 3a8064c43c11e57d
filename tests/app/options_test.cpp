// The command line: what each argument list prints, where, and the status it ends with.
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/layout.h"

namespace {
// One command line with the result expected of it. The texts are bare pointers, so whatever they
// point to must outlive the case.
struct OptionCase {
  std::vector<const char*> args;  // after the program name
  bool run;
  int status;
  const char* out;  // a text standard output holds ("" = nothing at all)
  const char* err;  // the same for standard error
};

optionsstruct Parse(const std::vector<const char*>& args) {
  std::vector<const char*> argv{"ondrel"};
  // No null pointer follows the last argument, unlike in main's argv, so the parser must stop at
  // the count.
  argv.insert(argv.end(), args.begin(), args.end());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// An empty part needs its own branch: find("") succeeds in any text, so unwanted output would go
// unnoticed.
bool Holds(const std::string& text, const char* part) {
  return *part ? text.find(part) != std::string::npos : text.empty();
}
}  // namespace

TEST(OptionsTest, EachArgumentListPrintsAndEndsAsDocumented) {
  // Kept in a named string because the cases below hold pointers into it.
  const std::string versionLine = std::string("Ondrel ") + version + "\n";
  // The first argument decides: --version before --bogus ends with 0, --bogus before --help with
  // 2. Names must match exactly, including case.
  const std::vector<OptionCase> cases = {
      {{}, true, 0, "", ""},
      {{"--help"}, false, 0, "Usage: ondrel [--help | --version]\n", ""},
      {{"-h"}, false, 0, "Usage: ondrel [--help | --version]\n", ""},
      {{"--version"}, false, 0, versionLine.c_str(), ""},
      {{"--version", "--bogus"}, false, 0, versionLine.c_str(), ""},
      {{"--help", "--version"}, false, 0, "  -h, --help", ""},
      {{"--bogus"}, false, 2, "", "ondrel: unknown option '--bogus'\nUsage: ondrel"},
      {{"--bogus", "--help"}, false, 2, "", "unknown option '--bogus'"},
      {{"--Help"}, false, 2, "", "unknown option '--Help'"},
      {{"--version=2"}, false, 2, "", "unknown option '--version=2'"},
      {{"-"}, false, 2, "", "unknown option '-'"},
      {{""}, false, 2, "", "unknown option ''"},
      {{"/home/you/Music"}, false, 2, "", "unknown option '/home/you/Music'"},
  };
  for (const OptionCase& c : cases) {
    // The first case has no args[0] to show.
    std::string shown = c.args.empty() ? "(none)" : c.args[0];
    optionsstruct o = Parse(c.args);
    EXPECT_EQ(o.run, c.run) << shown;
    EXPECT_EQ(o.exitstatus, c.status) << shown;
    EXPECT_TRUE(Holds(o.out, c.out)) << shown << " printed: " << o.out;
    EXPECT_TRUE(Holds(o.err, c.err)) << shown << " printed on stderr: " << o.err;
  }
}

TEST(OptionsTest, VersionIsOneLineAndUsageTheSameOnBothStreams) {
  optionsstruct version = Parse({"--version"});
  // The first line break is also the last character.
  EXPECT_EQ(version.out.find('\n'), version.out.size() - 1);
  optionsstruct help = Parse({"--help"});
  optionsstruct bad = Parse({"-x"});
  EXPECT_EQ(bad.err, "ondrel: unknown option '-x'\n" + help.out);
}
