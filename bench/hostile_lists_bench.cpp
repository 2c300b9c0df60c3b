// Lists a hostile input can make long, at n, 2n and 4n entries: time should
// double with the list (goal: 4x the entries <= 5x the time); a walk from the
// first entry per entry shows as 16x.
// - an ExternalInterface request of n number arguments, and a reply array of
//   n items whose texts are read, as a player movie writes them;
// - a history list of n stored lines with a maximum of 20, loaded and saved
//   as at start and exit, and the same with a maximum of n / 2.
//
//   build/release/bench/bench_hostile_lists [N]
#include "appcore/history_record.h"
#include "appcore/profile_store.h"
#include "preview/core/external_interface_xml.h"
#include "util/utf16le.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;

std::string Request(int arguments)
{
    std::string xml = "<invoke name=\"f\" returntype=\"xml\"><arguments>";
    for (int i = 0; i < arguments; ++i) xml += "<number>" + std::to_string(i) + "</number>";
    return xml + "</arguments></invoke>";
}

std::string Reply(int items)
{
    std::string xml = "<array>";
    for (int i = 0; i < items; ++i) xml += "<property id=\"" + std::to_string(i) + "\"><string>x</string></property>";
    return xml + "</array>";
}

void ReadRequest(int n)
{
    XML_FUNC::CXmlFuncDesc request;
    request.SetRequest(Request(n));
    XML_FUNC::CXmlArgumentList arguments;
    request.ParseArguments(arguments);
    if (int(arguments.size()) != n) std::abort();
}

void ReadReply(int n)
{
    XML_FUNC::CXmlArray reply;
    reply.ParseReply(Reply(n));
    std::string text;
    for (int i = 0; i < reply.ItemCount(); ++i) reply.GetItemText(i, text);
    if (reply.ItemCount() != n) std::abort();
}

void LoadAndSaveHistory(int lines, int maxCount)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < lines; ++i) AppendUtf16LeLine(data, "/movies/" + std::to_string(i) + ".swf");
    AppendUtf16LeUnit(data, 0);
    ProfileStore profile;
    profile.SetInt("", "List.hldNum", maxCount);
    profile.SetBinary("", "List.hldData", data);
    HISTORY_RECORD::CHistoryRecord list(profile);
    list.Load("List.hldNum", "List.hldData");
    list.Save("List.hldNum", "List.hldData");
}

double Seconds(const std::function<void()>& run)
{
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// False when the time of 4n grows beyond the goal.
bool Grows(const char* what, int n, const std::function<void(int)>& run)
{
    double times[3];
    for (int k = 0; k < 3; ++k) {
        const int count = n << k;
        times[k] = Seconds([&] { run(count); });
        std::printf("%-40s %8d: %.3f s\n", what, count, times[k]);
    }
    const double ratio = times[2] / std::max(times[0], 1e-6);
    const bool linear = ratio <= 5;
    std::printf("%-40s 4x the entries: %.1fx the time%s\n", what, ratio, linear ? "" : "  ** above the goal of 5x **");
    return linear;
}

} // namespace

} // namespace kvx

int main(int argc, char** argv)
{
    using namespace kvx;
    const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
    bool linear = Grows("ExternalInterface request arguments", n, ReadRequest);
    linear &= Grows("ExternalInterface reply items", n, ReadReply);
    linear &= Grows("history lines, maximum 20", n * 4, [](int lines) { LoadAndSaveHistory(lines, 20); });
    linear &= Grows("history lines, maximum half of them", n * 4, [](int lines) { LoadAndSaveHistory(lines, lines / 2); });
    return linear ? 0 : 1;
}
