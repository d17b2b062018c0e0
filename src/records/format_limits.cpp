/*
 * Refuses a number outside its format's range, zero and negatives included, by throwing a message
 * fit for the user.
 */
#include "records/format_limits.hpp"

namespace shared {

// The slot is checked first, so a full file is reported as such even when the person number is out
// of range too. Slot 16384 with person 32767 still passes; slot 16385 does not.
void check_room_for_person(long person, long slot) {
    if (slot > max_person_slots || slot < 1)
        throw FormatLimitReached("The person file is full: at most " + std::to_string(max_person_slots) +
                                 " persons can be entered.");
    if (person > max_person_number || person < 1)
        throw FormatLimitReached("No person number is left: person numbers end at " +
                                 std::to_string(max_person_number) + ".");
}

void check_room_for_potential_record(long record) {
    if (record > max_potential_record || record < 1)
        throw FormatLimitReached("The potential-member file is full: at most " +
                                 std::to_string(max_potential_record) + " records.");
}

void check_room_for_shut_in_record(long record) {
    if (record > max_shut_in_record || record < 1)
        throw FormatLimitReached("The shut-in visit file is full: at most " + std::to_string(max_shut_in_record) +
                                 " records.");
}

}  // namespace shared
