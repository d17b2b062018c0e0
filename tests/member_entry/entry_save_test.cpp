// Member entry, the save: the records and index entries of a new person, the family linked both
// ways, the duplicate envelope, the sorting step on the way out, the format limits, and a save
// cut short by a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "entry_fixture.hpp"
#include "member_entry/member_entry.hpp"
#include "records/journal.hpp"
#include "data/index_files.hpp"
#include "records/mbf_single.hpp"
#include "records/text.hpp"

using entry_fixture::EntryFixture;
using entry_fixture::family;
using entry_fixture::keys;
using entry_fixture::links_of;
using entry_fixture::Person;
using entry_fixture::skip;
using entry_fixture::whole_person;
using platform::Screen;
using shared::get;
namespace p1 = shared::page1;
namespace p2 = shared::page2;

namespace {

// Fields not set here keep the Person defaults, so callers change just what a case depends on. The
// default first name is JOHN, which is why later tests enter Person{} and then name JOHN as the
// relative.
Person person(std::string first, std::string sex, std::string initial = "") {
    Person p;
    p.first_name = std::move(first);
    p.sex = std::move(sex);
    p.initial = std::move(initial);
    return p;
}

TEST(EntrySave, TheFirstPersonOfAnEmptySystem) {
    EntryFixture f;
    // Recording has to be on before the run, because the later assertion looks for "Saving..." in
    // the recorded output and not on the final screen.
    f.h.console().record_output(true);
    f.run(keys(whole_person(person("JAMES", "M", "A")) + EntryFixture::leave()));
    EXPECT_NE(f.h.console().output().find("Saving..."), std::string::npos);
    EXPECT_EQ(f.h.session().current_program, "KIRV");  // one person needs no sorting
    const std::string r1 = f.page1(1);
    // A person takes two records of 345 bytes, page 1 followed by page 2, so one person makes 690
    // bytes. Both pages carry the person number as five digits.
    ASSERT_EQ(f.h.bytes("MASFL.DAT").size(), 690u);
    EXPECT_EQ(get(r1, p1::record_number), "00001");
    EXPECT_EQ(get(f.page2(1), p2::record_number), "00001");
    EXPECT_EQ(get(r1, p1::envelope), "    ");  // ended before the envelope: none
    EXPECT_EQ(f.links(1), std::string(65, '0'));
    const std::string mas = f.h.bytes("MAS.NDX");
    // An entry in MAS.NDX is 9 bytes: four 16-bit integers and one character. Offset 2 gives the
    // MASFL.DAT record of page 1, which is 1 here and 3 for a second person. Offset 6 stays 0 for
    // a person without a shut-in visit record.
    ASSERT_EQ(mas.size(), 9u);
    EXPECT_EQ(shared::get_int16(mas, 0), 1);
    EXPECT_EQ(shared::get_int16(mas, 2), 1);
    EXPECT_EQ(shared::get_int16(mas, 4), 0);
    EXPECT_EQ(shared::get_int16(mas, 6), 0);
    EXPECT_EQ(mas[8], '1');
    // The key is the first four letters of the last name, the first and third letters of the first
    // name, and the initial: SMITH, JAMES, A gives SMIT + J + M + A. The 16-bit integer after the
    // seven key bytes completes a 9-byte entry.
    EXPECT_EQ(f.h.bytes("NAM.NDX").substr(0, 7), "SMITJMA");
    EXPECT_EQ(shared::get_int16(f.h.bytes("NAM.NDX"), 7), 1);
    const std::string zip = f.h.bytes("ZIP.NDX");
    ASSERT_EQ(zip.size(), 8u);
    // The ZIP code is stored as a four-byte MBF single. 45501 is beyond the 32767 a signed 16-bit
    // integer can hold, while a single holds it exactly.
    EXPECT_EQ(shared::mbf_single_value(zip.substr(0, 4)), 45501.0f);
    EXPECT_EQ(shared::get_int16(zip, 6), 1);
    EXPECT_EQ(f.record("MVIS.DAT", 101, 1), "00001" + std::string(96, '0'));
    // System record 3 holds the last person number given out and record 5 the next free slot in
    // the person file, both right-justified in six columns. After one save they are 1 and 2.
    EXPECT_EQ(f.system_record(3), "     1");
    EXPECT_EQ(f.system_record(5), "     2");
    EXPECT_EQ(f.h.bytes("ENV.NDX"), "");
}

TEST(EntrySave, AShutInGetsHisVisitRecordAndTheEnvelopeItsEntries) {
    EntryFixture f;
    // Envelope 12, no phone, maiden name and nickname empty, shut-in Y.
    f.run(keys(entry_fixture::page_one_start(Person{}) + "12{Enter}{Enter}{Enter}{Enter}Y{Ctrl-P}{Ctrl-P}{Esc}"));
    // The typed 12 is stored with leading zeros. An envelope field that was never reached stays as
    // four blanks instead, as the first test shows.
    EXPECT_EQ(get(f.page1(1), p1::envelope), "0012");
    EXPECT_EQ(f.record("SVIS.DAT", 103, 1), "00001  " + std::string(96, '0'));
    // Offset 6 of the person's MAS.NDX entry now points at record 1 of SVIS.DAT. It is 0 for a
    // person who is not a shut-in.
    EXPECT_EQ(shared::get_int16(f.h.bytes("MAS.NDX"), 6), 1);
    const std::string env = f.h.bytes("ENV.NDX");
    ASSERT_EQ(env.size(), 49u);
    EXPECT_EQ(shared::get_int16(env, 0), 12);
    EXPECT_EQ(shared::get_int16(env, 2), 1);
    EXPECT_EQ(shared::get_int16(f.h.bytes("ENVNY.NDX"), 4), 12);
    // Record 4 goes up with each envelope entry added, and record 7 is the next free record in
    // SVIS.DAT, so one shut-in leaves it at 2.
    EXPECT_EQ(f.system_record(4), "     1");
    EXPECT_EQ(f.system_record(7), "     2");
}

// Relatives are looked up among persons already saved, so the husband has to be entered first.
// Saving the wife then writes two link sets: her own, and the one of the husband, who is already
// on file.
TEST(EntrySave, WifeAndHusbandAreLinkedBothWays) {
    EntryFixture f;
    // The husband with a work phone, which his link must not disturb.
    f.h.keys(keys(entry_fixture::page_one_start(Person{}) + "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" +
                  "5135551111{Ctrl-P}{Ctrl-P}"));
    Person wife = person("MARY", "F");
    wife.last_name.clear();
    wife.household = "S";
    f.run(keys(whole_person(wife, family("JOHN")) + EntryFixture::leave()));
    EXPECT_EQ(f.links(2), links_of({1}));
    EXPECT_EQ(f.links(1), links_of({2}));
    EXPECT_EQ(get(f.page2(1), p2::work_phone), "5135551111");
    // The way out depends on how much there is to sort: one person leads straight to KIRV, two go
    // through SORT, with KIRV set as the program to return to.
    EXPECT_EQ(f.h.session().current_program, "SORT");  // two ZIP entries: sorted on the way out
    EXPECT_EQ(f.h.block().return_program, "KIRV");
}

// Here the family last name is never confirmed with Enter, so the fallback to the person's own
// last name must also work when Ctrl-P closes the page.
TEST(EntrySave, AFamilyLastNameStillEmptyWhenCtrlPEndsThePageIsThePersonsOwn) {
    EntryFixture f;
    Person wife = person("MARY", "F");
    wife.last_name.clear();
    wife.household = "S";
    // The spouse's first name and initial typed, Ctrl-P in her last name before Enter.
    f.run(keys(whole_person(Person{}) + whole_person(wife, "JOHN{Enter}{Enter}") + EntryFixture::leave()));
    EXPECT_EQ(f.links(2), links_of({1}));
    EXPECT_EQ(f.links(1), links_of({2}));
}

// The last name has 18 characters, but the index key keeps only SMIT of it. The link therefore
// also depends on the whole name being carried over and compared correctly.
TEST(EntrySave, ASpouseWithALongLastNameLeftEmptyIsLinked) {
    EntryFixture f;
    Person husband;
    husband.last_name = "SMITHERSON-WALLACE";
    Person wife = person("JANE", "F");
    wife.last_name.clear();
    f.run(keys(whole_person(husband) + whole_person(wife, family("JOHN")) + EntryFixture::leave()));
    EXPECT_EQ(f.links(2), links_of({1}));
    EXPECT_EQ(f.links(1), links_of({2}));
}

TEST(EntrySave, ARelativeIsFoundWhateverTheCapitalsOfHisName) {
    struct Case {
        const char* name;
        std::string husband_first, husband_last;  // as stored
        std::string typed_first, typed_last;      // as the wife names him (the form raises the first letter)
    };
    const std::vector<Case> cases = {
        {"stored in capitals", "JOHN", "SMITH", "john", "smith"},
        {"typed in capitals", "John", "Smith", "JOHN", "SMITH"},
        {"mixed capitals", "JOHN", "SMITH", "jOhN", "SmItH"},
    };
    // Each case gets its own fixture, so the husband is person 1 and the wife person 2 every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryFixture f;
        Person husband = person(c.husband_first, "M");
        husband.last_name = c.husband_last;
        Person wife = person("MARY", "F");
        f.run(keys(whole_person(husband) + whole_person(wife, family(c.typed_first, "", c.typed_last)) +
                   EntryFixture::leave()));
        EXPECT_EQ(f.links(2), links_of({1}));
        EXPECT_EQ(f.links(1), links_of({2}));
        // Ignoring capitals belongs to the comparison alone: the stored name is neither folded nor
        // rewritten when the link is added. The field is 12 columns wide and padded with blanks.
        EXPECT_EQ(get(f.page1(1), p1::first_name), shared::left_justified(c.husband_first, 12));  // as typed
    }
}

