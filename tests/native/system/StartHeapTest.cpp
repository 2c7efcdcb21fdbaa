#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

// The child's report, one "name value" per line.
std::map<std::string, long> runChild() {
    std::map<std::string, long> report;
    FILE* out = popen(QUOBBLER_HEAP_RESERVE_CHILD, "r");
    if (!out) return report;
    char line[256];
    while (std::fgets(line, sizeof line, out)) {
        std::string text(line);
        const auto space = text.rfind(' ');
        if (space != std::string::npos) report[text.substr(0, space)] = std::stol(text.substr(space + 1));
    }
    pclose(out);
    return report;
}

bool hugePagesOnRequest() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return text.find("[madvise]") != std::string::npos || text.find("[always]") != std::string::npos;
}

}  // namespace

// The reserve is taken by one allocation that is freed at once: a compiler may drop such a pair,
// and then nothing is reserved while every call still succeeds.
TEST(StartHeap, TheReserveHoldsLargeBlocksAndOutlivesItsFirstFree) {
    const auto report = runChild();
    ASSERT_EQ(report.count("reserved"), 1u) << "the child did not report";
    EXPECT_EQ(report.at("reserved"), 1);
    EXPECT_EQ(report.at("large block in the heap"), 1);
    EXPECT_GE(report.at("heap MB after its free"), 32);
    if (hugePagesOnRequest()) {
        EXPECT_EQ(report.at("huge pages asked"), 1);
    }
}
