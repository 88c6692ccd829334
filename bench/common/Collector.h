#pragma once
// The benchmark programs' summary: console output as usual (only the aggregates when repeated),
// and per benchmark, named by function and arguments ("BM_Paired/5000"), the real time per
// iteration in ms and the counters of every repetition, of which the summary takes the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench_common {

class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> ms;
  std::map<std::string, std::map<std::string, std::vector<double>>> counters;

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0) {
        std::string name = r.run_name.function_name;
        if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
        ms[name].push_back(r.real_accumulated_time / double(r.iterations) * 1e3);
        for (const auto& [k, c] : r.counters) {
          double v = c.value;
          if (c.flags & benchmark::Counter::kIsRate) v /= r.real_accumulated_time;
          counters[name][k].push_back(v);
        }
      }
      if (r.repetitions <= 1 || r.run_type == Run::RT_Aggregate) shown.push_back(r);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }
  static double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
  double time(const std::string& name) const {
    auto it = ms.find(name);
    return it == ms.end() ? -1 : median(it->second);
  }
  double counter(const std::string& name, const std::string& key) const {
    auto it = counters.find(name);
    if (it == counters.end()) return -1;
    auto c = it->second.find(key);
    return c == it->second.end() ? -1 : median(c->second);
  }
};

}  // namespace bench_common
