// The stored HTML of rich text written and read for texts of 15,000
// characters (the editors' limit) and ten times that: the time per
// character must stay the same (linear conversion), also for hostile HTML.
#include "richtext/RichTextHtml.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

namespace {

using vostrell::RichTextContent;
using vostrell::RichTextStyle;

// A description as an owner writes it: lines of plain text with bold and
// coloured words, links, typed angle brackets and a raw block now and then.
RichTextContent Description(size_t length) {
    RichTextStyle plain, bold, link;
    plain.size = bold.size = link.size = 10;
    bold.bold = true;
    link.underline = true;
    link.hasColour = true;
    link.blue = 255;
    RichTextContent content;
    size_t written = 0;
    for (int i = 0; written < length; ++i) {
        RichTextStyle style = plain;
        wxString text = wxString::Format(wxT("Line %d of the text, a<b & c. "), i);
        if (i % 5 == 1) style = bold;
        if (i % 9 == 2) {
            style = link;
            style.link = wxString::Format(wxT("http://example.com/%d?a=1&b=\"2\""), i);
        }
        if (i % 13 == 3) text = wxT("[[[<table><tr><td>raw</td></tr></table>]]]");
        if (i % 4 == 0) text += wxT("\n");
        text.Truncate(std::min(text.length(), length - written));
        vostrell::AppendRichText(content, text, style);
        written += text.length();
    }
    return content;
}

void WriteHtml(benchmark::State& state) {
    const RichTextContent content = Description(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(vostrell::RichTextToHtml(content));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadHtml(benchmark::State& state) {
    const wxString html = vostrell::RichTextToHtml(Description(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(vostrell::HtmlToRichText(html));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Unclosed quotes, tags, comments, scripts and markers, over and over.
void ReadHostileHtml(benchmark::State& state) {
    wxString html;
    while (html.length() < static_cast<size_t>(state.range(0)))
        html += wxT("<a x=\"[[[<script><!--&#<span style='");
    for (auto _ : state) benchmark::DoNotOptimize(vostrell::HtmlToRichText(html));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(WriteHtml)->Arg(15000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadHtml)->Arg(15000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadHostileHtml)->Arg(15000)->Arg(150000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    wxInitializer init(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
