/*
 * Drives CpuUsage and LoadSampler through a fake /proc/stat in a temporary folder: write counters,
 * refresh or sample, rewrite them, and check the busy share between the last two readings. The
 * readers get only the path, so the file can be rewritten or removed between calls to simulate
 * time passing, counters going back, a change in processor count and an unreadable file.
 */
#include "schedule/cpu_usage.h"
#include "schedule/load_sampler.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

namespace tolvan {
namespace {

// Cumulative counters in the column order of a cpuN line.
struct Processor {
    std::uint64_t user, nice, system, idle, iowait, irq, softirq, steal;
};

// Writes a /proc/stat in the kernel's layout, with a long interrupt line after the
// processor lines.
class FakeStat {
public:
    FakeStat() : path_(dir_.filePath(QStringLiteral("stat")).toStdString()) {}

    const std::string &path() const { return path_; }

    // The total line carries only the summed user and idle values, each processor line carries its
    // eight fields plus two trailing ones, and intrNumbers makes the intr line as long as a test
    // needs.
    void write(const std::vector<Processor> &processors, std::size_t intrNumbers = 300) const
    {
        std::ofstream out(path_, std::ios::trunc);
        Processor sum{};
        for (const Processor &p : processors) {
            sum.user += p.user;
            sum.idle += p.idle;
        }
        out << "cpu  " << sum.user << " 0 0 " << sum.idle << " 0 0 0 0 0 0\n";
        int index = 0;
        for (const Processor &p : processors)
            out << "cpu" << index++ << ' ' << p.user << ' ' << p.nice << ' ' << p.system << ' ' << p.idle << ' '
                << p.iowait << ' ' << p.irq << ' ' << p.softirq << ' ' << p.steal << " 17 3\n";
        out << "intr 123456789";
        for (std::size_t i = 0; i < intrNumbers; ++i)
            out << ' ' << i * 7;
        out << "\nctxt 1234\nbtime 1260780000\nprocesses 999\n";
    }

