/*
 * Checks how the data and configuration folders are worked out from environment variables, and how
 * INI file names are mapped onto those folders. Each test passes ResolvePaths a fake environment
 * built from a map, so no real variable is read.
 */
#include "settings/paths.h"

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

namespace vtsk {
namespace {

// The lambda owns its copy of the map, so the Environment outlives the caller's argument. A name
// missing from the map gives nullopt, which keeps an unset variable apart from one set to "" (see
// the empty XDG_DATA_HOME case).
Environment EnvOf(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// VANTASKEL_HOME becomes the data folder as it stands, an XDG variable gets "vantaskel" appended,
// and HOME is the last fallback. VANTASKEL_HOME never moves the config folder, and trailing
// slashes are dropped: "/srv/vt/" gives "/srv/vt".
TEST(ResolvePaths, FollowsTheOwnVariableThenXdgThenHome) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string data, config;
  };
  const Case cases[] = {
      {{{"HOME", "/home/ann"}},
       "/home/ann/.local/share/vantaskel", "/home/ann/.config/vantaskel"},
      {{{"HOME", "/home/ann/"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c/"}},
       "/d/vantaskel", "/c/vantaskel"},
      {{{"HOME", "/home/ann"}, {"VANTASKEL_HOME", "/srv/vt/"}, {"XDG_DATA_HOME", "/d"}},
       "/srv/vt", "/home/ann/.config/vantaskel"},
      // Empty and relative XDG values are ignored.
      {{{"HOME", "/h"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "rel/cfg"}},
       "/h/.local/share/vantaskel", "/h/.config/vantaskel"},
      {{{"VANTASKEL_HOME", "/v"}, {"XDG_CONFIG_HOME", "/c"}}, "/v", "/c/vantaskel"},
      // A relative VANTASKEL_HOME still names the same folder once the
      // program has entered it.
      {{{"HOME", "/h"}, {"VANTASKEL_HOME", "rel/vt/"}},
       std::filesystem::current_path().string() + "/rel/vt", "/h/.config/vantaskel"},
  };
  for (const Case& c : cases) {
    // The cases have no names, so the expected data folder labels any failure.
    SCOPED_TRACE(c.data);
    Paths paths;
    ASSERT_TRUE(ResolvePaths(EnvOf(c.env), &paths).ok());
    EXPECT_EQ(paths.data_folder, c.data);
    EXPECT_EQ(paths.config_folder, c.config);
  }
}

// With no HOME to fall back on, resolving fails, and the error text must name HOME. This holds
// even when XDG_DATA_HOME is set, and also for a fully empty environment.
TEST(ResolvePaths, WithoutHomeTheMissingFolderIsAClearError) {
  Paths paths;
  const Status s = ResolvePaths(EnvOf({{"XDG_DATA_HOME", "/d"}}), &paths);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.text().find("HOME"), std::string::npos);
  EXPECT_FALSE(ResolvePaths(EnvOf({}), &paths).ok());
}

// An empty name gives WIN.INI in the config folder, and a bare name also goes to the config
// folder. A name with a folder part, written with either slash, goes under the data folder with
// backslashes turned into slashes. An absolute path is kept as given.
TEST(IniPath, BareNamesAreConfigFilesAndFolderNamesAreDataFiles) {
  const Paths paths{"/data/vantaskel", "/cfg/vantaskel"};
  const std::pair<const char*, const char*> cases[] = {
      {"VTSK.INI", "/cfg/vantaskel/VTSK.INI"},
      {"", "/cfg/vantaskel/WIN.INI"},
      {".\\POSITION.INI", "/data/vantaskel/POSITION.INI"},
      {"./POSITION.INI", "/data/vantaskel/POSITION.INI"},
      {"sub\\x.ini", "/data/vantaskel/sub/x.ini"},
      {"/etc/x.ini", "/etc/x.ini"},
  };
  for (auto [name, want] : cases) EXPECT_EQ(IniPath(paths, name), want) << name;
}

}  // namespace
}  // namespace vtsk
