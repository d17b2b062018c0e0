// kirv-setup FOLDER "CHURCH NAME": prepares a folder for a new installation of the suite.
#include <iostream>

#include "installation.hpp"
#include "platform/run_error.hpp"

// Exit status tells scripts what happened: 2 when the arguments are refused before install_church
// is called, 1 when it throws, 0 on success.
int main(int argc, char** argv) {
    // The count is tested first, so argv[2] is read only when it exists.
    if (argc != 3 || std::string_view(argv[2]).empty()) {
        std::cerr << "usage: kirv-setup FOLDER \"CHURCH NAME\"\n"
                     "  writes church.dat (the name, up to 40 characters), lcolor.dat and kirv.ini\n";
        return 2;
    }
    std::string_view name = argv[2];
    // size() counts bytes: 40 pass, 41 are refused, and 21 two-byte letters count as 42.
    if (name.size() > 40) {
        std::cerr << "kirv-setup: the church name has " << name.size() << " characters; 40 fit\n";
        return 2;
    }
    try {
        tools::install_church(argv[1], name);
    } catch (const std::exception& e) {
        std::cerr << "kirv-setup: " << e.what() << "\n";
        return 1;
    }
    std::cout << "Installed \"" << name << "\" in " << argv[1] << "; start kirv there.\n";
    return 0;
}