    // Removes only the file, so the next read finds nothing while the folder stays.
    void remove() const { std::remove(path_.c_str()); }

private:
    QTemporaryDir dir_;
    std::string path_;
};

// Worked reading for cpu0: busy grows by 10 + 5 + 10 + 2 + 2 + 1 = 30 and idle plus iowait by 60 +
// 10 = 70, giving 0.30. The average of 30 and 45 is 37.5, and indexes outside the processors give
// 0.
TEST(CpuUsageTest, UsageIsTheBusyShareBetweenTheLastTwoReadings)
{
    FakeStat stat;
    stat.write({{100, 0, 100, 800, 0, 0, 0, 0}, {0, 0, 0, 1000, 0, 0, 0, 0}});
    CpuUsage usage(stat.path());
    usage.refresh();
    ASSERT_EQ(usage.processorCount(), 2);
    EXPECT_EQ(usage.processorUsage(0), 0.0) << "no earlier reading yet";
    EXPECT_EQ(usage.averagePercent(), 0.0L);

    // cpu0: 30 of 100 busy (user, nice, system, irq, softirq, steal count as busy;
    // idle and iowait do not). cpu1: 45 of 100 busy.
    stat.write({{110, 5, 110, 860, 10, 2, 2, 1}, {45, 0, 0, 1055, 0, 0, 0, 0}});
    usage.refresh();
    EXPECT_DOUBLE_EQ(usage.processorUsage(0), 0.30);
    EXPECT_DOUBLE_EQ(usage.processorUsage(1), 0.45);
    EXPECT_NEAR(static_cast<double>(usage.averagePercent()), 37.5, 1e-9);
    EXPECT_EQ(usage.processorUsage(2), 0.0);
    EXPECT_EQ(usage.processorUsage(-1), 0.0);
}

TEST(CpuUsageTest, OddReadingsGiveZeroOrStayInRange)
{
    FakeStat stat;
    CpuUsage usage(stat.path());
    usage.refresh(); // no file
    // With no readable file one processor is assumed, at zero load.
    EXPECT_EQ(usage.processorCount(), 1);
    EXPECT_EQ(usage.averagePercent(), 0.0L);

    stat.write({{100, 0, 0, 100, 0, 0, 0, 0}});
    usage.refresh();
    stat.write({{100, 0, 0, 100, 0, 0, 0, 0}}); // no time passed
    usage.refresh();
    EXPECT_EQ(usage.processorUsage(0), 0.0);

    stat.write({{50, 0, 0, 100, 0, 0, 0, 0}}); // counters went back
    usage.refresh();
    EXPECT_EQ(usage.processorUsage(0), 0.0);

    stat.write({{50, 0, 0, 200, 0, 0, 0, 0}, {0, 0, 0, 10, 0, 0, 0, 0}}); // a processor came
    usage.refresh();
    EXPECT_EQ(usage.processorCount(), 2);
    EXPECT_EQ(usage.averagePercent(), 0.0L) << "a new set of processors starts over";
    stat.write({{150, 0, 0, 200, 0, 0, 0, 0}, {0, 0, 0, 110, 0, 0, 0, 0}});
    usage.refresh();
    // cpu0 went from 50 to 150 busy with idle unchanged, giving 1.0; cpu1 only idled, giving 0.
    // The average is 50.
    EXPECT_DOUBLE_EQ(usage.processorUsage(0), 1.0);
    EXPECT_NEAR(static_cast<double>(usage.averagePercent()), 50.0, 1e-9);

    stat.remove(); // unreadable again: load 0, no error
    usage.refresh();
    EXPECT_EQ(usage.averagePercent(), 0.0L);
}

// 300 processor lines and a 20 000-number intr line make the file span many reads. Processor i
// gets i mod 101 busy of 100, so each share from 0.00 to 1.00 must come out exactly.
TEST(CpuUsageTest, ReadsManyProcessorsThroughTheSmallBuffer)
{
    FakeStat stat;
    constexpr int kProcessors = 300; // processor lines far longer than one buffer
    std::vector<Processor> before(kProcessors, Processor{1000, 0, 0, 1000, 0, 0, 0, 0});
    stat.write(before, 20'000);
    CpuUsage usage(stat.path());
    usage.refresh();
    std::vector<Processor> after = before;
    for (int i = 0; i < kProcessors; ++i) {
        after[static_cast<std::size_t>(i)].user += static_cast<std::uint64_t>(i % 101);
        after[static_cast<std::size_t>(i)].idle += static_cast<std::uint64_t>(100 - i % 101);
    }
    stat.write(after, 20'000);
    usage.refresh();
    ASSERT_EQ(usage.processorCount(), kProcessors);
    for (int i = 0; i < kProcessors; ++i)
        ASSERT_NEAR(usage.processorUsage(i), (i % 101) / 100.0, 1e-12) << "cpu" << i;
}

TEST(LoadSamplerTest, LabelsAndGraphFollowTheReadings)
{
    FakeStat stat;
    LoadSampler sampler(stat.path());
    EXPECT_EQ(sampler.guard().Label4(), "0");
    EXPECT_EQ(sampler.guard().Label24(), "0");

    std::vector<Processor> cpus = {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
    stat.write(cpus);
    sampler.sample();
    EXPECT_EQ(sampler.guard().Label4(), "000 %");

    // 30 % and 45 %.
    cpus[0].user += 30;
    cpus[0].idle += 70;
    cpus[1].user += 45;
    cpus[1].idle += 55;
    stat.write(cpus);
    sampler.sample();
    // 30 % and 45 % average 37.5, shown as 038, while Label24 averages the last five readings.
    EXPECT_EQ(sampler.guard().Label4(), "038 %");
    EXPECT_EQ(sampler.guard().Label24(), "008 %"); // (38 + 0 + 0 + 0 + 0) / 5 = 7.6
    // The newest reading is the rightmost column, 119: 38 % of the 50 rows is 19, so rows 32 to 50
    // are bar.
    const QImage &graph = sampler.graph().image();
    for (int y = 1; y <= 50; ++y)
        EXPECT_EQ(graph.pixel(119, y), y >= 32 ? LoadGraph::kBar : LoadGraph::kBackground) << "row " << y;

    stat.remove();
    sampler.sample();
    EXPECT_EQ(sampler.guard().Label4(), "000 %");
    // After the unreadable sample the previous 38 is at index 1 of the history, behind the new 0.
    EXPECT_EQ(sampler.guard().history()[1], 38);
}

} // namespace
} // namespace tolvan
