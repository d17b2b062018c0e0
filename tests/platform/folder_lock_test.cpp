/*
 * Checks that a data folder admits one running kirv at a time and that a refused lock says why in
 * words for the user. Each lock is taken in the constructor and given up when the object ends, so
 * the inner scopes decide when the folder is free again. The refusals come as a state and a text
 * to ask for, not as exceptions.
 */
#include "platform/folder_lock.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

TEST(FolderLock, OneKirvPerDataFolder) {
    testing_support::TempFolder dir;
    {
        platform::FolderLock first(dir.path());
        EXPECT_TRUE(first.held());
        EXPECT_EQ(first.why_not_held(), "");
        platform::FolderLock second(dir.path());
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.why_not_held(), "another kirv is already running on this data folder; close it first");
    }
    platform::FolderLock again(dir.path());  // the first one ended
    EXPECT_TRUE(again.held());
}

TEST(FolderLock, HoldsWhileItLivesEvenWhenTheLockFileIsRemovedOrALinkStandsThere) {
    testing_support::TempFolder dir;
    {
        platform::FolderLock first(dir.path());
        ASSERT_TRUE(first.held());
        // With the file gone its name no longer leads to what the first lock opened, so the second
        // can be refused only by something that does not hang on that name.
        std::filesystem::remove(dir.path() / "KIRV.LCK");
        platform::FolderLock second(dir.path());  // would make a new lock file and lock that
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.why_not_held(), "another kirv is already running on this data folder; close it first");
    }
    // Removing a file that is not there is no error, so this works whether or not the refused
    // attempt left a new one.
    std::filesystem::remove(dir.path() / "KIRV.LCK");
    testing_support::write_file_bytes(dir.path() / "elsewhere", "");
    std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / "KIRV.LCK");
    platform::FolderLock linked(dir.path());
    EXPECT_FALSE(linked.held());
    EXPECT_EQ(linked.why_not_held(),
              "the lock file KIRV.LCK of this folder is a link; kirv never reaches its files through one: remove it (rm "
              "KIRV.LCK) and start kirv again");
}

TEST(FolderLock, ALockFileThatCannotBeOpenedIsToldAsSuch) {
    testing_support::TempFolder dir;
    // A directory under the lock file's name makes the open fail for root as well, which taking
    // away permissions would not do.
    std::filesystem::create_directory(dir.path() / "KIRV.LCK");
    platform::FolderLock lock(dir.path());
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.why_not_held(),
              "the lock file KIRV.LCK of this folder cannot be opened (Is a directory); kirv needs a data folder it can "
              "write");
}
