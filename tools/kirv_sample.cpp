// kirv-sample FOLDER N: writes a sample church of N persons (at most 16,000) into a new folder,
// ready for kirv with the master password PASTOR.
#include <charconv>
#include <iostream>
#include <string_view>

#include "kirv_sample_church.hpp"
#include "platform/run_error.hpp"
#include "records/format_limits.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kirv-sample FOLDER N\n"
                     "  writes a sample church of N persons (1 to "
                  << shared::max_sample_persons << ") into FOLDER, a folder without a church's files\n";
        return 2;
    }
    // from_chars takes a minus sign but no leading space or plus. A number such as 0 or -5
    // therefore passes here and is refused by write_sample_church, which knows the limits.
    const std::string_view count_text = argv[2];
    long persons = 0;
    const auto [end, error] = std::from_chars(count_text.data(), count_text.data() + count_text.size(), persons);
    // Both tests are needed: "12x" parses as 12 without an error, but stops before the x. Empty
    // text and a value too large for a long set the error.
    if (error != std::errc() || end != count_text.data() + count_text.size()) {
        std::cerr << "kirv-sample: \"" << count_text << "\" is not a number of persons\n";
        return 2;
    }
    // Exit status 2 means the request was refused, as with bad arguments; 1 means that the work
    // itself failed. The handler for std::exception stays last because handlers are tried in
    // order.
    try {
        const auto summary = tools::write_sample_church(argv[1], persons);
        std::cout << "Wrote " << tools::sample_church_name << " in " << argv[1] << ": " << summary.persons
                  << " persons in " << summary.households << " households, " << summary.envelopes
                  << " envelopes. Start kirv there; the master password is " << tools::sample_master_password
                  << ".\n";
    } catch (const tools::SampleRefused& e) {
        std::cerr << "kirv-sample: " << e.what() << "\n";
        return 2;
    } catch (const platform::RunError& e) {
        std::cerr << "kirv-sample: error " << e.number() << " in " << e.location() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "kirv-sample: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
