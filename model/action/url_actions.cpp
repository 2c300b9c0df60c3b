/*
 * Compiles several kinds of link action into one shape: a push of URL and window, followed by
 * GetURL2. The subclasses differ in how they compose those two strings and the method byte, then
 * hand them to BuildGetUrl, which appends the records and sets recordCount_. Streaming and copying
 * are layered: each subclass lets CActionGetURL handle method, window and url first and then adds
 * its own fields. The inherited fields are therefore stored for every kind, even where the records
 * do not use them, as with JavaScript and mailto.
 */
#include "model/action/url_actions.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "util/number_text.h"

#include <utility>

namespace kvx {

namespace {

// GetURL2: load the URL into the window as a movie.
constexpr uint8_t kLoadTarget = 0x40;

} // namespace

void CActionGetURL::WriteOwnPart(oBinStream& out) const
{
    CSWFActionTag::WriteOwnPart(out);
    // Subclasses append their fields straight after these three, so a change here shifts the
    // layout of all of them; ReadOwnPart must change with it.
    out.WriteByte(method).WriteText(window).WriteText(url);
}

bool CActionGetURL::ReadOwnPart(iBinStream& in)
{
    CSWFActionTag::ReadOwnPart(in);
    in.ReadByte(method).ReadText(window).ReadText(url);
    return in.Good();
}

int CActionGetURL::CopyTo(CSWFActionTag* target) const
{
    if (CSWFActionTag::CopyTo(target) < 0) return -1;
    auto& copy = static_cast<CActionGetURL&>(*target);
    copy.method = method;
    copy.window = window;
    copy.url = url;
    return 1;
}

std::string CActionGetURL::GetText() const
{
    return "getURL(" + ActionQuoted(url) + "," + ActionQuoted(window) + ")";
}

// Builds nothing only when both strings are empty. If just one is, it is still pushed as an empty
// string, because GetURL2 always takes two operands. The window goes last since it is popped
// first.
void CActionGetURL::BuildGetUrl(ActionRecordList& records, const std::string& toUrl, const std::string& toWindow,
                                uint8_t withMethod)
{
    recordCount_ = 0;
    if (toUrl.empty() && toWindow.empty()) return;
    std::vector<uint8_t> values = kvx::PushValueBytes(toUrl);
    const std::vector<uint8_t> windowValue = kvx::PushValueBytes(toWindow);
    values.insert(values.end(), windowValue.begin(), windowValue.end());
    records.push_back(std::make_unique<FActionPush>(values));
    records.push_back(std::make_unique<FActionGetURL2>(withMethod));
    recordCount_ = 2;
}

void CActionFSCommand::WriteOwnPart(oBinStream& out) const
{
    CActionGetURL::WriteOwnPart(out);
    out.WriteText(arguments).WriteText(command);
}

bool CActionFSCommand::ReadOwnPart(iBinStream& in)
{
    CActionGetURL::ReadOwnPart(in);
    in.ReadText(arguments).ReadText(command);
    return in.Good();
}

int CActionFSCommand::CopyTo(CSWFActionTag* target) const
{
    if (CActionGetURL::CopyTo(target) < 0) return -1;
    auto& copy = static_cast<CActionFSCommand&>(*target);
    copy.arguments = arguments;
    copy.command = command;
    return 1;
}

std::string CActionFSCommand::GetText() const
{
    return "fscommand(" + ActionQuoted(command) + "," + ActionQuoted(arguments) + ")";
}

void CActionFSCommand::BuildRecords(ActionRecordList& records)
{
    // The two fallbacks are independent. Command "quit" without arguments gives the URL
    // "FSCommand:quit" with the inherited window; without a command the inherited url is used,
    // even if arguments are set.
    BuildGetUrl(records, command.empty() ? url : "FSCommand:" + command, arguments.empty() ? window : arguments, 0);
}

void CActionJavaScript::WriteOwnPart(oBinStream& out) const
{
    CActionGetURL::WriteOwnPart(out);
    out.WriteText(script);
}

bool CActionJavaScript::ReadOwnPart(iBinStream& in)
{
    CActionGetURL::ReadOwnPart(in);
    in.ReadText(script);
    return in.Good();
}

int CActionJavaScript::CopyTo(CSWFActionTag* target) const
{
    if (CActionGetURL::CopyTo(target) < 0) return -1;
    static_cast<CActionJavaScript&>(*target).script = script;
    return 1;
}

std::string CActionJavaScript::GetText() const
{
    return "javaScript:" + ActionQuoted(script);
}

void CActionJavaScript::BuildRecords(ActionRecordList& records)
{
    // The trailing void(0) makes the whole expression undefined, so a browser does not replace the
    // page with the script's result. Script "go()" becomes "javascript:go();void(0);". The URL is
    // never empty, so two records are built even for an empty script.
    BuildGetUrl(records, "javascript:" + script + ";void(0);", {}, 0);
}

void CActionLoadImgMovie::WriteOwnPart(oBinStream& out) const
{
    CActionGetURL::WriteOwnPart(out);
    out.WriteBool(toLevel).WriteBool(unload).WriteInt16(level);
}

bool CActionLoadImgMovie::ReadOwnPart(iBinStream& in)
{
    CActionGetURL::ReadOwnPart(in);
    in.ReadBool(toLevel).ReadBool(unload).ReadInt16(level);
    return in.Good();
}

int CActionLoadImgMovie::CopyTo(CSWFActionTag* target) const
{
    if (CActionGetURL::CopyTo(target) < 0) return -1;
    auto& copy = static_cast<CActionLoadImgMovie&>(*target);
    copy.toLevel = toLevel;
    copy.unload = unload;
    copy.level = level;
    return 1;
}

std::string CActionLoadImgMovie::GetText() const
{
    const std::string number = kvx::FormatInt(level);
    // toLevel picks the form that names a level number over the one that names a window, both for
    // loading and unloading.
    if (unload) return toLevel ? "unloadMovieNum(" + number + ")" : "unloadMovie(" + ActionQuoted(window) + ")";
    return toLevel ? "loadMovieNum(" + ActionQuoted(url) + "," + number + ")"
                   : "loadMovie(" + ActionQuoted(url) + "," + ActionQuoted(window) + ")";
}

void CActionLoadImgMovie::BuildRecords(ActionRecordList& records)
{
    // A level is addressed by name, so level 3 becomes "_level3" and the stored window is ignored.
    const std::string toWindow = toLevel ? "_level" + kvx::FormatInt(level) : window;
    if (unload)
        BuildGetUrl(records, {}, toWindow, 0);
    else
        BuildGetUrl(records, url, toWindow, kLoadTarget);
}

void CActionMailto::WriteOwnPart(oBinStream& out) const
{
    CActionGetURL::WriteOwnPart(out);
    out.WriteText(body).WriteText(cc).WriteText(subject).WriteText(to);
}

bool CActionMailto::ReadOwnPart(iBinStream& in)
{
    CActionGetURL::ReadOwnPart(in);
    in.ReadText(body).ReadText(cc).ReadText(subject).ReadText(to);
    return in.Good();
}

int CActionMailto::CopyTo(CSWFActionTag* target) const
{
    if (CActionGetURL::CopyTo(target) < 0) return -1;
    auto& copy = static_cast<CActionMailto&>(*target);
    copy.body = body;
    copy.cc = cc;
    copy.subject = subject;
    copy.to = to;
    return 1;
}

std::string CActionMailto::GetText() const
{
    // Display text only: it lists CC and subject even when they are empty and leaves out the body,
    // unlike the link built below.
    return "mailto:" + to + ";CC:" + cc + ";subject:" + subject;
}

void CActionMailto::BuildRecords(ActionRecordList& records)
{
    std::string link = "mailto:" + to;
    const char* separator = "?";
    // Pointers to the fields are paired with their prefixes, so the list does not copy the texts;
    // its order fixes the order in the link.
    for (const auto& [name, value] : {std::pair{"cc=", &cc}, {"subject=", &subject}, {"body=", &body}}) {
        if (value->empty()) continue;
        link += separator;
        link += name;
        link += *value;
        // Changes only after a field has been written, so the first one present gets "?" whichever
        // it is. Recipient "a", no cc, subject "Hi" and body "Yo" give
        // "mailto:a?subject=Hi&body=Yo".
        separator = "&";
    }
    BuildGetUrl(records, link, {}, 0);
}

} // namespace kvx
