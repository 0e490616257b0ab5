/*
 * Tests TickPlan, which runs one timer tick over a TickWork. On each tick that isn't nested, it
 * checks the clipboard. It runs the engine and a script step only when active and holding the
 * scheduler. It also picks the next timer period, writes status zones and the caption through a
 * KeptCaptionFrame, and animates the tray icon while scripts are queued. RecordingWork stands in
 * for the work and logs the names of its calls.
 */
#include "app/program/tick_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "tests/program/test_dates.h"
#include "platform/fake/fake_frame.h"

namespace vtsk {
namespace {

using program_test::DateOf;
using program_test::TimeOf;
using program_test::kMinute;

using testing::ElementsAre;
using testing::ElementsAreArray;

// Records the order of the tick's calls; the queue empties after
// `script_steps_left` steps.
class RecordingWork final : public TickWork {
 public:
  void ClipboardCheck() override { calls.push_back("clipboard"); }
  bool SchedulerActive() const override { return active; }
  bool HoldsScheduler() override { return holds; }
  // A fixed holder text, so the zone 2 line can be matched exactly.
  std::string SchedulerHolder() const override { return "vtsk run (process 42)"; }
  Status EngineTick() override {
    calls.push_back("engine");
    if (on_engine_tick) on_engine_tick();
    return {};
  }
  // The queue counts as non-empty until ScriptStep has run script_steps_left times.
  bool ScriptsQueued() const override { return script_steps_left > 0; }
  void ScriptStep() override {
    calls.push_back("script");
    --script_steps_left;
  }

  bool active = true;
  bool holds = true;
  int script_steps_left = 0;
  std::function<void()> on_engine_tick;
  std::vector<std::string> calls;
};

class TickPlanTest : public testing::Test {
 protected:
  // Returns the last text written to the zone, or "(never)" if none was.
  std::string StatusOf(int zone) const {
    std::string last = "(never)";
    for (const auto& [z, text] : frame_.statuses)
      if (z == zone) last = text;
    return last;
  }