TEST(EntrySave, AChildWithBothParentsOnFile) {
    EntryFixture f;
    Person mother = person("MARY", "F");
    mother.last_name.clear();
    Person child = person("TIM", "M");
    child.last_name.clear();
    child.status = "C";
    child.household = "C";
    // The family fields run in the order of the links: spouse, father, mother, then children.
    // skip(1) passes the spouse, so JOHN is typed as the father and MARY as the mother.
    f.run(keys(whole_person(Person{}) + whole_person(mother, family("JOHN")) +
               whole_person(child, skip(1) + family("JOHN") + family("MARY")) + EntryFixture::leave()));
    EXPECT_EQ(f.links(3), links_of({0, 1, 2}));
    // The father's links build up over two saves: MARY's puts 2 in the spouse position, and TIM's
    // puts 3 in the first child position without disturbing it.
    EXPECT_EQ(f.links(1), links_of({2, 0, 0, 3}));
    EXPECT_EQ(f.links(2), links_of({1, 0, 0, 3}));
}

// Both parents name TIM in their first child field, reached by skip(3). Which of TIM's links is
// filled then follows from the sex of the parent being saved: the father, person 3, goes to the
// second position and the mother, person 2, to the third. The parents are not linked to each
// other, since neither names a spouse.
TEST(EntrySave, AParentWithAChildOnFileTakesTheFatherOrMotherLink) {
    EntryFixture f;
    Person child = person("TIM", "M");
    Person mother = person("MARY", "F");
    mother.last_name.clear();
    Person father = person("JOHN", "M");
    father.last_name.clear();
    f.run(keys(whole_person(child) + whole_person(mother, skip(3) + family("TIM")) +
               whole_person(father, skip(3) + family("TIM")) + EntryFixture::leave()));
    EXPECT_EQ(f.links(1), links_of({0, 3, 2}));
    EXPECT_EQ(f.links(2), links_of({0, 0, 0, 1}));
    EXPECT_EQ(f.links(3), links_of({0, 0, 0, 1}));
}

