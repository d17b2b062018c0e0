// Any byte stream from a terminal, arriving in chunks at random moments: the decoder must give
// keys, swallow what it does not know and, once no more bytes come, settle every pending byte
// (a key read that waits for a deadline which never passes would hang the program).
#include <cstdlib>

#include "fuzz_target.hpp"
#include "platform/key_decoder.hpp"

namespace fuzzing {

void key_decoder(std::string_view input) {
    using Millis = platform::KeyDecoder::Millis;
    platform::KeyDecoder decoder;
    Millis now{1000};
    auto drain = [&] {
        for (int i = 0; decoder.next(now); ++i)
            if (i > 4096) std::abort();  // more keys than bytes: the decoder makes keys from nothing
    };
    while (!input.empty()) {
        // A control byte: how many bytes come next and how long after the last chunk.
        const auto control = static_cast<unsigned char>(input.front());
        input.remove_prefix(1);
        const std::size_t length = std::min<std::size_t>(control % 16 + 1, input.size());
        now += Millis((control / 16) * 10);
        if (control == 0xFF) decoder.discard();
        decoder.feed(input.substr(0, length), now);
        input.remove_prefix(length);
        drain();
    }
    for (int i = 0; const auto deadline = decoder.deadline(); ++i) {
        if (i > 8 || *deadline < now - Millis(1000)) std::abort();  // a deadline that never settles
        now = *deadline + Millis(1);
        drain();
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::key_decoder)
