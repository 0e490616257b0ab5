#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vtsk::bench {

// For benchmarks registered in pairs "<case>/ours" and "<case>/raw" (or
// functions BM_<case>_ours and BM_<case>_raw):
// remembers each run's time per iteration for the ratios. The ratio is of
// CPU time, which other work on a shared machine disturbs far less than
// wall-clock time; the wall-clock ratio follows on a comment line.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred &&
          (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
        times_[run.run_name.function_name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    for (const auto& [name, ours] : times_) {
      std::string raw_name;
      std::string label;
      if (const auto slash = name.find("/ours"); slash != std::string::npos) {
        raw_name = std::string(name).replace(slash, 5, "/raw");
        label = std::string(name).erase(slash, 5);
      } else if (const auto at = name.rfind("_ours");
                 at != std::string::npos && name.starts_with("BM_")) {
        raw_name = name.substr(0, at) + "_raw";
        label = name.substr(3, at - 3);
      } else {
        continue;
      }
      auto raw = times_.find(raw_name);
      if (raw == times_.end() || raw->second.first <= 0 || raw->second.second <= 0) continue;
      std::printf("RATIO %s %.2f\n", label.c_str(), ours.first / raw->second.first);
      std::printf("# wall-clock %s %.2f\n", label.c_str(), ours.second / raw->second.second);
    }
  }

 private:
  std::map<std::string, std::pair<double, double>> times_;   // CPU, wall per iteration
};

}  // namespace vtsk::bench