// A match on last and first name is not enough when both initials are given and differ. Q against
// R leaves both persons without a link, not just the wife.
TEST(EntrySave, ADifferentMiddleInitialIsNotLinked) {
    EntryFixture f;
    Person wife = person("MARY", "F");
    wife.last_name.clear();
    f.run(keys(whole_person(person("JOHN", "M", "Q")) + whole_person(wife, family("JOHN", "R")) +
               EntryFixture::leave()));
    EXPECT_EQ(f.links(2), std::string(65, '0'));
    EXPECT_EQ(f.links(1), std::string(65, '0'));
}

// Father and son have the same name and so the same key. The search must pass over the person
// being saved, or person 2 would become his own father.
TEST(EntrySave, ASonWithHisFathersNameLinksTheFatherNotHimself) {
    EntryFixture f;
    Person son = person("JOHN", "M");
    son.last_name.clear();
    f.run(keys(whole_person(Person{}) + whole_person(son, skip(1) + family("JOHN")) + EntryFixture::leave()));
    EXPECT_EQ(f.links(2), links_of({0, 1}));
    EXPECT_EQ(f.links(1), links_of({0, 0, 0, 2}));
}

TEST(EntrySave, AmongPersonsOfTheSameKeyTheOneOfTheSameNameIsLinked) {
    EntryFixture f;
    // JOHN A and JOHANNES A SMITH share the key SMITJHA.
    Person second = person("JOHANNES", "M", "A");
    second.last_name.clear();
    Person wife = person("MARY", "F");
    wife.last_name.clear();
    // The key alone finds two candidates, persons 1 and 2. The full first name decides, so the
    // wife, person 3, is linked to JOHANNES, and JOHN's links stay zero.
    f.run(keys(whole_person(person("JOHN", "M", "A")) + whole_person(second) +
               whole_person(wife, family("JOHANNES", "A")) + EntryFixture::leave()));
    EXPECT_EQ(f.links(3), links_of({2}));
    EXPECT_EQ(f.links(2), links_of({3}));
    EXPECT_EQ(f.links(1), std::string(65, '0'));
}

