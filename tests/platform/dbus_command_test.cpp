/*
 * Exercises ParseDBusCommand, which turns text of the form interface.Method(args) into a
 * DBusCommand, and it also exercises ValidObjectPath. Good commands are compared field by field.
 * Malformed ones must fail with ErrorCode::kOther and a message that contains a given phrase.
 * Object paths are checked both as accepted and as refused.
 */
#include "platform/qt/dbus_command.h"

#include <gtest/gtest.h>

namespace vtsk {
namespace {

// Each argument's type follows its literal. 42 and -7 become int32, while 5000000000 is too large
// for int32 and becomes int64. 1e3 and 3.5 become doubles, and TRUE and false become bools in
// either case. A single-quoted string accepts \' as an escaped quote.
TEST(ParseDBusCommandTest, ReadsInterfaceMethodAndTypedArguments) {
  struct Case {
    const char* text;
    std::string interface, method;
    std::vector<DBusArgument> args;
  } cases[] = {
      {"org.example.Player.Play", "org.example.Player", "Play", {}},
      {"  org.example.Player.Play()  ", "org.example.Player", "Play", {}},
      {"org.example.Edit.Insert(\"a, b\", 'it\\'s', 42, -7, 3.5, TRUE, false)",
       "org.example.Edit",
       "Insert",
       {std::string("a, b"), std::string("it's"), std::int32_t{42}, std::int32_t{-7}, 3.5, true,
        false}},
      {"a.b.C(5000000000, 1e3, \"\")", "a.b", "C",
       {std::int64_t{5000000000}, 1000.0, std::string()}},
      {"org.x.Y.Z( \"ä €\" )", "org.x.Y", "Z", {std::string("ä €")}},
  };
  for (const Case& c : cases) {
    DBusCommand command;
    Status s = ParseDBusCommand(c.text, &command);
    ASSERT_TRUE(s.ok()) << c.text << ": " << s.text();
    EXPECT_EQ(command.interface, c.interface) << c.text;
    EXPECT_EQ(command.method, c.method) << c.text;
    EXPECT_EQ(command.arguments, c.args) << c.text;
  }
}

// Only a phrase inside each message is checked, so the wording around it may change. A name needs
// an interface of at least two elements, which is why "example.Play" is refused while
// "org.example.Player.Play" is not.
TEST(ParseDBusCommandTest, MalformedCommandsSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"", "empty"},
      {"Play", "interface.Method"},
      {"example.Play", "two elements"},
      {"org.example.Player.Play(", "closing parenthesis"},
      {"org.example.Player.Play(\"open)", "unterminated string"},
      {"org.example.Player.Play(hello)", "strings need quotes"},
      {"org.example.Player.Play(1 2)", "is not a string, number"},
      {"org.example.Player.Play(1,)", "missing"},
      {"org.example.Player.Play(,1)", "empty argument"},
      {"org.9example.Player.Play", "not an interface name"},
      {"org.example.Player.Pl-ay", "not a method name"},
  };
  for (const Case& c : cases) {
    DBusCommand command;
    Status s = ParseDBusCommand(c.text, &command);
    EXPECT_EQ(s.code(), ErrorCode::kOther) << c.text;
    EXPECT_NE(s.text().find(c.says), std::string::npos) << c.text << " -> " << s.text();
  }
}

TEST(ParseDBusCommandTest, ObjectPaths) {
  for (const char* good : {"/", "/org/example", "/a/b_c/d1"}) EXPECT_TRUE(ValidObjectPath(good)) << good;
  for (const char* bad : {"", "org/example", "/org/", "//a", "/a b", "/a-b"}) {
    EXPECT_FALSE(ValidObjectPath(bad)) << bad;
  }
}

}  // namespace
}  // namespace vtsk
