// Times the data layer on 16,000 persons made by kirv-sample: inserting one more name into
// NAM.NDX, a scan reading every person through MAS.NDX (through the window reader and through
// the scan reader of the list programs), SORT of all three indexes and of the ZIP index alone
// (what member entry leaves for it), the latter also with every index out of order, and the
// saves of a person's visits and of a code table, each with its syncs an action ("syncs": one at
// its commit, and a share of the checkpoint every 1000 actions). Goals: the insert under 1 ms, the
// scans under 100 ms, SORT under 12 ms, one sync a save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_church.hpp"
#include "index_sort/index_sort.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "data/code_tables.hpp"
#include "data/visit_files.hpp"
#include "lists/person_scan.hpp"
#include "records/text.hpp"
#include "records/write_seam.hpp"

namespace {

using bench::church;
using bench::church_size;

void insert_one_more_name(benchmark::State& state, const std::string& key) {
    shared::IndexFiles index = shared::open_index_files(church().folder());
    const std::string original = index.nam.read_block(1, church_size);
    for (auto _ : state) {
        const long position = shared::insert_name(index.nam, church_size + 1, key, church_size + 1);
        benchmark::DoNotOptimize(position);
        state.PauseTiming();
        index.nam.write_block(1, original);
        index.nam.truncate(church_size);
        state.ResumeTiming();
    }
}

void BM_InsertNameInTheMiddle(benchmark::State& state) { insert_one_more_name(state, "MILLJMA"); }
void BM_InsertNameAtTheStart(benchmark::State& state) { insert_one_more_name(state, "AAAAAAA"); }

void BM_ScanEveryPerson(benchmark::State& state) {
    const shared::IndexFiles index = shared::open_index_files(church().folder());
    const shared::PersonFiles persons = shared::open_person_files(church().folder());
    for (auto _ : state) {
        long seen = 0;
        shared::for_each_person(index.mas, persons.masfl, church_size,
                                [&](const shared::PersonPlace&, const shared::PersonRecord& r) { seen += r.page1[5]; });
        benchmark::DoNotOptimize(seen);
    }
}

void BM_ScanEveryPersonInNameOrder(benchmark::State& state) {
    const shared::IndexFiles index = shared::open_index_files(church().folder());
    const shared::PersonFiles persons = shared::open_person_files(church().folder());
    for (auto _ : state) {
        const shared::PersonsOnFile on_file(index.mas, persons.masfl, church_size);
        long seen = 0;
        for (const auto& e : shared::read_name_index(index.nam, church_size))
            if (const auto p = on_file.look_up(e.person)) seen += p->record.page1[5];
        benchmark::DoNotOptimize(seen);
    }
}

void sort(benchmark::State& state, bool all_three) {
    shared::CommonBlock block;
    block.person_count = church_size;
    block.envelope_count = static_cast<long>(shared::open_system_file(church().folder()).read_number(shared::sysrec::envelope_count));
    for (auto _ : state) {
        block.zip_index_changed = 1;
        block.name_index_changed = block.envelope_index_changed = all_three ? 1 : 0;
        index_sort::sort_indexes(church().folder(), block);
    }
}

void BM_SortAllThreeIndexes(benchmark::State& state) { sort(state, true); }
void BM_SortTheZipIndex(benchmark::State& state) { sort(state, false); }

// The indexes found in order leave SORT nothing to write. Here the first and the last entry of
// each index change places before every sort, so that each is journaled, written and synced
// whole: the cost of a sort that has everything to do.
void BM_SortAllThreeIndexesEachOutOfOrder(benchmark::State& state) {
    shared::CommonBlock block;
    block.person_count = church_size;
    block.envelope_count = static_cast<long>(shared::open_system_file(church().folder()).read_number(shared::sysrec::envelope_count));
    shared::IndexFiles index = shared::open_index_files(church().folder());
    const auto swap_ends = [](shared::RecordFile& f, long count) {
        const std::string first = f.read(1);
        f.write(1, f.read(count));
        f.write(count, first);
    };
    for (auto _ : state) {
        state.PauseTiming();
        swap_ends(index.nam, church_size);
        swap_ends(index.zip, church_size);
        swap_ends(index.env, block.envelope_count);
        block.name_index_changed = block.zip_index_changed = block.envelope_index_changed = 1;
        state.ResumeTiming();
        index_sort::sort_indexes(church().folder(), block);
    }
}

// The syncs of the timed actions, a mean over the iterations.
void count_syncs(benchmark::State& state, long syncs_before) {
    state.counters["syncs"] = benchmark::Counter(static_cast<double>(shared::write_seam::syncs_counted() - syncs_before),
                                                 benchmark::Counter::kAvgIterations);
}

// The visits of person 8000 saved with a visit that changes at every save.
void BM_SaveTheVisitsOfAPerson(benchmark::State& state) {
    const shared::IndexFiles index = shared::open_index_files(church().folder());
    shared::VisitFiles files = shared::open_visit_files(church().folder());
    const auto place = shared::locate_person(index.mas, church_size, church_size / 2);
    if (!place) return state.SkipWithError("person 8000 is not on file");
    shared::PersonVisits visits = shared::read_visits(files, *place, false);
    const long syncs = shared::write_seam::syncs_counted();
    int day = 0;
    for (auto _ : state) {
        shared::set_visit(visits.member_visits, 1, shared::Visit{'1', '2', "12" + shared::zero_padded(1 + day++ % 28, 2) + "26"});
        shared::save_visits(church().folder(), files, *place, visits);
    }
    count_syncs(state, syncs);
}

// The occupations table saved with one entry that changes at every save.
void BM_SaveACodeTable(benchmark::State& state) {
    shared::CodeFile file = shared::open_code_file(church().folder());
    shared::CodeTable table = file.read_table('A');
    const long syncs = shared::write_seam::syncs_counted();
    int n = 0;
    for (auto _ : state) {
        table.slots[0] = shared::left_justified("01OCCUPATION " + std::to_string(n++ % 100), table.slots[0].size());
        file.save_table('A', table.slots);
    }
    count_syncs(state, syncs);
}

}  // namespace

BENCHMARK(BM_InsertNameInTheMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertNameAtTheStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanEveryPerson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanEveryPersonInNameOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAllThreeIndexes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTheZipIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAllThreeIndexesEachOutOfOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTheVisitsOfAPerson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveACodeTable)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
