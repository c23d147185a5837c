// Shared main for benchmark programs that compare the program's own code
// with reference libraries. Benchmarks are named "<operation>/<impl>"; the
// implementation named "ours" is compared with every other one of the same
// operation. After the run a table gives, per operation, the median CPU
// time of each implementation over the repetitions and the ratio
// ours/reference, and checks the stated goals.
#pragma once

#include <string>
#include <vector>

namespace bm::bench {

struct RatioGoal {
    std::string operation;
    // The reference to compare with; empty means the fastest reference.
    std::string against;
    double limit;  // goal: ours / reference <= limit
};

// Runs the registered benchmarks and prints the ratio table. Unless given
// on the command line, runs 15 repetitions of at least 0.2 s each, in
// random interleaved order so that a slow phase of the machine does not
// fall on one side only.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals);

}  // namespace bm::bench
