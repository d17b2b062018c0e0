// A kind's exception spool ATTccc.SPL as any bytes: its count and lines read, the report printed
// from it, and a line added with the count saved back.
#include <memory>

#include "attendance/printing.hpp"
#include "fuzz_target.hpp"
#include "platform/run_error.hpp"
#include "data/attendance_files.hpp"
#include "report/report_channel.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void exception_spool(std::string_view input) {
    testing_support::Harness h;
    put_file(h.folder(), shared::attendance_spool_file_name("wor"), input);
    try {
        {
            const shared::ExceptionSpool spool(h.folder(), "", "wor");
            auto out = shared::open_report_channel(h.session(), std::make_unique<shared::MemorySink>(),
                                                   shared::report_look(h.session(), 2));
            attendance::print_exception_report(out, "021526", "Worship", spool);
            out.close();
        }
        shared::ExceptionSpool spool(h.folder(), "", "wor");
        spool.add({"1225", 1, -100, 70, 28, "SMITH", "JOHN", "Q"});
        spool.save_count();
    } catch (const platform::RunError&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::exception_spool)
