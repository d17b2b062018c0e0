// Times inquiry/edit on 16,000 persons made by kirv-sample: a name search from the last key to
// the first offer, and the save of an edited person whose last name (a rekey) and ZIP code
// changed, with its syncs a save ("syncs": one at its commit and a share of the checkpoint every
// 1000 actions). Goals: the search under 5 ms, the save under 2 ms (median), one sync a save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_church.hpp"
#include "data/index_files.hpp"
#include "data/person_edit.hpp"
#include "data/person_files.hpp"
#include "data/person_search.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"
#include "records/write_seam.hpp"
#include "data/visit_files.hpp"

namespace {

using bench::church;
using bench::church_size;

struct OpenChurch {
    shared::PersonFiles persons = shared::open_person_files(church().folder());
    shared::VisitFiles visits = shared::open_visit_files(church().folder());
    shared::IndexFiles index = shared::open_index_files(church().folder());
    shared::SystemFile sys = shared::open_system_file(church().folder());
    shared::CommonBlock block;
    OpenChurch() { shared::read_counters(sys, block); }
    shared::SearchFiles search() const { return {index, persons.masfl, block.person_count}; }
};

// A name search for a person far down the name index: the last name and first name of a person
// near the end of it.
void BM_NameSearchToTheOffer(benchmark::State& state) {
    OpenChurch c;
    const auto last_entry = shared::read_name_entry(c.index.nam.read(church_size - 10));
    const auto person = shared::find_by_number(c.search(), last_entry.person);
    shared::NameSearch search{shared::trim_field(shared::get(person->record.page1, shared::page1::last_name)),
                              shared::trim_field(shared::get(person->record.page1, shared::page1::first_name)), ""};
    for (auto _ : state) {
        const auto result = shared::search_by_name(c.search(), search, [](const shared::FoundPerson&) {
            return shared::OfferAnswer::take;
        });
        benchmark::DoNotOptimize(result.taken);
    }
}

// The save of person 8000 with a new last name and ZIP code at every round (whichever of two
// names and codes he does not hold), so that every save rekeys and changes his ZIP entry.
void BM_SaveWithRekeyAndZipChange(benchmark::State& state) {
    OpenChurch c;
    const long syncs = shared::write_seam::syncs_counted();
    for (auto _ : state) {
        shared::EditedPerson p;
        const auto now = shared::find_by_number(c.search(), church_size / 2);
        p.place = now->place;
        p.record = now->record;
        p.old_address_block = shared::address_block(p.record.page1, false);
        p.old_envelope = static_cast<long>(shared::number_value(shared::get(p.record.page1, shared::page1::envelope)));
        for (auto& e : p.family_names) e = std::string(43, ' ');
        const bool renamed = shared::trim_field(shared::get(p.record.page1, shared::page1::last_name)) == "ZWICKERMANN";
        shared::set(p.record.page1, shared::page1::last_name, renamed ? "ABERNATHY" : "ZWICKERMANN");
        shared::set(p.record.page1, shared::page1::zip, renamed ? "454020000" : "999990000");
        const auto plan = shared::plan_edit_save(c.persons, c.index, c.block, p, false);
        shared::save_edited_person(c.persons, c.visits, c.index, c.sys, c.block, p, plan, false, false);
    }
    state.counters["syncs"] = benchmark::Counter(static_cast<double>(shared::write_seam::syncs_counted() - syncs),
                                                 benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_NameSearchToTheOffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithRekeyAndZipChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
