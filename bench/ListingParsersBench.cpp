// Reading web servers' folder index pages. A page with one long line that
// almost matches every form, at 2,000 to 32,000 characters: the time per
// character should stay the same from one length to the next (the line
// expressions match in linear time; a backtracking engine took 7 s on the
// 16,000-character line). And a page of 1,000 ordinary lines of each server
// form, for the cost of an ordinary listing.
//
//   bench_listings
#include "transfer/folderHelper.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

using namespace vostrell;

namespace {

void LongLine(benchmark::State& state) {
    const size_t length = static_cast<size_t>(state.range(0));
    const size_t half = (length - 20) / 2;
    const wxString page =
        wxT("<img src=\"") + wxString('x', half) + wxT("\" alt=\"") + wxString('y', half) + wxT("\">\n");
    FolderHelper* helper = FolderHelper::GetInstance();
    FolderEntryList entries;
    for (auto _ : state) {
        helper->parseHttp(page, entries);
        benchmark::DoNotOptimize(entries.GetCount());
    }
    state.SetComplexityN(static_cast<int64_t>(page.length()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.length()));
}
BENCHMARK(LongLine)->RangeMultiplier(2)->Range(2000, 32000)->Unit(benchmark::kMillisecond)->Complexity();

void OrdinaryPage(benchmark::State& state) {
    const wxChar* const forms[] = {
        wxT("<a href=\"f%d.zip\"><img src=\"/icons/compressed.gif\" alt=\"[   ]\"></a> <a href=\"f%d.zip\">")
        wxT("f%d.zip</a>                  15-Jan-2009 10:30    12k  \n"),
        wxT("<img src=\"/icons/text.gif\" alt=\"[TXT]\"> <a href=\"f%d.txt\">f%d.txt</a>   2026-12-12 03:15")
        wxT("    6   \n"),
        wxT("<tr><td valign=\"top\"><img src=\"/icons/folder.gif\" alt=\"[DIR]\"></td><td><a href=\"d%d/\">")
        wxT("d%d/</a></td><td align=\"right\">2026-12-12 03:15  </td><td align=\"right\">  - </td>")
        wxT("<td>&nbsp;</td></tr>\n"),
        wxT("<a href=\"f%d.bin\">f%d.bin</a>                              15-Jan-2009 10:30  2.5K\n"),
    };
    const wxChar* const form = forms[state.range(0)];
    wxString page;
    for (int i = 0; i < 1000; ++i) page << wxString::Format(form, i, i, i);
    FolderHelper* helper = FolderHelper::GetInstance();
    FolderEntryList entries;
    for (auto _ : state) {
        helper->parseHttp(page, entries);
        if (entries.GetCount() != 1000) state.SkipWithError("not every line was read");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(OrdinaryPage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    if (!toolkit.IsOk()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
