// The limits that the file formats set (docs/files.md, "Limits"): record numbers of the person
// file, of POTFL.DAT and of SVIS.DAT are kept as 2-byte signed integers in MAS.NDX, and so are
// the person numbers in every index. A save that would pass a limit is refused before anything
// is written.
#pragma once

#include <stdexcept>
#include <string>

namespace shared {

// The highest record number a 2-byte signed integer holds.
inline constexpr long max_record_number = 32767;
// Slot s has its page-1 record 2s - 1 in a 2-byte field: 2 x 16384 - 1 = 32767.
inline constexpr long max_person_slots = 16384;
inline constexpr long max_person_number = 32767;
inline constexpr long max_potential_record = 32767;
inline constexpr long max_shut_in_record = 32767;
// The most persons the sample tool writes (a margin below the slot limit).
inline constexpr long max_sample_persons = 16000;

// A save refused before anything was written; what() is the plain message to show the user.
class SaveRefused : public std::runtime_error {
public:
    explicit SaveRefused(const std::string& message) : std::runtime_error(message) {}
};

// A refusal at a format limit.
class FormatLimitReached : public SaveRefused {
public:
    explicit FormatLimitReached(const std::string& message) : SaveRefused(message) {}
};

// Throws FormatLimitReached unless person number `person` in slot `slot` fits the formats.
void check_room_for_person(long person, long slot);
// Throws FormatLimitReached unless POTFL.DAT record `record` can be given out.
void check_room_for_potential_record(long record);
// Throws FormatLimitReached unless SVIS.DAT record `record` can be given out.
void check_room_for_shut_in_record(long record);

}  // namespace shared
