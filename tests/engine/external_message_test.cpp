/*
 * Checks that ExternalMessageParameters quotes any text so that SplitCommandLine gets back exactly
 * that text, trimmed, as one word, and that StartExternalMessage hands it to a real program as a
 * single argument. kTexts gathers quotes, backslashes, shell expansions, blanks, line breaks,
 * leading dashes and non-ASCII bytes.
 */
#include "engine/external_message.h"

#include <gtest/gtest.h>

#include "platform/linux/command_line.h"
#include "platform/linux/posix_shell.h"
#include "tests/engine/engine_fakes.h"
#include "tests/platform/test_files.h"

namespace vtsk {
namespace {

// Texts a shell-like split would break, join, cut or expand.
const char* const kTexts[] = {
    "plain",
    "two words",
    "odd \"quote",
    "\"quoted\" and 'single' and it's",
    "back\\slash \\\" and trailing \\",
    "$HOME ${PATH} $(rm -rf /) `date` * ? ~ ; | & < >",
    "  leading blanks\tand a tab",
    "line one\r\nline two\n",
    "'",
    "''",
    "\"",
    "-x --flag",
    "unicode: \xc3\xa9t\xc3\xa9 \xe2\x82\xac",
};

TEST(ExternalMessageParameters, SplitBackIntoExactlyTheTrimmedText) {
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    // Three trailing blanks are added to every text and must not survive the round trip.
    const auto words = SplitCommandLine(ExternalMessageParameters(std::string(text) + "   "));
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(*words, std::vector<std::string>{text});
  }
  // Even an empty text is one (empty) argument, never none.
  EXPECT_EQ(*SplitCommandLine(ExternalMessageParameters("   ")), std::vector<std::string>{""});
}

TEST(StartExternalMessage, TheStartedProgramReceivesTheTextAsItsOneArgument) {
  // A stand-in for the message program that writes what it was given.
  testing::TempFolder tmp;
  const std::string program = tmp / "show-message";
  // The script writes its argument count and its first argument; the argument goes through a
  // temporary file renamed into place, so the .out file appears only once it is complete.
  testing::WriteFile(program,
                     "#!/bin/sh\n"
                     "printf '%s' \"$#\" > \"$0.count\"\n"
                     "printf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n",
                     0755);
  PosixShell shell([](const std::string&) {});
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    // Removing the last run's output makes the wait below see only this run's file.
    std::remove((program + ".out").c_str());
    RecordingEventLog log;
    ASSERT_GT(StartExternalMessage(shell, log, text, program), 32);
    ASSERT_TRUE(testing::WaitUntil([&] { return access((program + ".out").c_str(), F_OK) == 0; }));
    EXPECT_EQ(testing::ReadFile(program + ".count"), "1");
    EXPECT_EQ(testing::ReadFile(program + ".out"), text);
    // Each start logs exactly one Run Program event.
    EXPECT_EQ(log.CountOf("Run Program"), 1);
  }
}

}  // namespace
}  // namespace vtsk
