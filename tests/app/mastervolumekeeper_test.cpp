// The rule of the master volume the player changes: read just before the first change (or at
// a start without a stored volume), given back at exit only when the player changed it.
#include "app/mastervolumekeeper.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

using namespace zirbel;

namespace {

// One step of a run: the start without a stored volume ("start"), a change by the player
// (a value), or the exit ("exit").
struct Step
{
    std::optional<int> write;
    bool start = false;
    bool exit = false;
};
Step readAtStart()
{
    return {std::nullopt, true, false};
}
Step change(int value)
{
    return {value, false, false};
}
Step quit()
{
    return {std::nullopt, false, true};
}

TEST(MasterVolumeKeeper, ReadsBeforeTheFirstChangeAndGivesBackOnlyWhatThePlayerChanged)
{
    struct Case
    {
        std::string name;
        std::vector<std::optional<int>> answers; // what the server's reads give, in turn
        std::vector<Step> steps;
        int reads;
        std::vector<int> writes;
    } cases[] = {
        {"a stored volume, never played: the server is not asked", {}, {quit()}, 0, {}},
        {"a stored volume, played twice: read once before the first change, given back",
         {30000},
         {change(40000), change(50000), quit()},
         1,
         {40000, 50000, 30000}},
        {"no stored volume, never played: read at the start, nothing given back",
         {30000},
         {readAtStart(), quit()},
         1,
         {}},
        {"no stored volume, played: the volume read at the start is the one given back",
         {30000},
         {readAtStart(), change(30000), change(20000), quit()},
         1,
         {30000, 20000, 30000}},
        {"no server at the start, then played: read again before the change",
         {std::nullopt, 25000},
         {readAtStart(), change(40000), quit()},
         2,
         {40000, 25000}},
        {"no server at all: a volume never read is never written back",
         {std::nullopt, std::nullopt},
         {change(40000), change(0), quit()},
         2,
         {40000, 0}},
    };
    for (const Case &c : cases) {
        std::deque<std::optional<int>> answers(c.answers.begin(), c.answers.end());
        int reads = 0;
        std::vector<int> writes;
        MasterVolumeKeeper keeper({[&]() -> std::optional<int> {
                                       ++reads;
                                       if (answers.empty())
                                           return std::nullopt;
                                       const std::optional<int> answer = answers.front();
                                       answers.pop_front();
                                       return answer;
                                   },
                                   [&](int value) {
                                       writes.push_back(value);
                                       return true;
                                   }});
        for (const Step &step : c.steps) {
            if (step.start)
                keeper.readAtStart();
            else if (step.write)
                keeper.write(*step.write);
            else if (step.exit)
                keeper.giveBack();
        }
        EXPECT_EQ(reads, c.reads) << c.name;
        EXPECT_EQ(writes, c.writes) << c.name;
    }
}

} // namespace
