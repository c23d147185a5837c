/*
 * Runs Google Benchmark through a console reporter that also keeps each repetition's CPU time by
 * benchmark name, then prints a table of per-implementation medians and ours/reference ratios and
 * checks the goals against them. RunBenchmarksWithRatios supplies default flags, hands the
 * RatioReporter to the library and, once every run has finished, passes it to PrintTable, which
 * reads the names in first-run order and the stored times. The table therefore shows only what the
 * reporter saw: errored runs and names without a slash never reach it.
 */
#include "ratio_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace bm::bench {
namespace {

// Keeps every repetition's time and shows only the aggregates on screen.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Aggregates (mean, median and so on) go straight to the screen; single repetitions are
    // recorded but shown only when there is one repetition, since then no aggregate row would
    // appear.
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                shown.push_back(run);
                continue;
            }
            // A failed run is never recorded, so its name may be missing from order_ and MedianNs
            // returns -1 for it.
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            // With random interleaving the order of first appearance is the order the benchmarks
            // first happened to run.
            if (std::find(order_.begin(), order_.end(), name) == order_.end())
                order_.push_back(name);
            // CPU time: on a shared machine wall time also counts the time the
            // process waited for a core.
            const double seconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // The CPU time is in the run's time unit; dividing by the unit's multiplier gives
            // seconds. For example 2.5 in milliseconds is 2.5 / 1e3 = 0.0025 s, stored as 2.5e6
            // ns.
            times_[name].push_back(seconds * 1e9);
            if (run.repetitions <= 1) shown.push_back(run);
        }
        // A batch holding only repetitions leaves nothing to show, and then the console gets no
        // call at all.
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    // Median in nanoseconds, or a negative value if the benchmark did not run.
    double MedianNs(const std::string& name) const {
        auto it = times_.find(name);
        if (it == times_.end() || it->second.empty()) return -1;
        // Sorting a copy keeps the method const and leaves the stored order untouched. With 15
        // repetitions the median is v[7]; with four values {1, 3, 5, 9} it is (3 + 5) / 2 = 4.
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::size_t Repetitions(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second.size();
    }
    const std::vector<std::string>& Order() const { return order_; }

  private:
    std::vector<std::string> order_;
    std::map<std::string, std::vector<double>> times_;
};

// For example 1234 ns prints "1.23 us" and 2.5e6 ns prints "2.500 ms"; a negative value, meaning
// the benchmark did not run, falls into the first branch.
std::string FormatTime(double ns) {
    char buf[32];
    if (ns < 1e3) {
        std::snprintf(buf, sizeof buf, "%.1f ns", ns);
    } else if (ns < 1e6) {
        std::snprintf(buf, sizeof buf, "%.2f us", ns / 1e3);
    } else {
        std::snprintf(buf, sizeof buf, "%.3f ms", ns / 1e6);
    }
    return buf;
}

// Compares only the flag's length as a prefix, so both "--benchmark_repetitions=5" and the bare
// flag count. Index 0 is the program name and is skipped.
bool HasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}

void PrintTable(const RatioReporter& r, const std::vector<RatioGoal>& goals) {
    // Operations in the order of the goals, then as they first ran; within
    // one, "ours" first and the references in the order they first ran.
    std::vector<std::string> operations;
    std::map<std::string, std::vector<std::string>> impls;
    for (const RatioGoal& g : goals)
        if (std::find(operations.begin(), operations.end(), g.operation) == operations.end())
            operations.push_back(g.operation);
    for (const std::string& name : r.Order()) {
        const auto slash = name.find('/');
        // A name without a slash has no operation part and is left out of the table.
        if (slash == std::string::npos) continue;
        const std::string op = name.substr(0, slash), impl = name.substr(slash + 1);
        if (std::find(operations.begin(), operations.end(), op) == operations.end())
            operations.push_back(op);
        auto& list = impls[op];
        if (impl == "ours") {
            // Putting "ours" at the front keeps it on the first row of its operation, whenever it
            // ran.
            list.insert(list.begin(), impl);
        } else {
            list.push_back(impl);
        }
    }

    std::printf("\nRatios ours/reference from the median CPU time of each benchmark\n");
    std::printf("%-26s %-10s %12s %5s %9s   %s\n", "operation", "impl", "median", "reps",
                "ours/ref", "goal");
    int met = 0, missed = 0;
    for (const std::string& op : operations) {
        // A goal whose operation never ran has no implementations, so it is counted neither met
        // nor missed.
        if (impls[op].empty()) continue;
        const double ours = r.MedianNs(op + "/ours");
        std::string fastest;
        double fastestNs = -1;
        bool first = true;
        for (const std::string& impl : impls[op]) {
            const double t = r.MedianNs(op + "/" + impl);
            std::printf("%-26s %-10s %12s %5zu", first ? op.c_str() : "", impl.c_str(),
                        FormatTime(t).c_str(), r.Repetitions(op + "/" + impl));
            first = false;
            // Only references whose medians are positive can give a ratio or become the fastest;
            // "ours" is the numerator, never a candidate.
            if (impl != "ours" && ours > 0 && t > 0) {
                std::printf(" %8.2fx", ours / t);
                if (fastestNs < 0 || t < fastestNs) {
                    fastestNs = t;
                    fastest = impl;
                }
            }
            std::printf("\n");
        }
        for (const RatioGoal& g : goals) {
            if (g.operation != op || ours <= 0) continue;
            // When no reference ran, fastest stays empty, the name becomes "op/", its median is -1
            // and the goal is skipped.
            const std::string ref = g.against.empty() ? fastest : g.against;
            const double t = r.MedianNs(op + "/" + ref);
            if (t <= 0) continue;
            // For example ours at 140 ns against a reference at 200 ns gives 0.70, which meets a
            // limit of 0.7.
            const double ratio = ours / t;
            const bool ok = ratio <= g.limit;
            (ok ? met : missed)++;
            std::printf("%-26s %-10s %12s %5s %8.2fx   <= %.2fx vs %s%s: %s\n", "", "goal", "", "",
                        ratio, g.limit, ref.c_str(),
                        g.against.empty() ? " (the faster reference)" : "", ok ? "met" : "MISSED");
        }
    }
    // The summary line appears only when at least one goal could be evaluated.
    if (met + missed > 0) std::printf("goals met: %d of %d\n", met, met + missed);
}

}  // namespace

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals) {
    std::vector<std::string> extra;
    // Defaults are added only when the user did not give the flag, so a flag on the command line
    // always takes precedence.
    if (!HasFlag(argc, argv, "--benchmark_repetitions"))
        extra.push_back("--benchmark_repetitions=15");
    if (!HasFlag(argc, argv, "--benchmark_min_time")) extra.push_back("--benchmark_min_time=0.2");
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
        extra.push_back("--benchmark_enable_random_interleaving=true");
    std::vector<char*> args;
    args.push_back(argv[0]);
    // The defaults go right after the program name and before the user's arguments; extra is
    // complete before its buffers are taken, and it outlives Initialize.
    for (auto& e : extra) args.push_back(e.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    // The terminating null mirrors argv, and n counts the arguments without it.
    args.push_back(nullptr);

    // Initialize takes out the flags it knows and lowers n; anything left over is reported, and
    // the program then exits with 1 before running anything.
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The table must come after RunSpecifiedBenchmarks, since the reporter only holds times once
    // every run has finished.
    PrintTable(reporter, goals);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bm::bench
