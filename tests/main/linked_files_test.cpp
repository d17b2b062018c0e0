// What a start of KIRV refuses in the places of the church's files: a symbolic link (to the data
// folder itself, into it or out of it), a journal that is a folder or cannot be read, a file
// where kirv keeps a folder of its own. The start says which and what to do, and no file in the
// folder or outside it changes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "kirv_sample_church.hpp"
#include "records/journal.hpp"
#include "records/staged_set.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::Harness;

// Every file and link below a folder, links as where they lead: what a start must leave alone.
std::map<std::string, std::string> everything_in(const fs::path& folder) {
    std::map<std::string, std::string> all;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink()) all[name] = "link to " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file()) all[name] = testing_support::read_file_bytes(it->path());
        else all[name + "/"] = "";
    }
    return all;
}

enum class LeadsTo { data_folder, into_it, outside };

// Puts a link named `name` in the church's folder, the file of that name (if any) moved to where
// the link leads when that is a file's place.
void put_link(const fs::path& folder, const fs::path& outside, const std::string& name, LeadsTo to) {
    const fs::path link = folder / name;
    const bool a_folder = name == shared::staging_folder_name || name == shared::backup_folder_name;
    fs::path target;
    switch (to) {
        case LeadsTo::data_folder: target = "."; break;
        case LeadsTo::into_it: target = a_folder ? "notes" : (name == "SYSFL.DAT" ? "MAS.NDX" : "SYSFL.DAT"); break;
        case LeadsTo::outside: target = outside / name; break;
    }
    if (a_folder) {
        fs::create_directories(folder / "notes");
        testing_support::write_file_bytes(folder / "notes" / "MINUTES.TXT", "the council's minutes");
        fs::create_directories(outside / name);
        testing_support::write_file_bytes(outside / name / "MASFL.DAT", "another church's persons");
    } else if (to == LeadsTo::outside) {
        if (fs::exists(link)) fs::rename(link, target);
        else testing_support::write_file_bytes(target, "KIRVLOG1 from elsewhere");
    } else {
        fs::remove(link);
    }
    fs::create_symlink(target, link);
}

TEST(FilesInTheWay, ALinkInThePlaceOfAnyChurchFileOrOfKirvsFoldersRefusesTheStartAndChangesNothing) {
    std::vector<std::string> names = {shared::backup_folder_name, shared::staging_folder_name, shared::journal_file_name};
    {
        testing_support::TempFolder sample;
        tools::write_sample_church(sample.path(), 4);
        for (const auto& e : fs::directory_iterator(sample.path())) {
            const std::string name = e.path().filename().string();
            // The text files kirv only reads, and the printer file, which may lead to a printer.
            if (e.is_regular_file() && name != "kirv.ini" && name != "lscreen.dat" && name != "LPT1.PRN") names.push_back(name);
        }
    }
    ASSERT_GT(names.size(), 18u);
    for (const auto& name : names)
        for (LeadsTo to : {LeadsTo::data_folder, LeadsTo::into_it, LeadsTo::outside}) {
            SCOPED_TRACE(name + " leading " + (to == LeadsTo::data_folder ? "to the folder" : to == LeadsTo::into_it ? "into it" : "outside"));
            Harness h;
            testing_support::TempFolder outside;
            tools::write_sample_church(h.folder(), 4);
            put_link(h.folder(), outside.path(), name, to);
            const auto before = everything_in(h.folder()), before_outside = everything_in(outside.path());
            EXPECT_EQ(h.run(), 1) << "a refusal to start";
            EXPECT_NE(h.session().closing_message.find("kirv: " + name + " in this folder is a link"), std::string::npos)
                << h.session().closing_message;
            EXPECT_EQ(everything_in(h.folder()), before);
            EXPECT_EQ(everything_in(outside.path()), before_outside);
        }
}

TEST(FilesInTheWay, AJournalThatIsAFolderOrCannotBeReadAndAFileForKirvsFolderAreToldWithWhatToDo) {
    struct Case {
        const char* what;
        void (*put)(const fs::path&);
        const char* said;
    } cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f / "KIRV.JNL"); },
         "kirv: KIRV.JNL, the journal of the saves, is a folder here, not a file. Move it away (mv KIRV.JNL KIRV.JNL.folder) "
         "and start kirv again."},
        {"unreadable",
         [](const fs::path& f) {
             testing_support::write_file_bytes(f / "KIRV.JNL", "KIRVLOG1");
             fs::permissions(f / "KIRV.JNL", fs::perms::none);
         },
         "kirv: the journal KIRV.JNL cannot be read and written (Permission denied); it may hold a save not yet in the "
         "files. Give it back to the account that runs kirv (chmod u+rw KIRV.JNL) and start kirv again."},
        {"RETRIEVE.OLD a file", [](const fs::path& f) { testing_support::write_file_bytes(f / "RETRIEVE.OLD", "x"); },
         "kirv: RETRIEVE.OLD in this folder is a file, where kirv keeps a folder of its own while it retrieves an archive. "
         "Move it away and start kirv again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        tools::write_sample_church(h.folder(), 2);
        c.put(h.folder());
        // Root reads anything: the run is made as another user, who owns the files.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr uid_t nobody = 65534;
            if (::geteuid() == 0) {
                for (const auto& f : fs::recursive_directory_iterator(h.folder()))
                    if (::lchown(f.path().c_str(), nobody, nobody) != 0) ::_exit(3);
                if (::chown(h.folder().c_str(), nobody, nobody) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(3);
            }
            const int status = h.run();
            ::_exit(status == 1 && h.session().closing_message == c.said ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start did not refuse with the line expected";
        std::error_code ec;
        fs::permissions(h.folder() / "KIRV.JNL", fs::perms::owner_all, ec);
        EXPECT_TRUE(fs::exists(h.folder() / (std::string(c.what) == "RETRIEVE.OLD a file" ? "RETRIEVE.OLD" : "KIRV.JNL")));
    }
}

}  // namespace
