#pragma once

#include <cstdint>
#include <string>

namespace vtsk {

// One item of a task's script. What each field means depends on Action.
struct Scripting {
  static constexpr int kActionWidth = 27;
  static constexpr int kKeystrokesWidth = 80;
  static constexpr int kWaitForWindowWidth = 80;
  static constexpr int kFocusOnWindowWidth = 80;
  static constexpr int kWindowExistanceWidth = 20;
  static constexpr int kWindowTitleToCheckForWidth = 80;
  static constexpr int kIfTimeElapsedWidth = 20;
  static constexpr int kDDETypeWidth = 20;
  static constexpr int kDDEApplicationNameWidth = 80;
  static constexpr int kDDEApplicationTopicWidth = 80;
  static constexpr int kDDELinkItemWidth = 80;
  static constexpr int kDDECommandWidth = 80;
  static constexpr int kCommandWidth = 255;
  static constexpr int kPathWidth = 255;
  // decimal(6) holds 11 digits, more than a long: the bound is the long's,
  // so every SCH:ID can own script items.
  static constexpr std::int32_t kIDMax = 2147483647;
  static constexpr std::int32_t kSequenceMax = 2147483647;
  static constexpr std::int32_t kSecondsToWaitMax = 99999;  // decimal(3): 5 digits

  enum Key {
    KeyID,   // ID, Sequence   unique, primary
  };

  std::int32_t ID = 0;          // SCH:ID of the owning task
  std::int32_t Sequence = 0;    // position in the script
  std::string Action;
  std::string Keystrokes;
  std::int32_t SecondsToWait = 0;
  std::string WaitForWindow;
  std::string FocusOnWindow;
  std::string WindowExistance;
  std::string WindowTitleToCheckFor;
  std::string IfTimeElapsed;
  std::int32_t TimeElapsed = 0;
  std::string DDEType;
  std::string DDEApplicationName;
  std::string DDEApplicationTopic;
  std::string DDELinkItem;
  std::string DDECommand;
  std::string Command;
  std::string Path;
  std::int32_t NextTaskID = 0;

  friend bool operator==(const Scripting&, const Scripting&) = default;
};

}  // namespace vtsk