TEST(EntrySave, ADuplicateEnvelopeIsToldAndThePersonSavedWithoutIt) {
    EntryFixture f;
    Person second = person("MARY", "F");
    second.last_name.clear();
    f.h.keys(keys(entry_fixture::page_one_start(Person{}) + "0012{Ctrl-P}{Ctrl-P}"));
    // The keys are only queued here. The check runs during f.run below, once the keys before it
    // have been used, and sees the message while it is still waiting for an answer.
    f.h.keys(keys(entry_fixture::page_one_start(second) + "0012{Ctrl-P}{Ctrl-P}").check([&](const Screen& s) {
        EXPECT_EQ(s.text_at(25, 2, 76),
                  "Duplicate envelope number (record added w/o envelope)... [ENTER] to continue");
        EXPECT_EQ(s.at(25, 60).attr, platform::make_attribute(14, 0));  // "[ENTER]" in the highlight colour
        EXPECT_EQ(f.h.console().beeps(), 1);
    }));
    f.run(keys("x{Esc}{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(2, 19, 5), "00003");  // only Enter goes on
    }).key("Esc"));
    // The refused number is stored as 0000, which differs from the four blanks of a person who
    // never reached the field. ENV.NDX keeps its single 49-byte entry and the envelope count stays
    // at 1, while the person count goes on to 2.
    EXPECT_EQ(get(f.page1(2), p1::envelope), "0000");
    EXPECT_EQ(f.h.bytes("ENV.NDX").size(), 49u);
    EXPECT_EQ(f.system_record(4), "     1");
    EXPECT_EQ(f.system_record(3), "     2");
}

// Both limits come from 16-bit integers that end at 32767. A person number of 32768 would not fit.
// Slot n starts at MASFL.DAT record 2n - 1, so slot 16384 starts at 32767, the last that fits, and
// slot 16385 would start at 32769.
TEST(EntrySave, APersonPastTheFormatLimitsIsRefusedBeforeTheForm) {
    struct Case {
        int record;
        const char* value;
        const char* message;
    } cases[] = {{3, "32767", "No person number is left: person numbers end at 32767."},
                 {5, "16385", "The person file is full: at most 16384 persons can be entered."}};
    for (const Case& c : cases) {
        EntryFixture f;
        // Setting the counter directly reaches the limit without entering thousands of persons. It
        // must be done before the run, since the refusal comes before the form is shown.
        shared::open_system_file(f.h.folder()).write_right(c.record, c.value);
        f.h.keys(keys("").check([&](const Screen& s) {
            EXPECT_EQ(s.text_at(24, 2, static_cast<int>(std::string(c.message).size())), c.message);
            EXPECT_EQ(s.text_at(25, 2, 32), "[SPACE] to return to Master Menu");
        }));
        f.run(keys("{Enter} "));
        EXPECT_EQ(f.h.session().current_program, "KIRV");
        // The refusal comes before anything is written to the person file.
        EXPECT_EQ(f.h.bytes("MASFL.DAT"), "");
    }
}

TEST(EntrySave, ARefusalLongerThanARowIsBrokenBetweenWords) {
    EntryFixture f;
    f.run(keys(whole_person(Person{}) + EntryFixture::leave()));
    // Turning the slot counter back makes the save aim at an occupied slot. It must refuse there,
    // or person 2 would overwrite person 1.
    shared::open_system_file(f.h.folder()).write_right(5, "1");  // the next slot is the first person's
    Person second = person("MARY", "F");
    second.last_name.clear();
    f.h.keys(keys(whole_person(second)).check([](const Screen& s) {
        // The first row uses 74 of its 80 columns. The next word, SYSFL.DAT, needs 10 with its
        // blank and only 6 are left, so it moves to the following row and the rest is filled with
        // blanks.
        EXPECT_EQ(s.text_at(23, 1, 80), " Not saved: MASFL.DAT record 1 already holds person 00001; the counters in" +
                                            std::string(6, ' '));
        EXPECT_EQ(s.text_at(24, 1, 35), " SYSFL.DAT do not match the files. ");
        EXPECT_EQ(s.text_at(25, 2, 32), "[SPACE] to return to Master Menu");
    }));
    f.run(keys(" "));
    EXPECT_EQ(f.h.session().current_program, "KIRV");
    // A refused save does not advance the person counter.
    EXPECT_EQ(f.system_record(3), "     1");
}