  // Friday, March 1, 2024, at 9:05 AM, which the date and time zones are checked against.
  FakeClock clock_{DateOf(3, 1, 2024), TimeOf(9, 5)};
  FakeFrame frame_;
  KeptCaptionFrame kept_{frame_};
  RecordingWork work_;
  TickPlan plan_{work_, kept_, clock_, "Vantaskel"};
};

struct PlanCase {
  const char* name;
  bool active;
  bool holds;
  int queued_steps;
  int period;
  const char* indicator;
  std::vector<std::string> calls;
  const char* status2;   // nullptr: the tick does not write zone 2
};

// Only an active holder runs the engine. A script step also needs a queue, and then the period
// shortens and the indicator becomes "*". When another process holds the lock, the plan writes its
// holder line and keeps the active period. While inactive, the plan writes "Inactive" and the
// caption and runs no script, even with a queue.
TEST_F(TickPlanTest, OneTickPerState) {
  const PlanCase cases[] = {
      {"inactive", false, true, 0, kInactivePeriod, "", {"clipboard"}, "Inactive"},
      {"active and idle", true, true, 0, kActivePeriod, "", {"clipboard", "engine"}, nullptr},
      {"script queued", true, true, 2, kScriptPeriod, "*", {"clipboard", "engine", "script"},
       nullptr},
      {"scheduled by another process", true, false, 2, kActivePeriod, "", {"clipboard"},
       "Scheduled by vtsk run (process 42)"},
      {"inactive with a queue", false, true, 2, kInactivePeriod, "", {"clipboard"}, "Inactive"},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFrame frame;
    KeptCaptionFrame kept(frame);
    RecordingWork work;
    work.active = c.active;
    work.holds = c.holds;
    work.script_steps_left = c.queued_steps;
    TickPlan plan(work, kept, clock_, "Vantaskel");
    const std::optional<TickOutcome> outcome = plan.Tick();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->period, c.period);
    EXPECT_EQ(outcome->indicator, c.indicator);
    EXPECT_THAT(work.calls, ElementsAreArray(c.calls));
    std::vector<std::string> zone2;
    for (const auto& [zone, text] : frame.statuses)
      if (zone == 2) zone2.push_back(text);
    if (c.status2 == nullptr) {
      EXPECT_TRUE(zone2.empty());
    } else {
      EXPECT_THAT(zone2, ElementsAre(c.status2));
    }
    // When active, the caption stays empty because nothing in the tick sets it.
    EXPECT_EQ(frame.caption, c.active ? "" : "Vantaskel (Inactive)");
  }
}

TEST_F(TickPlanTest, TrayAnimatesWhileScriptsRunAndReturnsToNormalAfter) {
  kept_.SetCaption("Vantaskel 1.5a");
  work_.script_steps_left = 5;
  std::vector<int> periods;
  // Five queued steps run on the first five ticks at period 50. The sixth tick finds the queue
  // empty and drops back to 125.
  for (int i = 0; i < 7; ++i) periods.push_back(plan_.Tick()->period);
  EXPECT_THAT(periods, ElementsAre(50, 50, 50, 50, 50, 125, 125));
  // Steps 2, 3, 4, 1, 2 while the queue holds entries, then the normal icon
  // with the caption as its tip, set once.
  EXPECT_THAT(frame_.icons, ElementsAre("trayb_ico", "trayc_ico", "trayd_ico", "tray_ico",
                                        "trayb_ico", "tray_ico"));
  // The tip comes from the caption kept by KeptCaptionFrame.
  EXPECT_EQ(frame_.tray_tip, "Vantaskel 1.5a");
  EXPECT_FALSE(plan_.scripts_running());
}

TEST_F(TickPlanTest, NoTrayIconNoAnimation) {
  frame_.has_tray_icon = false;
  work_.script_steps_left = 3;
  for (int i = 0; i < 4; ++i) plan_.Tick();
  // Without a tray icon, no icon is ever set, even while scripts run.
  EXPECT_TRUE(frame_.icons.empty());
}

// Zone 3 shows the long date and zone 4 shows 12-hour time without seconds; both are rewritten
// from the clock on each tick.
TEST_F(TickPlanTest, DateAndTimeZonesFollowTheClock) {
  plan_.Tick();
  EXPECT_EQ(StatusOf(3), "Friday, March 1, 2024");
  EXPECT_EQ(StatusOf(4), "9:05AM");
  clock_.Set(DateOf(12, 12, 2026), TimeOf(17, 30));
  plan_.Tick();
  EXPECT_EQ(StatusOf(3), "Saturday, December 12, 2026");
  EXPECT_EQ(StatusOf(4), "5:30PM");
}

TEST_F(TickPlanTest, TickInsideATickDoesNothing) {
  // An engine box's nested loop lets the timer fire three times.
  std::vector<bool> inner_ran;
  work_.on_engine_tick = [&] {
    // A nested tick returns nullopt and makes no calls of its own.
    for (int i = 0; i < 3; ++i) inner_ran.push_back(plan_.Tick().has_value());
  };
  ASSERT_TRUE(plan_.Tick().has_value());
  EXPECT_THAT(inner_ran, ElementsAre(false, false, false));
  EXPECT_THAT(work_.calls, ElementsAre("clipboard", "engine"));
  work_.on_engine_tick = nullptr;
  // Once the outer tick has finished, ticks run again.
  EXPECT_TRUE(plan_.Tick().has_value());
}

// After three ticks under another holder, only one zone 2 write is recorded.
TEST_F(TickPlanTest, HolderLineIsWrittenOnceUntilItChanges) {
  work_.holds = false;
  for (int i = 0; i < 3; ++i) plan_.Tick();
  int written = 0;
  for (const auto& [zone, text] : frame_.statuses)
    if (zone == 2) ++written;
  EXPECT_EQ(written, 1);
}

}  // namespace
}  // namespace vtsk