TEST(EntrySave, AnErrorIsReportedAndLeadsBackToTheMasterMenu) {
    EntryFixture f;
    // A directory with the name of the data file makes opening it for writing fail, even for a
    // user whom file permissions would not stop.
    std::filesystem::create_directory(f.h.folder() / "MASFL.DAT");
    f.h.keys(keys(whole_person(Person{})).check([](const Screen& s) {
        EXPECT_EQ(s.text_at(24, 20, 48), "ERROR 75 IN open MASFL.DAT...[SPACE] to continue");
    }));
    f.run(keys("{Enter} "));
    EXPECT_EQ(f.h.session().current_program, "KIRV");
    // Six blanks mean that the counter was never written: the failed save stopped before it.
    EXPECT_EQ(f.system_record(3), "      ");
}

TEST(EntrySave, TheRoomCheckAsksForEveryRecordASaveCanAdd) {
    EXPECT_TRUE(member_entry::room_for_save({1 << 20, 4096}));
    // Nine blocks are 36864 bytes, far more than the records of one person, and still refused:
    // room is counted in whole blocks, not in the sum of the record lengths.
    EXPECT_FALSE(member_entry::room_for_save({9 * 4096, 4096}));  // each file may need a block of its own
    EXPECT_FALSE(member_entry::room_for_save({0, 4096}));
    EXPECT_TRUE(member_entry::disk_room(std::filesystem::temp_directory_path()).has_value());
}

// A data folder that fills up: the second save runs in a child whose files may not grow past
// the limit, so that it is cut short while writing the person records.
TEST(EntrySave, ASaveCutShortByAFullDiskLosesOnlyThatPerson) {
    EntryFixture f;
    f.run(keys(whole_person(Person{}) + EntryFixture::leave()));
    ASSERT_EQ(f.system_record(3), "     1");

    Person second = person("MARY", "F");
    second.last_name.clear();
    // The size limit holds for a whole process, and a lowered hard limit cannot be raised again
    // without privileges, so it is set in a child. Both processes work on the same folder on disk,
    // but the child's keys and session are copies, so the parent's fixture can still be used
    // afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is 1035 bytes, and page 2 of person 2 would end at 1380. With SIGXFSZ ignored,
        // the write past the limit fails with an error instead of killing the child.
        const rlimit limit{690 + 345, 690 + 345};  // person 2's page-1 record fits, his page 2 does not
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // A failed expectation in the child would not reach the parent's test result, so the
        // outcome is kept in a flag and handed over as the exit status. Leaving through _exit
        // keeps the fixture's destructor from running in the child.
        bool reported = false;
        f.h.keys(keys(whole_person(second)).check([&](const Screen& s) {
            reported = s.text_at(24, 20, 45) == "Disk full!...[SPACE] to return to Master Menu";
        }));
        f.h.keys(keys(" "));
        f.h.run("krvinp");
        ::_exit(reported && f.h.session().current_program == "KIRV" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not see the disk-full report";

    // The counters are those of the last complete save; the first person is whole.
    EXPECT_EQ(f.system_record(3), "     1");
    EXPECT_EQ(f.system_record(5), "     2");
    // Each index still has one 9-byte entry, so no entry points at the person who was lost.
    EXPECT_EQ(f.h.bytes("MAS.NDX").size(), 9u);
    EXPECT_EQ(f.h.bytes("NAM.NDX").size(), 9u);
    EXPECT_EQ(get(f.page1(1), p1::first_name), "JOHN        ");
    EXPECT_EQ(f.h.bytes("MASFL.DAT").size(), 690u);  // what was written is undone
    // An empty journal shows that the undoing was finished by the failed save itself and is not
    // left for the next start.
    EXPECT_FALSE(shared::journal_holds_actions(f.h.folder()));

    // The next start offers the same record number and saves over what was cut short.
    f.h.keys(keys(entry_fixture::page_one_start(second)).check([](const Screen& s) {
        EXPECT_EQ(s.text_at(2, 19, 5), "00002");
    }));
    f.run(keys("{Ctrl-P}{Ctrl-P}{Esc}"));
    EXPECT_EQ(f.system_record(3), "     2");
    EXPECT_EQ(get(f.page1(2), p1::record_number), "00002");
    EXPECT_EQ(get(f.page2(2), p2::record_number), "00002");
    EXPECT_EQ(get(f.page1(2), p1::first_name), "MARY        ");
    // The second MAS.NDX entry points at MASFL.DAT record 3, the start of slot 2. The slot of the
    // cut-short save is used again, and no gap is left.
    EXPECT_EQ(shared::get_int16(f.record("MAS.NDX", 9, 2), 2), 3);
}

}  // namespace
